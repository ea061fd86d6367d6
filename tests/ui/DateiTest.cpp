// Loading, saving and quitting from the window, with the dialogs answered by
// the test seam and real files in a temporary folder.
#include "TestDialoge.h"

#include "SpielstandDatei.h"
#include "SpielstandUebertragen.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <tuple>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class Datei : public FensterTest {
protected:
    void SetUp() override {
        FensterTest::SetUp();
        ASSERT_TRUE(Ordner.isValid());
    }

    [[nodiscard]] QString Pfad(const char* Name) const { return Ordner.filePath(Name); }
    static Bytes Lies(const QString& Pfad) {
        QFile f(Pfad);
        if (!f.open(QIODevice::ReadOnly)) {
            return {};
        }
        const QByteArray b = f.readAll();
        return {b.begin(), b.end()};
    }
    static void Schreibe(const QString& Pfad, const Bytes& b) {
        QFile f(Pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(b.data()), static_cast<qint64>(b.size()));
    }
    [[nodiscard]] QStringList Dateien() const {
        return QDir(Ordner.path()).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    }
    [[nodiscard]] std::vector<std::string> Arten() const {
        std::vector<std::string> a;
        for (const auto& x : Dialoge->Aufrufe) {
            a.push_back(x.Art);
        }
        return a;
    }
    [[nodiscard]] QImage Bild() const { return Form->BrettDrawGrid->Bild().copy(); }

    QTemporaryDir Ordner;
};

TEST_F(Datei, SaveWritesTheGameAndProposesTheSameNameEveryTime) {
    Form->NeustartSpeedButton->click();
    Schreibe(Pfad("alt.brt"), Bytes(5000, 0xAB));
    Dialoge->Dateien = {Pfad("partie.brt"), Pfad("alt.brt")};
    Form->SpeichernSpeedButton->click();
    Form->SpeichernSpeedButton->click();

    const Bytes b = Lies(Pfad("partie.brt"));
    ASSERT_EQ(b.size(), 2368u);
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 8), (Bytes{0x01, 0, 0, 0, 0, 0x01, 0x01, 0}));
    EXPECT_EQ(Bytes(b.begin() + 8, b.begin() + 24),
              (Bytes{0, 0, 5, 0, 6, 2, 6, 2, 6, 2, 6, 2, 5, 1, 0, 1}))
        << "file A of the starting board";
    EXPECT_EQ(b, Kodiert({1, Weiss, {1, 1, 0}, GrundstellungsBrett(), LeerProtokoll}));
    EXPECT_EQ(Lies(Pfad("alt.brt")), b) << "a second save without a move, over an older file";
    EXPECT_EQ(Dateien(), (QStringList{"alt.brt", "partie.brt"})) << "no temporary file left";

    ASSERT_EQ(Dialoge->Aufrufe.size(), 2u);
    for (const auto& a : Dialoge->Aufrufe) {
        EXPECT_EQ(a.Art, "Speichern");
        EXPECT_EQ(a.Text, "spielstand.brt") << "also after a save under another name";
    }
}

TEST_F(Datei, LoadRestoresTheSavedGameAndNothingElse) {
    Form->NeustartSpeedButton->click();
    Spiele("e2e4 e7e5 e1e2 e8e7");
    Spiel.Rochade[Keine] = 1;
    Dialoge->Dateien = {Pfad("partie.brt")};
    Form->SpeichernSpeedButton->click();
    const TSpielstandDatei gespeichert = AusSpiel(Spiel);
    EXPECT_EQ(Lies(Pfad("partie.brt")), Kodiert(gespeichert));
    EXPECT_EQ(Lies(Pfad("partie.brt"))[7], 1) << "the third castling byte travels with the file";

    Form->NeustartSpeedButton->click();
    EXPECT_EQ(Spiel.Rochade[Keine], 1) << "a new game leaves the third castling byte alone";
    Spiel.Rochade[Keine] = 0;
    Spiel.ImSchach = {1, 0};
    Klick("g1"); // a pick pending over the load
    TKladdenblattForm::SetzeCaption(Form->LetzterZugLabel, "E8-E7");
    Form->AufgabeSpeedButton->click();
    const TSpielstand vorher = Spiel;

    Dialoge->Dateien = {Pfad("partie.brt")};
    Form->LadenSpeedButton->click();
    EXPECT_EQ(Kodiert(AusSpiel(Spiel)), Kodiert(gespeichert));
    EXPECT_EQ(Spiel.ImSchach, vorher.ImSchach);
    EXPECT_EQ(Spiel.AktZug, vorher.AktZug);
    EXPECT_EQ(Spiel.Ausgewaehlt, 1);
    EXPECT_EQ(Text(Form->LetzterZugLabel), "");
    EXPECT_EQ(Text(Form->ZugLabel), "G1-??");
    EXPECT_TRUE(Form->BrettDrawGrid->isEnabled()) << "a load opens the board";
    EXPECT_TRUE(ZelleZeigt("e2", 4)) << "the loaded position is drawn";
    EXPECT_TRUE(ZelleZeigt("e7", 11));
    EXPECT_TRUE(ZelleZeigt("g1", 1)) << "the redraw removes the pick's highlight";
    EXPECT_EQ(Text(Form->ZugnummerLabel), "Zug 3:");

    Klick("f3");
    EXPECT_EQ(Spiel.Brett(5, 3), (TFeld{Springer, Weiss})) << "the pick still counts";
    EXPECT_EQ(Spiel.Protokoll(3, Weiss), (TZug{6, 1, 5, 3}));
    EXPECT_EQ(Arten(), (std::vector<std::string>{"Speichern", "Oeffnen"}));
}

