// The journal seen from the window: the question at start, what a restore
// shows, what is offered after each way a program ends, the boxes when the
// state folder fails, and a new game that Ctrl+Z brings back.
#include "ZustandsFenster.h"

#include "Journal.h"
#include "SitzungsJournal.h"
#include "file/Dateigroesse.h"

#include <QCoreApplication>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Each test plays one or more program runs in a row: NaechsterLauf starts the next one, and its
// list holds the answers to the yes/no questions that run may ask. What a run leaves behind is
// judged by the session's bytes, the picture, the labels and the kinds of dialog that appeared.
class JournalFenster : public ZustandsFensterTest {
protected:
    void SetUp() override {
        ZustandsFensterTest::SetUp();
        // The tests write into ZustandOrdner, and one removes it with everything in it, so it has
        // to be the folder under Zustand. A failure here keeps the test body from running.
        ASSERT_EQ(ZustandOrdner, Zustand.filePath(QStringLiteral("kladdenblatt")).toStdString());
    }

    // Until the writer is done and its report has reached the window.
    void Abwarten() {
        // The order matters: events handled before the writer is done could miss a report that it
        // posts afterwards.
        Form->Journal->Abwarten();
        QCoreApplication::processEvents();
    }
    [[nodiscard]] std::vector<std::string> ImZustandsordner() const {
        std::vector<std::string> namen;
        std::error_code ec;
        // With ec, a folder that cannot be opened gives an empty list instead of an exception. The
        // iteration order is unspecified, hence the sort.
        for (const auto& e : fs::directory_iterator(ZustandOrdner, ec)) {
            namen.push_back(e.path().filename().string());
        }
        std::sort(namen.begin(), namen.end());
        return namen;
    }
    // The window as a person sees it, and the session as the journal keeps it.
    struct TAnblick {
        Bytes Sitzung;
        QImage Bild;
        bool Offen;
        std::string Zug, LetzterZug, Farbe, Nummer;
        // Compares the fields in turn, the picture by its content, so one EXPECT_EQ covers both
        // what is seen and what is stored.
        bool operator==(const TAnblick&) const = default;
    };
    // The values must stand in the order of TAnblick's fields. The last four are all strings, so
    // two of them swapped would still compile.
    [[nodiscard]] TAnblick Anblick() const {
        return {Form->Sitzung.Zustand(),          Bild(),
                Form->BrettDrawGrid->isEnabled(), Text(Form->ZugLabel),
                Text(Form->LetzterZugLabel),      Text(Form->ZugfarbeLabel),
                Text(Form->ZugnummerLabel)};
    }
};

TEST_F(JournalFenster, ARestoredGameIsTheGameAsItWasAndGoesBackFurther) {
    NaechsterLauf();
    EXPECT_TRUE(Dialoge->Aufrufe.empty());
    Form->NeustartSpeedButton->click();
    Spiele("e2e4 e7e5 g1f3 b8c6 f1c4");
    TPartiedaten daten = Form->Sitzung.Daten();
    daten.White = "Anna";
    daten.Black = "Bernd";
    Dialoge->Daten = {daten};
    Form->PartiedatenAktion->trigger();
    Form->ZurueckAktion->trigger(); // a move to make again after the restore
    // Resigning closes the board without adding a move, so the restore below has to bring back a
    // closed board as well as the position.
    Form->AufgabeSpeedButton->click();
    const TAnblick vorher = Anblick();
    ASSERT_FALSE(vorher.Offen);
    // What take-backs lead to from here, and back to the game as it was.
    std::vector<Bytes> frueher;
    // Four half-moves are left once f1c4 is taken back. The first four rounds go back to the
    // starting position, and the fifth finds nothing more to take back, so frueher[3] and
    // frueher[4] are equal.
    for (int i = 0; i < 5; ++i) {
        Form->ZurueckAktion->trigger();
        frueher.push_back(Form->Sitzung.Zustand());
    }
    ASSERT_TRUE(Form->Sitzung.Wiederherstellen(vorher.Sitzung));

    NaechsterLauf({true});
    // The calls of the run before are gone here, though it opened the game data dialog, so index 0
    // is the first dialog of the new run.
    EXPECT_EQ(Arten(), std::vector<std::string>{"Wiederherstellen"});
    // e2e4 e7e5 g1f3 b8c6 are two full moves, so the third is due. The names are still there
    // because taking back a move does not take back the game data.
    EXPECT_EQ(Dialoge->Aufrufe[0].Text,
              QStringLiteral("Die letzte Partie (Anna – Bernd, Zug 3) wurde nicht gesichert. "
                             "Wiederherstellen?"));
    EXPECT_EQ(Anblick(), vorher);
    for (const Bytes& z : frueher) {
        Form->ZurueckAktion->trigger();
        EXPECT_EQ(Form->Sitzung.Zustand(), z);
    }
    Form->WiederholenAktion->trigger();
    // The position is the start after the loop, so one step forward gives the game after e2e4,
    // which is frueher[2] and not frueher[3].
    EXPECT_EQ(Form->Sitzung.Zustand(), frueher[2]);

    // Taken over, the journal goes on: the next start offers this game.
    const Bytes zuletzt = Form->Sitzung.Zustand();
    NaechsterLauf({true});
    EXPECT_EQ(Form->Sitzung.Zustand(), zuletzt);
    // The resigned game was opened again by the take-backs, and that state must survive the second
    // restart too.
    EXPECT_TRUE(Form->BrettDrawGrid->isEnabled());
}

