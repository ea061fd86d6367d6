// Loading, saving and quitting from the window, with the dialogs answered by
// the test seam and real files in a temporary folder.
#include "TestDialoge.h"

#include "SpielstandDatei.h"
#include "SpielstandUebertragen.h"

#include <QFile>

#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class Datei : public DateiFensterTest {};

TEST_F(Datei, SaveWritesTheGameAndProposesTheSameNameEveryTime) {
    Form->NeustartSpeedButton->click();
    // Longer than a saved game, so a tail left over from the old content would show in the
    // comparison below.
    Schreibe("alt.brt", Bytes(5000, 0xAB));
    // The two clicks on the save button take these answers in turn: first a new file, then an
    // existing one.
    Dialoge->Dateien = {Pfad("partie.brt"), Pfad("alt.brt")};
    Form->SpeichernSpeedButton->click();
    Form->SpeichernSpeedButton->click();

    const Bytes b = Lies("partie.brt");
    // The header takes 8 bytes and the board 8 files of 16 bytes, so the board ends at byte 136
    // and 2232 bytes follow.
    ASSERT_EQ(b.size(), 2368u);
    // Bytes 0 to 3 hold the move number 1, lowest byte first. Byte 4 is the side to move, with 0
    // for White, and bytes 5 to 7 are the three castling bytes 1, 1, 0.
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 8), (Bytes{0x01, 0, 0, 0, 0, 0x01, 0x01, 0}));
    // Two bytes a square, piece before colour, from rank 1 upwards: 0, 0 is the white rook on A1,
    // 5, 0 the white pawn on A2, 6, 2 an empty square, and 5, 1 and 0, 1 the black pawn and rook.
    EXPECT_EQ(Bytes(b.begin() + 8, b.begin() + 24),
              (Bytes{0, 0, 5, 0, 6, 2, 6, 2, 6, 2, 6, 2, 5, 1, 0, 1}))
        << "file A of the starting board";
    // The literal bytes above pin the layout independently of the encoder; this comparison covers
    // the rest of the file.
    EXPECT_EQ(b, Kodiert({1, Weiss, {1, 1, 0}, GrundstellungsBrett(), LeerProtokoll}));
    EXPECT_EQ(Lies("alt.brt"), b) << "a second save without a move, over an older file";
    EXPECT_EQ(Dateien(), (QStringList{"alt.brt", "partie.brt"})) << "no temporary file left";

    ASSERT_EQ(Dialoge->Aufrufe.size(), 2u);
    for (const auto& a : Dialoge->Aufrufe) {
        EXPECT_EQ(a.Art, "Speichern");
        EXPECT_EQ(a.Text, "spielstand.brt") << "also after a save under another name";
    }
}