TEST_F(Datei, AFileThatCannotBeLoadedChangesNothing) {
    Bytes falscheFarbe = Kodiert({1, Weiss, {1, 1, 0}, GrundstellungsBrett(), LeerProtokoll});
    falscheFarbe[4] = 2;
    Bytes falscheFigur = falscheFarbe;
    falscheFigur[4] = Schwarz;
    falscheFigur[8 + 16 * 5 + 2 * 2] = 9; // F3
    falscheFigur[8 + 16 * 5 + 2 * 2 + 1] = Weiss;

    const struct {
        const char* Name;
        std::optional<Bytes> Inhalt; // none: the file does not exist
        const char* Meldung;         // after "Datei <path>"
    } faelle[] = {
        {"fehlt.brt", std::nullopt,
         " kann nicht geöffnet werden. Datei oder Verzeichnis nicht gefunden."},
        {"leer.brt", Bytes{},
         " ist kein gültiger Spielstand. Die Datei ist zu kurz (0 von 2368 Bytes)."},
        {"kurz.brt", Bytes(2367, 0),
         " ist kein gültiger Spielstand. Die Datei ist zu kurz (2367 von 2368 Bytes)."},
        {"farbe.brt", falscheFarbe,
         " ist kein gültiger Spielstand. Die Farbe am Zug ist ungültig (Code 2)."},
        {"figur.brt", falscheFigur,
         " ist kein gültiger Spielstand. Feld F3 enthält eine ungültige Figur (Code 9)."},
    };

    Form->NeustartSpeedButton->click();
    Spiele("e2e4 e7e5");
    Klick("g1"); // its highlight shows whether the board was redrawn
    TKladdenblattForm::SetzeCaption(Form->LetzterZugLabel, "E7-E5");
    Spiel.Rochade[Keine] = 1;
    const TSpielstand vorher = Spiel;
    const QImage bild = Bild();
    const QString zug = Form->ZugLabel->text();

    for (const auto& f : faelle) {
        SCOPED_TRACE(f.Name);
        if (f.Inhalt) {
            Schreibe(Pfad(f.Name), *f.Inhalt);
        }
        Dialoge->Aufrufe.clear();
        Dialoge->Dateien = {Pfad(f.Name)};
        Form->LadenSpeedButton->click();

        EXPECT_EQ(Arten(), (std::vector<std::string>{"Oeffnen", "Fehler"}));
        EXPECT_EQ(Dialoge->Nachrichten(),
                  std::vector<QString>{"Datei " + Pfad(f.Name) + QString::fromUtf8(f.Meldung)});
        EXPECT_TRUE(Spiel == vorher) << "the move record is kept too";
        EXPECT_EQ(Text(Form->LetzterZugLabel), "E7-E5");
        EXPECT_EQ(Form->ZugLabel->text(), zug);
        EXPECT_TRUE(Form->BrettDrawGrid->isEnabled());
        EXPECT_EQ(Bild(), bild) << "no redraw after a file error";
    }

    // The board stays closed too when it was closed.
    Form->AufgabeSpeedButton->click();
    Dialoge->Dateien = {Pfad("leer.brt")};
    Form->LadenSpeedButton->click();
    EXPECT_FALSE(Form->BrettDrawGrid->isEnabled());
}

TEST_F(Datei, CancelledDialogsChangeNothingButRedraw) {
    for (auto knopf :
         {&TKladdenblattForm::LadenSpeedButton, &TKladdenblattForm::SpeichernSpeedButton}) {
        TearDown();
        SetUp();
        SCOPED_TRACE(knopf == &TKladdenblattForm::LadenSpeedButton ? "Laden" : "Speichern");
        Spiel.Zugnummer = 5;
        Spiel.Rochade[Keine] = 1;
        const TSpielstand vorher = Spiel;
        ASSERT_EQ(Pixel("a1", 0, 0), qRgb(255, 255, 255)) << "nothing drawn at start";

        (Form.get()->*knopf)->click();
        EXPECT_TRUE(Spiel == vorher);
        EXPECT_FALSE(Form->BrettDrawGrid->isEnabled());
        EXPECT_EQ(Text(Form->LetzterZugLabel), "");
        EXPECT_TRUE(ZelleZeigt("a1", 0)) << "drawn after the cancel";
        EXPECT_TRUE(ZelleZeigt("e8", 11));
        EXPECT_EQ(Text(Form->ZugnummerLabel), "Zug 5:");
        EXPECT_EQ(Dialoge->Aufrufe.size(), 1u);
        EXPECT_TRUE(Dateien().isEmpty());
    }
}

