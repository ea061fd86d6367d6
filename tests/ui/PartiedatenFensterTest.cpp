// The game's data through the window: what the dialog is shown for a new, a
// loaded and an opened game, and a game file that cannot keep them.
#include "TestDialoge.h"

#include "Pgn.h"
#include "SitzungIntern.h"
#include "SpielstandUebertragen.h"

#include <QDate>

#include <string>
#include <vector>

namespace {

// All seven tags in one line, for a failure to show them.
std::string Zeile(const TPartiedaten& t) {
    // An empty tag still leaves its bar, so a value that lands in the wrong tag changes the line
    // too.
    return t.Event + "|" + t.Site + "|" + t.Date + "|" + t.Round + "|" + t.White + "|" + t.Black +
           "|" + t.Result;
}

// Site, Date and Result stay unset on purpose: the first test relies on the missing date to see
// that the day proposed by the dialog is not put back in.
TPartiedaten Namen() {
    TPartiedaten t;
    t.Event = "Vereinsmeisterschaft 2026";
    t.Round = "3";
    t.White = "Anna Albrecht";
    t.Black = "Bernd Bauer";
    return t;
}

// What the dialog is shown when Ctrl+I opens it now; the dialog is cancelled.
class PartiedatenFenster : public DateiFensterTest {
protected:
    // Emptied first, or a dialog that failed to open would go unnoticed and the data of an earlier
    // call would be returned.
    TPartiedaten Gezeigt() {
        Dialoge->GezeigteDaten.reset();
        Form->PartiedatenAktion->trigger();
        EXPECT_TRUE(Dialoge->GezeigteDaten.has_value());
        // An ASSERT cannot stand in a function that returns a value, so after a failed check the
        // test goes on with empty data.
        return Dialoge->GezeigteDaten.value_or(TPartiedaten{});
    }
    std::string GezeigteZeile() { return Zeile(Gezeigt()); }
    // Gives the game data through the dialog.
    void Setze(const TPartiedaten& Daten) {
        // The answer has to be in place before the trigger, because the dialog is answered while
        // the trigger runs.
        Dialoge->Daten = {Daten};
        Form->PartiedatenAktion->trigger();
    }
};

// One window goes through all the steps, so each step also has to get rid of what the one before
// it left behind.
TEST_F(PartiedatenFenster, ANewGameStartsEmptyWithTodayALoadedOneEmptyAnOpenedOneWithItsTags) {
    TPartiedaten heute;
    heute.Date = QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")).toStdString();

    Form->NeustartSpeedButton->click();
    EXPECT_EQ(GezeigteZeile(), Zeile(heute));
    Spiele("e2e4 e7e5");
    Setze(Namen());
    EXPECT_EQ(Zeile(Form->Sitzung.Daten()), Zeile(Namen())) << "what the dialog gave, date and all";

    // A new pairing: nothing of the old game's data, the date proposed afresh.
    Form->NeustartSpeedButton->click();
    EXPECT_EQ(GezeigteZeile(), Zeile(heute));

    Spiele("d2d4");
    Sichere("partie.brt");
    Form->NeustartSpeedButton->click();
    // Names are given to the new game so that loading has something to clear; without them, an
    // empty dialog afterwards would prove little.
    Setze(Namen());
    Lade("partie.brt");
    EXPECT_EQ(GezeigteZeile(), Zeile(TPartiedaten{})) << "a game file has no data and no day";

    // Every tag has a value of its own, so two tags swapped while reading would show in the line
    // compared.
    Schreibe("partie.pgn", "[Event \"Blitz\"]\n[Site \"Kiel\"]\n[Date \"2025.11.02\"]\n"
                           "[Round \"7\"]\n[White \"Carl\"]\n[Black \"Dora\"]\n"
                           "[Result \"0-1\"]\n\n1. e4 e5 0-1\n");
    Lade("partie.pgn");
    EXPECT_EQ(GezeigteZeile(),
              Zeile(TPartiedaten{"Blitz", "Kiel", "2025.11.02", "7", "Carl", "Dora", "0-1"}));
    EXPECT_EQ(Dialoge->Nachrichten(), std::vector<QString>{});
}

// Saving under a game file's name: a game with data asks first, one without
// is saved as it always was.
TEST_F(PartiedatenFenster, AGameWithDataAsksBeforeItGoesIntoAGameFile) {
    const QString frage = QStringLiteral(
        "Namen und Ergebnis passen nicht in einen Spielstand (*.brt). Als PGN-Partie speichern?");
    // The underscore in Namen_ keeps the enumerator from hiding the function Namen(), which the
    // loop below calls.
    enum TDaten : std::uint8_t { Keine, NurDatum, Namen_, NurAufgabe };
    const struct {
        const char* Name;
        TDaten Daten;
        bool Beenden; // saved by the quit question
        std::vector<TAntwort> Antworten;
        // Names are relative to the test's folder and used in order; nullopt stands for a
        // cancelled dialog.
        std::vector<std::optional<QString>> Dialoge; // answers of the save dialogs
        // Every dialog call expected from the click on save or quit, in order; those made while
        // setting up the game are not counted.
        std::vector<std::string> Arten;
        QStringList Dateien;
        // Left out where no second save dialog is expected. Only the ending is replaced, whatever
        // its case: "PARTIE.BRT" leads to "PARTIE.pgn".
        QString Vorschlag = {}; // of the second save dialog
    } faelle[] = {
        {"no data: no question", Keine, false, {}, {"partie.brt"}, {"Speichern"}, {"partie.brt"}},
        {"a date alone is no data",
         NurDatum,
         false,
         {},
         {"partie.brt"},
         {"Speichern"},
         {"partie.brt"}},
        {"no data at quit: no question",
         Keine,
         true,
         {},
         {"partie.brt"},
         {"Bestaetigung", "Speichern", "Halt"},
         {"partie.brt"}},
        {"Ja: saved as PGN under the same name",
         Namen_,
         false,
         {TAntwort::Ja},
         {"partie.brt", "partie.pgn"},
         {"Speichern", "Frage", "Speichern"},
         {"partie.pgn"},
         "partie.pgn"},
        {"Ja, then the second save dialog cancelled",
         Namen_,
         false,
         {TAntwort::Ja},
         {"partie.brt", std::nullopt},
         {"Speichern", "Frage", "Speichern"},
         {},
         "partie.pgn"},
        {"Nein: the game file alone",
         Namen_,
         false,
         {TAntwort::Nein},
         {"partie.brt"},
         {"Speichern", "Frage"},
         {"partie.brt"}},
        {"Abbrechen: nothing written",
         Namen_,
         false,
         {TAntwort::Abbrechen},
         {"partie.brt"},
         {"Speichern", "Frage"},
         {}},
        {"a resignation is data",
         NurAufgabe,
         false,
         {TAntwort::Ja},
         {"PARTIE.BRT", "partie.pgn"},
         {"Speichern", "Frage", "Speichern"},
         {"partie.pgn"},
         "PARTIE.pgn"},
        {"with data at quit: asked too",
         Namen_,
         true,
         {TAntwort::Ja},
         {"partie.brt", "partie.pgn"},
         {"Bestaetigung", "Speichern", "Frage", "Speichern", "Halt"},
         {"partie.pgn"},
         "partie.pgn"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.Name);
        // Each case gets its own SetUp and TearDown, on top of the pair gtest runs around the
        // whole test, so the fixture has to bear repeated calls of both.
        SetUp();
        // The folder's content is compared as a whole below, so a file left from an earlier case
        // would fail this one.
        for (const QString& d : Dateien()) {
            QFile::remove(Pfad(d));
        }
        Form->NeustartSpeedButton->click();
        Spiele("e2e4 e7e5");
        if (f.Daten == NurDatum) {
            TPartiedaten d;
            d.Date = "2026.03.14";
            Setze(d);
        } else if (f.Daten == Namen_) {
            Setze(Namen());
        } else if (f.Daten == NurAufgabe) {
            // No dialog is involved here: the resignation by itself has to make the game one with
            // data.
            Form->AufgabeSpeedButton->click();
        }
        // Game and data are copied before the save or quit, so the files and the session can be
        // compared with what was there beforehand.
        const TSpielstand gespielt = Spiel;
        const TPartiedaten daten = Form->Sitzung.Daten();
        // Forgets the calls made while entering data or resigning, which would otherwise stand at
        // the front of Arten().
        Dialoge->Aufrufe.clear();
        Dialoge->FrageAntworten = {f.Antworten.begin(), f.Antworten.end()};
        Dialoge->Dateien.clear();
        for (const auto& d : f.Dialoge) {
            Dialoge->Dateien.push_back(d ? std::optional(Pfad(*d)) : std::nullopt);
        }
        if (f.Beenden) {
            // Yes to the quit question, which leads on to the save dialog.
            Dialoge->Antworten = {true};
            Form->EndeSpeedButton->click();
        } else {
            Form->SpeichernSpeedButton->click();
        }

        EXPECT_EQ(Arten(), f.Arten);
        for (const auto& a : Dialoge->Aufrufe) {
            if (a.Art == "Frage") {
                EXPECT_EQ(a.Text, frage);
            }
        }
        // Collects the proposals of all save dialogs. The first is skipped in the comparison, so a
        // case with one dialog compares two empty lists.
        QStringList vorschlaege;
        for (const auto& a : Dialoge->Aufrufe) {
            if (a.Art == "Speichern") {
                vorschlaege << a.Text;
            }
        }
        // A second save dialog proposes the name given, with PGN's ending.
        EXPECT_EQ(vorschlaege.mid(1),
                  f.Vorschlag.isEmpty() ? QStringList{} : QStringList{Pfad(f.Vorschlag)});
        EXPECT_EQ(Dateien(), f.Dateien);
        if (f.Dateien.contains("partie.brt")) {
            // Compared byte for byte with the game alone: after "Nein" the names leave no trace in
            // the game file.
            EXPECT_EQ(Lies("partie.brt"), Kodiert(AusSpiel(gespielt)));
        }
        if (f.Dateien.contains("partie.pgn")) {
            EXPECT_EQ(LiesText("partie.pgn"), PgnText(AusSpiel(gespielt), AlsTags(daten)));
        }
        // Holds for every answer, even "Nein", where the file written lacks the data but the open
        // game does not.
        EXPECT_EQ(Zeile(Form->Sitzung.Daten()), Zeile(daten)) << "the game keeps its data";
        EXPECT_EQ(Dialoge->Nachrichten(), std::vector<QString>{});
        TearDown();
    }
}

} // namespace