TEST_F(Datei, LoadRestoresTheSavedGameAndNothingElse) {
    Form->NeustartSpeedButton->click();
    // Four half-moves, so the saved game stands at move 3 with White to move and has entries in
    // its record.
    Spiele("e2e4 e7e5 e1e2 e8e7");
    Spiel.Rochade[Keine] = 1;
    Sichere("partie.brt");
    // Kept as the yardstick for the state after the load, since the live game is changed in
    // between.
    const TSpielstandDatei gespeichert = AusSpiel(Spiel);
    EXPECT_EQ(Lies("partie.brt"), Kodiert(gespeichert));
    EXPECT_EQ(Lies("partie.brt")[7], 1) << "the third castling byte travels with the file";

    Form->NeustartSpeedButton->click();
    EXPECT_EQ(Spiel.Rochade[Keine], 1) << "a new game leaves the third castling byte alone";
    // From here the live game is made to differ from the file. This byte must come back as 1,
    // whereas ImSchach below is not restored by a load and must keep its value.
    Spiel.Rochade[Keine] = 0;
    Spiel.ImSchach = {1, 0};
    Klick("g1"); // a pick pending over the load
    TKladdenblattForm::SetzeCaption(Form->LetzterZugLabel, "E8-E7");
    // Resigning closes the board, so that an enabled board afterwards can be credited to the load.
    Form->AufgabeSpeedButton->click();
    // Taken after the click on g1, so it holds the pending pick whose survival is checked below.
    const TSpielstand vorher = Spiel;

    Lade("partie.brt");
    // Comparing the encoded forms covers exactly what the file stores and leaves out the window's
    // transient state.
    EXPECT_EQ(Kodiert(AusSpiel(Spiel)), Kodiert(gespeichert));
    EXPECT_EQ(Spiel.ImSchach, vorher.ImSchach);
    EXPECT_EQ(Spiel.AktZug, vorher.AktZug);
    EXPECT_EQ(Spiel.Ausgewaehlt, 1);
    EXPECT_EQ(Text(Form->LetzterZugLabel), "");
    EXPECT_EQ(Text(Form->ZugLabel), "G1-??");
    EXPECT_TRUE(Form->BrettDrawGrid->isEnabled()) << "a load opens the board";
    // The number is the picture index: 4 is the white king, and 11 = 4 + 7 the black one.
    EXPECT_TRUE(ZelleZeigt("e2", 4)) << "the loaded position is drawn";
    EXPECT_TRUE(ZelleZeigt("e7", 11));
    EXPECT_TRUE(ZelleZeigt("g1", 1)) << "the redraw removes the pick's highlight";
    EXPECT_EQ(Text(Form->ZugnummerLabel), "Zug 3:");

    // The second half of the pick begun before the load. G1 to F3 is recorded as 6, 1, 5, 3: files
    // count from 0, ranks from 1.
    Klick("f3");
    EXPECT_EQ(Spiel.Brett(5, 3), (TFeld{Springer, Weiss})) << "the pick still counts";
    EXPECT_EQ(Spiel.Protokoll(3, Weiss), (TZug{6, 1, 5, 3}));
    // One save and one load dialog, and no error message in between.
    EXPECT_EQ(Arten(), (std::vector<std::string>{"Speichern", "Oeffnen"}));
}