// Replays the answers of the test seam and remembers the board as it was when
// the program was told to end.
struct THaltDialoge : TTestDialoge {
    std::optional<QImage> BildBeimHalt;
    void Halt() override {
        BildBeimHalt = KladdenblattForm->BrettDrawGrid->Bild().copy();
        TTestDialoge::Halt();
    }
};

TEST_F(Datei, SaveFailureShowsTheErrorAndQuitStaysOpen) {
    Schreibe(Pfad("datei"), Bytes{1, 2, 3});
    const QString unmoeglich = Pfad("datei") + "/spielstand.brt"; // root cannot create it either
    const QString fehler =
        "Datei \"" + unmoeglich + "\" kann nicht erstellt werden. Ist kein Verzeichnis.";
    Form->NeustartSpeedButton->click();
    Spiele("d2d4");
    Klick("d7");
    const TSpielstand vorher = Spiel;
    const QImage bild = Bild();

    Dialoge->Dateien = {unmoeglich};
    Form->SpeichernSpeedButton->click();
    EXPECT_EQ(Arten(), (std::vector<std::string>{"Speichern", "Fehler"}));
    EXPECT_EQ(Dialoge->Nachrichten(), std::vector<QString>{fehler});
    EXPECT_TRUE(Spiel == vorher);
    EXPECT_EQ(Bild(), bild) << "no redraw after a failed save";

    const struct {
        const char* Name;
        bool Ja;
        std::optional<QString> Datei;
        std::vector<std::string> Aufrufe;
        bool Geschrieben;
    } faelle[] = {
        {"Ja, unwritable", true, unmoeglich, {"Bestaetigung", "Speichern", "Fehler"}, false},
        {"Nein", false, std::nullopt, {"Bestaetigung", "Halt"}, false},
        {"Ja, cancel", true, std::nullopt, {"Bestaetigung", "Speichern", "Halt"}, false},
        {"Ja, saved", true, Pfad("ende.brt"), {"Bestaetigung", "Speichern", "Halt"}, true},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.Name);
        TearDown();
        SetUp();
        auto d = std::make_unique<THaltDialoge>();
        THaltDialoge* halt = d.get();
        Dialoge = d.get();
        Form->SetzeDialoge(std::move(d));
        Spiel.Zugnummer = 9;
        const TSpielstand start = Spiel;
        const QImage leer = Bild();

        Dialoge->Antworten = {f.Ja};
        if (f.Datei) {
            Dialoge->Dateien = {*f.Datei};
        }
        Form->EndeSpeedButton->click();
        EXPECT_EQ(Arten(), f.Aufrufe);
        EXPECT_EQ(Dialoge->Aufrufe.front().Text, "Spielstand speichern?");
        EXPECT_TRUE(Spiel == start) << "quitting changes no game state";
        EXPECT_TRUE(Form->isVisible());
        const QStringList soll =
            f.Geschrieben ? QStringList{"datei", "ende.brt"} : QStringList{"datei"};
        EXPECT_EQ(Dateien(), soll);
        if (f.Geschrieben) {
            EXPECT_EQ(Lies(Pfad("ende.brt")), Kodiert(AusSpiel(start)));
        }
        if (!halt->BildBeimHalt) {
            EXPECT_EQ(Bild(), leer) << "a failed save does not redraw";
            EXPECT_EQ(Dialoge->Nachrichten(), std::vector<QString>{fehler});
        } else if (f.Ja) {
            EXPECT_NE(*halt->BildBeimHalt, leer) << "the save redraws the board before the end";
            EXPECT_TRUE(ZelleZeigt("d2", 5));
        } else {
            EXPECT_EQ(*halt->BildBeimHalt, leer);
        }
    }
}

// A named pipe whose writer never writes once froze the window in the load;
// saving over one would have replaced the pipe itself.
TEST_F(Datei, APipeIsRefusedByLoadAndSaveAndNothingWaitsOnIt) {
    const QString pipe = Pfad("pipe.brt");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const int schreiber = ::open(QFile::encodeName(pipe).constData(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(schreiber, 0);
    ::alarm(20); // a hang ends the test program instead of waiting for ever
    Form->NeustartSpeedButton->click();
    Spiele("e2e4");
    const TSpielstand vorher = Spiel;
    const std::vector<QString> meldung{"Datei " + pipe + " ist keine gewöhnliche Datei."};

    Dialoge->Dateien = {pipe};
    Form->LadenSpeedButton->click();
    EXPECT_EQ(Dialoge->Nachrichten(), meldung);

    Dialoge->Aufrufe.clear();
    Dialoge->Dateien = {pipe};
    Form->SpeichernSpeedButton->click();
    EXPECT_EQ(Dialoge->Nachrichten(), meldung);
    ::alarm(0);
    ::close(schreiber);

    EXPECT_TRUE(Spiel == vorher);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(pipe).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

} // namespace