// A name with a right-to-left override would mirror the whole question.
TEST_F(JournalFenster, TheQuestionNamesThePlayersWithoutDirectionControls) {
    NaechsterLauf();
    Form->NeustartSpeedButton->click();
    Spiele("d2d4");
    TPartiedaten daten = Form->Sitzung.Daten();
    // The question mark and the words stay; only the override U+202E, and the isolates U+2066 and
    // U+2069 in the other name, must be missing from the question.
    daten.White = "Wiederherstellen? \u202EAlbrecht";
    daten.Black = "\u2066Bernd\u2069";
    Dialoge->Daten = {daten};
    Form->PartiedatenAktion->trigger();
    NaechsterLauf({false});
    EXPECT_EQ(Dialoge->Aufrufe[0].Text,
              QStringLiteral("Die letzte Partie (Wiederherstellen? Albrecht – Bernd, Zug 1) wurde "
                             "nicht gesichert. Wiederherstellen?"));
}

TEST_F(JournalFenster, DeclinedTheGameIsNotAskedForAgainAndWithoutOneTheStartIsAsToday) {
    NaechsterLauf();
    Form->NeustartSpeedButton->click();
    Spiele("d2d4");
    NaechsterLauf({false});
    EXPECT_EQ(Dialoge->Aufrufe[0].Text,
              QStringLiteral("Die letzte Partie (Zug 1) wurde nicht gesichert. Wiederherstellen?"));
    // The first round looks at the run in which the answer was no, the second at the run after it,
    // which must not ask at all. Both must look like a program that never had a game.
    for (int lauf = 0; lauf < 2; ++lauf) {
        SCOPED_TRACE(lauf == 0 ? "declined" : "the start after");
        EXPECT_EQ(Arten().size(), lauf == 0 ? 1u : 0u);
        EXPECT_EQ(Bild(), FrischesBild);
        EXPECT_FALSE(Form->BrettDrawGrid->isEnabled());
        EXPECT_EQ(Text(Form->ZugnummerLabel), "Zug:");
        NaechsterLauf();
    }
}

// TEnde's function takes a JournalEnde&, while JournalEnde is itself parameterised with TEnde. A
// reference needs only the declaration, which breaks the circle.
class JournalEnde;

struct TEnde {
    const char* Name;
    std::function<void(JournalEnde&)> Ablauf; // after a move, until the program ends
    bool Angeboten;
    // GoogleTest finds this by argument-dependent lookup and names the case in its messages;
    // without it, it would print the struct's raw bytes.
    friend void PrintTo(const TEnde& e, std::ostream* os) { *os << e.Name; }
};