// Both readers check the whole file before anything changes: a refusal leaves
// the game, its tags, the labels, the open board and its picture as they were.
TEST_F(Datei, AFileThatCannotBeLoadedChangesNothing) {
    Bytes falscheFarbe = Kodiert({1, Weiss, {1, 1, 0}, GrundstellungsBrett(), LeerProtokoll});
    // Byte 4 is the side to move; 2 is neither White (0) nor Black (1).
    falscheFarbe[4] = 2;
    Bytes falscheFigur = falscheFarbe;
    // Makes the side to move valid again, so the refusal must come from the square and not from
    // the colour.
    falscheFigur[4] = Schwarz;
    // File F starts at 8 + 16 * 5 = 88 and its third rank 2 * 2 bytes later, so the piece byte is
    // 92 and the colour byte 93.
    falscheFigur[8 + 16 * 5 + 2 * 2] = 9; // F3
    falscheFigur[8 + 16 * 5 + 2 * 2 + 1] = Weiss;
    // 280 full moves in which the knights go out on odd numbers and return on even ones, so the
    // game stays legal at any length. The expected message has to name both 280 and 279.
    std::string zuLang;
    for (int m = 1; m <= 280; ++m) {
        zuLang += std::to_string(m) + (m % 2 != 0 ? ". Nf3 Nf6 " : ". Ng1 Ng8 ");
    }
    const std::vector<std::string> fehler{"Oeffnen", "Fehler"};
    const char* const pgnFehler = " kann nicht geladen werden. …"; // the reader's reason follows

    // The table expects refusals for some legal chess as well: an en passant capture, a promotion
    // to a knight and a game from a set-up position. The file with 2367 bytes is exactly one
    // short. The last case holds two games, so the selection dialog appears before the error.
    const struct {
        const char* Name;                  // its ending chooses the reader
        std::optional<std::string> Inhalt; // none: no such file, or the pipe made below
        std::vector<std::string> Arten;    // the dialogs shown
        const char* Meldung;               // after "Datei <path>"; "…" at its end: how it starts
        std::vector<const char*> Genannt;  // what the rest of the message must name
    } faelle[] = {
        // Game files
        {"fehlt.brt",
         std::nullopt,
         fehler,
         " kann nicht geöffnet werden. Datei oder Verzeichnis nicht gefunden.",
         {}},
        {"leer.brt",
         "",
         fehler,
         " ist kein gültiger Spielstand. Die Datei ist zu kurz (0 von 2368 Bytes).",
         {}},
        {"kurz.brt",
         std::string(2367, '\0'),
         fehler,
         " ist kein gültiger Spielstand. Die Datei ist zu kurz (2367 von 2368 Bytes).",
         {}},
        {"farbe.brt",
         std::string(falscheFarbe.begin(), falscheFarbe.end()),
         fehler,
         " ist kein gültiger Spielstand. Die Farbe am Zug ist ungültig (Code 2).",
         {}},
        {"figur.brt",
         std::string(falscheFigur.begin(), falscheFigur.end()),
         fehler,
         " ist kein gültiger Spielstand. Feld F3 enthält eine ungültige Figur (Code 9).",
         {}},
        // PGN files
        {"fehlt.pgn",
         std::nullopt,
         fehler,
         " kann nicht geöffnet werden. Datei oder Verzeichnis nicht gefunden.",
         {}},
        {"rohr.pgn", std::nullopt, fehler, " ist keine gewöhnliche Datei.", {}},
        {"leer.pgn", "", fehler, pgnFehler, {}},
        {"kaputt.pgn", "1. e4 {never closed\n", fehler, pgnFehler, {"Partie 1"}},
        {"regelwidrig.pgn", "1. e4 e5 2. Ke3 *", fehler, pgnFehler, {"Partie 1", "Zug 2", "Ke3"}},
        {"enpassant.pgn",
         "1. e4 Nf6 2. e5 d5 3. exd6 e.p. *",
         fehler,
         pgnFehler,
         {"Partie 1", "Zug 3", "exd6"}},
        {"springer.pgn",
         "1. h4 g5 2. hxg5 h6 3. gxh6 Bg7 4. hxg7 Nf6 5. gxh8=N Ng8 *",
         fehler,
         pgnFehler,
         {"Partie 1", "Zug 5", "gxh8=N"}},
        {"stellung.pgn",
         "[SetUp \"1\"]\n[FEN \"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1\"]\n\n1. e4 *\n",
         fehler,
         pgnFehler,
         {"Partie 1"}},
        {"lang.pgn", zuLang + "*\n", fehler, pgnFehler, {"Partie 1", "280", "279"}},
        {"zweite.pgn",
         "1. e4 *\n\n1. e4 e5 2. Ke3 *\n",
         {"Oeffnen", "WaehlePartie", "Fehler"},
         pgnFehler,
         {"Partie 2", "Zug 2", "Ke3"}},
    };

    // A game opened from PGN, whose tags must survive the refusals, and gone on
    // by a clicked move.
    Schreibe("alt.pgn", "[White \"Alt\"]\n\n1. e4 e5 *\n");
    Lade("alt.pgn");
    Spiele("g1f3");
    QTest::qWait(600); // the move's text goes to the last-move label
    Klick("e5");       // its highlight shows whether the board was redrawn
    // Values a new game would not have, so a refusal that reset them would be noticed.
    Spiel.Rochade[Keine] = 1;
    Spiel.ImSchach = {1, 0};
    // Everything compared in the loop is captured after the last preparation. A change to the game
    // added below this point would look like a fault of the refusal.
    const TSpielstand vorher = Spiel;
    const QImage bild = Bild();
    const QString letzter = Form->LetzterZugLabel->text();
    // The text arrives with a delay. Without this check an empty label could be compared with an
    // empty label and prove nothing.
    ASSERT_EQ(letzter, "G1-F3");
    const QString zug = Form->ZugLabel->text();

    // A pipe nobody writes to: opening it to read would wait for ever.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Pfad("rohr.pgn")).constData(), 0600), 0);
    ::alarm(20); // a hang ends the test program instead
    // The cases run one after another on the same window without a restart, so damage done by one
    // refusal also shows in the cases after it.
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.Name);
        // Without content the file stays missing, or is the pipe made above.
        if (f.Inhalt) {
            Schreibe(f.Name, *f.Inhalt);
        }
        Dialoge->Aufrufe.clear();
        // Answer for the game selection, counted from 0, so 1 picks the second game. Cases that
        // never ask leave it unused, which is why it is cleared at the end of the loop body.
        Dialoge->Partien = {1};
        Lade(f.Name);

        EXPECT_EQ(Arten(), f.Arten);
        const std::vector<QString> meldungen = Dialoge->Nachrichten();
        EXPECT_EQ(meldungen.size(), 1u);
        // EXPECT_EQ does not stop the test, so an absent message must not be indexed.
        const QString meldung = meldungen.empty() ? QString() : meldungen[0];
        QString soll = "Datei " + Pfad(f.Name) + QString::fromUtf8(f.Meldung);
        // An ellipsis marks the expected text as a beginning. It is cut off before the comparison,
        // and without it the whole message must match.
        if (soll.endsWith(u'…')) {
            soll.chop(1);
            EXPECT_TRUE(meldung.startsWith(soll)) << meldung.toStdString();
        } else {
            EXPECT_EQ(meldung, soll);
        }
        for (const char* wort : f.Genannt) {
            // Searches behind the fixed beginning, so that a word in the file's path cannot
            // satisfy the check.
            EXPECT_TRUE(meldung.mid(soll.size()).contains(QString::fromUtf8(wort))) << wort;
        }
        EXPECT_TRUE(Spiel == vorher) << "the move record is kept too";
        EXPECT_EQ(Form->LetzterZugLabel->text(), letzter);
        EXPECT_EQ(Form->ZugLabel->text(), zug);
        EXPECT_TRUE(Form->BrettDrawGrid->isEnabled());
        EXPECT_EQ(Bild(), bild) << "no redraw after a refusal";
        Dialoge->Partien.clear();
    }
    ::alarm(0);

    // The tags are not displayed in the window checks above, so a save as PGN makes them visible.
    Sichere("danach.pgn");
    EXPECT_NE(LiesText("danach.pgn").find("[White \"Alt\"]"), std::string::npos)
        << "the tags of the game on the board are kept";

    // The board stays closed too when it was closed.
    Form->AufgabeSpeedButton->click();
    // Both files are left from the table above; one goes to each reader.
    for (const char* leer : {"leer.brt", "leer.pgn"}) {
        SCOPED_TRACE(leer);
        Lade(leer);
        EXPECT_FALSE(Form->BrettDrawGrid->isEnabled());
    }
}

TEST_F(Datei, CancelledDialogsChangeNothingButRedraw) {
    // Pointers to members, because the restart below replaces the window and a pointer to a button
    // would not survive it.
    for (auto knopf :
         {&TKladdenblattForm::LadenSpeedButton, &TKladdenblattForm::SpeichernSpeedButton}) {
        // GoogleTest has already called SetUp once and will call TearDown at the end. Tearing down
        // first keeps the calls paired and gives each button a new window.
        TearDown();
        SetUp();
        SCOPED_TRACE(knopf == &TKladdenblattForm::LadenSpeedButton ? "Laden" : "Speichern");
        // Not the number of a new game, so the label checked below proves that the redraw used the
        // current state.
        Spiel.Zugnummer = 5;
        Spiel.Rochade[Keine] = 1;
        // No file name is queued for the dialog, which the test seam answers as a cancel.
        const TSpielstand vorher = Spiel;
        ASSERT_EQ(Pixel("a1", 0, 0), qRgb(255, 255, 255)) << "nothing drawn at start";

        (Form.get()->*knopf)->click();
        EXPECT_TRUE(Spiel == vorher);
        EXPECT_FALSE(Form->BrettDrawGrid->isEnabled());
        EXPECT_EQ(Text(Form->LetzterZugLabel), "");
        EXPECT_TRUE(ZelleZeigt("a1", 0)) << "drawn after the cancel";
        EXPECT_TRUE(ZelleZeigt("e8", 11));
        EXPECT_EQ(Text(Form->ZugnummerLabel), "Zug 5:");
        // The dialog itself and nothing after it: a cancel is no error.
        EXPECT_EQ(Dialoge->Aufrufe.size(), 1u);
        EXPECT_TRUE(Dateien().isEmpty());
    }
}