// The table's lambdas are not members of the fixture and cannot reach its protected parts, so this
// class makes public what they use.
class JournalEnde : public JournalFenster, public ::testing::WithParamInterface<TEnde> {
public:
    using DateiFensterTest::Lade;
    using DateiFensterTest::Sichere;
    TTestDialoge& Seam() { return *Dialoge; }
    TKladdenblattForm& Fenster() { return *Form; }
    QString Datei(const QString& Name) const { return Pfad(Name); }
};

TEST_P(JournalEnde, OnlyAnUnsavedGameNotLetGoIsOffered) {
    NaechsterLauf();
    Form->NeustartSpeedButton->click();
    Spiele("e2e4 e7e5");
    GetParam().Ablauf(static_cast<JournalEnde&>(*this));
    // Must be read before the restart, after which Form is the window of the next run.
    const Bytes zuletzt = Form->Sitzung.Zustand();
    // The yes is supplied even where no question is expected; the list of dialogs then shows
    // whether it was asked for.
    NaechsterLauf({true});
    EXPECT_EQ(Arten(), GetParam().Angeboten ? std::vector<std::string>{"Wiederherstellen"}
                                            : std::vector<std::string>{});
    if (GetParam().Angeboten) {
        EXPECT_EQ(Form->Sitzung.Zustand(), zuletzt);
    }
}

// A game is let go by saving it, by loading another over it or by quitting with a no. The empty
// CloseButton case just lets the run end, and a quit whose saving is cancelled or fails must not
// count as letting go.
INSTANTIATE_TEST_SUITE_P(
    Table, JournalEnde,
    ::testing::Values(TEnde{"CloseButton", [](JournalEnde&) {}, true},
                      TEnde{"Saved", [](JournalEnde& f) { f.Sichere("partie.brt"); }, false},
                      TEnde{"SavedThenMoved",
                            [](JournalEnde& f) {
                                f.Sichere("partie.pgn");
                                // A take-back after saving makes the game differ from its file, so
                                // it counts as unsaved again.
                                f.Fenster().ZurueckAktion->trigger();
                            },
                            true},
                      TEnde{"Loaded",
                            [](JournalEnde& f) {
                                f.Sichere("partie.brt");
                                // Makes the game unsaved first, so that it is the load that clears
                                // this and not the earlier save.
                                f.Fenster().ZurueckAktion->trigger();
                                f.Lade("partie.brt");
                            },
                            false},
                      TEnde{"QuitWithoutSaving",
                            [](JournalEnde& f) {
                                f.Seam().Antworten = {false};
                                f.Fenster().EndeSpeedButton->click();
                            },
                            false},
                      TEnde{"QuitSaveCancelled",
                            [](JournalEnde& f) {
                                f.Seam().Antworten = {true};
                                f.Seam().Dateien = {std::nullopt};
                                f.Fenster().EndeSpeedButton->click();
                            },
                            true},
                      TEnde{"QuitSaveFailed",
                            [](JournalEnde& f) {
                                f.Seam().Antworten = {true};
                                f.Seam().Dateien = {f.Datei("fehlt/partie.brt")};
                                f.Fenster().EndeSpeedButton->click();
                            },
                            true}),
    [](const auto& p) { return std::string(p.param.Name); });

TEST_F(JournalFenster, WhatCannotBeOfferedIsSetAsideInOneBox) {
    fs::create_directories(ZustandOrdner);
    Bytes kein;
    // The two files fail at different stages: this one decodes as a journal but its content is no
    // session, while journal-8 is not a journal to begin with.
    JournalKodieren(Bytes{'K', 'L', 'S', 'Z', 9}, kein); // whole, but no session in it
    std::ofstream(ZustandOrdner + "/journal-7", std::ios::binary)
        .write(reinterpret_cast<const char*>(kein.data()),
               static_cast<std::streamsize>(kein.size()));
    std::ofstream(ZustandOrdner + "/journal-8") << "kaputt";

    NaechsterLauf({true});
    // One box for two files, and no question although a yes was ready, since neither file holds a
    // game to restore.
    ASSERT_EQ(Arten(), std::vector<std::string>{"Fehler"});
    const QString text = Dialoge->Aufrufe[0].Text;
    EXPECT_TRUE(text.contains(QStringLiteral("journal-7.kaputt-1"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("journal-8.kaputt-1"))) << text.toStdString();
    const auto namen = ImZustandsordner();
    EXPECT_TRUE(std::count(namen.begin(), namen.end(), "journal-7.kaputt-1"));
    EXPECT_TRUE(std::count(namen.begin(), namen.end(), "journal-8.kaputt-1"));
    EXPECT_EQ(Bild(), FrischesBild);
    EXPECT_FALSE(Form->BrettDrawGrid->isEnabled());
}

TEST_F(JournalFenster, AStateFolderThatCannotBeWrittenIsToldOnceAndPlayGoesOn) {
    struct Fall {
        const char* Name;
        std::function<void()> Vorher;
        rlim_t Grenze;
        const char* Grund;
    };
    const Fall faelle[] = {
        {"a file in its place", [this] { std::ofstream(ZustandOrdner) << "x"; }, RLIM_INFINITY,
         "Ist kein Verzeichnis"},
        {"a full disk", [] {}, 1000, "Datei zu groß"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.Name);
        // The first case leaves a plain file where the folder belongs; without this the second
        // would fail for that reason and not for the size limit.
        fs::remove_all(ZustandOrdner);
        f.Vorher();
        {
            // The limit lives only in this block, so the checks below run after it is gone.
            DateigroessenGrenze grenze(f.Grenze);
            NaechsterLauf();
            Form->NeustartSpeedButton->click();
            Spiele("e2e4 e7e5");
            // Waiting here lets the first failure reach the window before g1f3 changes the game
            // again. That move gives a second occasion to complain, and the count of one below
            // shows that it is not used.
            Abwarten();
            Spiele("g1f3");
            Abwarten();
        }
        ASSERT_EQ(Dialoge->Nachrichten().size(), 1u);
        EXPECT_EQ(Dialoge->Nachrichten()[0].toStdString(),
                  "Der Spielstand kann nicht laufend in " + ZustandOrdner + " gesichert werden: " +
                      f.Grund + ". Partien werden in diesem Lauf nicht aufbewahrt.");
        // Three half-moves were played, so Black's second move is still due and the number stays
        // at 2.
        EXPECT_EQ(Spiel.Zugnummer, 2);
        EXPECT_TRUE(Form->BrettDrawGrid->isEnabled());
    }
}

// A new game replaces a game in full; Ctrl+Z right after brings it back byte
// for byte, with the history it had, and Ctrl+Y makes the new game again.
TEST_F(JournalFenster, UndoingANewGameBringsBackTheOldOneByteForByte) {
    Form->NeustartSpeedButton->click();
    Spiele("e2e4 e7e5 g1f3");
    TPartiedaten daten = Form->Sitzung.Daten();
    daten.Event = "Vereinsmeisterschaft";
    Dialoge->Daten = {daten};
    Form->PartiedatenAktion->trigger();
    Form->ZurueckAktion->trigger();
    // The state one step further back, kept to prove later that the old game returns with its
    // history. The redo after it restores the full game before the new one starts.
    const Bytes einerZurueck = Form->Sitzung.Zustand();
    Form->WiederholenAktion->trigger();
    const TAnblick alt = Anblick();

    Form->NeustartSpeedButton->click();
    const Bytes neu = Form->Sitzung.Zustand();
    const QImage neuesBild = Bild();
    // If both games had the same bytes, the comparisons below would prove nothing.
    ASSERT_NE(neu, alt.Sitzung);
    Form->ZurueckAktion->trigger();
    EXPECT_EQ(Anblick(), alt);
    // The second step back crosses from the new game's undo into the old game's own moves: g1f3 is
    // taken back, as it was before the new game.
    Form->ZurueckAktion->trigger();
    EXPECT_EQ(Form->Sitzung.Zustand(), einerZurueck);
    Form->WiederholenAktion->trigger();
    EXPECT_EQ(Anblick(), alt);
    Form->WiederholenAktion->trigger();
    EXPECT_EQ(Form->Sitzung.Zustand(), neu);
    EXPECT_EQ(Bild(), neuesBild);
    EXPECT_TRUE(Dialoge->Nachrichten().empty());
}

} // namespace