// Replays the answers of the test seam and remembers the board as it was when
// the program was told to end.
struct THaltDialoge : TTestDialoge {
    // Stays empty when the program is never told to end, which the quit test uses to tell a
    // refused quit from a completed one.
    std::optional<QImage> BildBeimHalt;
    // The picture is copied because the board may be painted again later. The call to the base
    // keeps the Halt entry in the list of calls.
    void Halt() override {
        BildBeimHalt = KladdenblattForm->BrettDrawGrid->Bild().copy();
        TTestDialoge::Halt();
    }
};

TEST_F(Datei, SaveFailureShowsTheErrorAndQuitStaysOpen) {
    Schreibe("datei", Bytes{1, 2, 3});
    const QString unmoeglich = Pfad("datei") + "/spielstand.brt"; // root cannot create it either
    const QString fehler =
        "Datei \"" + unmoeglich + "\" kann nicht erstellt werden. Ist kein Verzeichnis.";
    Form->NeustartSpeedButton->click();
    Spiele("d2d4");
    // Leaves a highlighted pick on the board, so a redraw would change the picture.
    Klick("d7");
    const TSpielstand vorher = Spiel;
    const QImage bild = Bild();

    Dialoge->Dateien = {unmoeglich};
    Form->SpeichernSpeedButton->click();
    EXPECT_EQ(Arten(), (std::vector<std::string>{"Speichern", "Fehler"}));
    EXPECT_EQ(Dialoge->Nachrichten(), std::vector<QString>{fehler});
    EXPECT_TRUE(Spiel == vorher);
    EXPECT_EQ(Bild(), bild) << "no redraw after a failed save";

    // The four ways through the quit question. A cancelled save dialog still ends the program, but
    // a save that fails keeps it running so that the game is not lost.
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
        // A new window for each case, but the folder and the file datei in it remain. The one case
        // that writes a file therefore has to come last.
        TearDown();
        SetUp();
        auto d = std::make_unique<THaltDialoge>();
        // The raw pointers are taken before the move below, after which d is empty and the window
        // owns the object. Dialoge must be redirected too, or answers and recorded calls would go
        // to the replaced dialogs.
        THaltDialoge* halt = d.get();
        Dialoge = d.get();
        Form->SetzeDialoge(std::move(d));
        Spiel.Zugnummer = 9;
        const TSpielstand start = Spiel;
        // The board before anything was drawn, which is how a missing redraw is recognised below.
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
            EXPECT_EQ(Lies("ende.brt"), Kodiert(AusSpiel(start)));
        }
        // No Halt was recorded, so this is the failed save.
        if (!halt->BildBeimHalt) {
            EXPECT_EQ(Bild(), leer) << "a failed save does not redraw";
            EXPECT_EQ(Dialoge->Nachrichten(), std::vector<QString>{fehler});
        } else if (f.Ja) {
            // Holds for the cancelled save as well as for the successful one.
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
    // Opening for reading and writing does not wait for a partner on Linux. It keeps a writer
    // attached that never sends anything, so a read from the pipe would find neither data nor an
    // end.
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

    // Removes the message of the load, so that the save has to produce its own.
    Dialoge->Aufrufe.clear();
    Dialoge->Dateien = {pipe};
    Form->SpeichernSpeedButton->click();
    EXPECT_EQ(Dialoge->Nachrichten(), meldung);
    ::alarm(0);
    ::close(schreiber);

    EXPECT_TRUE(Spiel == vorher);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(pipe).constData(), &st), 0);
    // A save that wrote a new file and renamed it over the path would leave a regular file here.
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

} // namespace
