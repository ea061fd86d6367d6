// PGN files through the window: a game opened from PGN stands exactly as if its
// moves had been clicked, a file of several games asks which one, and a save
// under a ".pgn" name writes PGN with the game's tags.
#include "TestDialoge.h"

#include "Pgn.h"
#include "SpielstandDatei.h"
#include "SpielstandUebertragen.h"

#include <QDir>

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace {

// The promotion game: 5. gxh8=Q+ takes the rook and gives check at once.
constexpr const char* UmwandlungPgn =
    "1. h4 g5 2. hxg5 h6 3. gxh6 Bg7 4. hxg7 Nf6 5. gxh8=Q+ Ng8 *";
constexpr const char* UmwandlungMaus = "h2h4 g7g5 h4g5 h7h6 g5h6 f8g7 h6g7 g8f6 g7h8 f6g8";

class PgnFenster : public DateiFensterTest {
protected:
    // The game file and check flags after these moves were clicked in a new game.
    std::pair<Bytes, std::array<TBool, 2>> Geklickt(const std::string& Zuege) {
        Form->NeustartSpeedButton->click();
        Spiele(Zuege);
        return {Kodiert(AusSpiel(Spiel)), Spiel.ImSchach};
    }
};

struct TNachgespielt {
    const char* Name;
    const char* Datei;
    std::string Pgn;
    const char* Maus;
    const char* Zugnummer; // the label afterwards
    const char* Farbe;
};

TEST_F(PgnFenster, OpeningAGameGivesTheSameStateAsClickingItsMoves) {
    const TNachgespielt faelle[] = {
        {"mate", "matt.pgn",
         "[Event \"Casual\"]\n[White \"A\"]\n[Black \"B\"]\n\n"
         "1. e4 e5 2. Bc4 Nc6 3. Qh5 Nf6?? 4. Qxf7# 1-0\n",
         "e2e4 e7e5 f1c4 b8c6 d1h5 g8f6 h5f7", "Zug 4:", "schwarz"},
        {"both castlings, upper-case ending, comments and NAGs", "ROCHADE.PGN",
         "1. e4 e5 2. Nf3 Nc6 {the Italian} 3. Bc4 Bc5 4. O-O Nf6 5. d3 $1 d6\r\n"
         "6. Bg5 (6. Nc3 a6) 6... Qe7 7. Nc3 Bd7 8. Qd2 O-O-O *\r\n",
         "e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 e1g1 g8f6 d2d3 d7d6 c1g5 d8e7 b1c3 c8d7 d1d2 e8c8",
         "Zug 9:", "weiss"},
        {"promotion with check", "dame.pgn", UmwandlungPgn, UmwandlungMaus, "Zug 6:", "weiss"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.Name);
        const auto [soll, schach] = Geklickt(f.Maus);
        TearDown();
        SetUp();
        Schreibe(f.Datei, f.Pgn);

        Lade(f.Datei);
        EXPECT_EQ(Arten(), std::vector<std::string>{"Oeffnen"}) << "no message, no list";
        EXPECT_EQ(Kodiert(AusSpiel(Spiel)), soll);
        EXPECT_EQ(Spiel.ImSchach, schach);
        EXPECT_EQ(Spiel.Ausgewaehlt, 0);
        EXPECT_TRUE(Form->BrettDrawGrid->isEnabled());
        EXPECT_EQ(Text(Form->LetzterZugLabel), "");
        EXPECT_EQ(Text(Form->ZugLabel), "??-??");
        EXPECT_EQ(Text(Form->ZugnummerLabel), f.Zugnummer);
        EXPECT_EQ(Text(Form->ZugfarbeLabel), f.Farbe);
        for (std::uint8_t s = 0; s < 8; ++s) {
            for (std::uint8_t r = 1; r <= 8; ++r) {
                const TFeld feld = Spiel.Brett(s, r);
                const char name[] = {static_cast<char>('a' + s), static_cast<char>('0' + r), 0};
                EXPECT_TRUE(
                    ZelleZeigt(name, feld.Farbe == Keine ? -1 : feld.Figur + 7 * feld.Farbe))
                    << name;
            }
        }
    }
}

TEST_F(PgnFenster, OpenedGameIsTakenBackAndPlayedOnLikeAClickedOne) {
    Schreibe("italienisch.pgn", "1. e4 e5 2. Nf3 Nc6 3. Bc4 *\n");
    const auto vorLaeufer = Geklickt("e2e4 e7e5 g1f3 b8c6");
    const auto weiter = Geklickt("e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 e1g1");
    Form->NeustartSpeedButton->click();
    Lade("italienisch.pgn");

    // The take-back keys reach only the active window.
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    QTest::keyClick(Form.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Kodiert(AusSpiel(Spiel)), vorLaeufer.first);
    QTest::keyClick(Form.get(), Qt::Key_Y, Qt::ControlModifier);

    Spiele("g8f6 e1g1");
    EXPECT_EQ(Kodiert(AusSpiel(Spiel)), weiter.first);
    EXPECT_EQ(Spiel.ImSchach, weiter.second);
}

TEST_F(PgnFenster, SeveralGamesAskWhichOne) {
    Schreibe("sammlung.pgn", "[Event \"Vereinsmeisterschaft\"]\n[Date \"2024.03.01\"]\n"
                             "[Round \"3\"]\n"
                             "[White \"Weiß, Anna\"]\n[Black \"Schwarz, Bernd\"]\n\n"
                             "1. e4 e5 2. Nf3 1-0\n\n"
                             "[Event \"Blitz\"]\n[White \"Carl\"]\n[Black \"Dora\"]\n\n"
                             "1. d4 *\n\n"
                             "1. c4 e5 *\n");
    const QStringList zeilen = {
        "Weiß, Anna – Schwarz, Bernd, Vereinsmeisterschaft, 2024.03.01, 2 Züge, Runde 3, 1-0",
        "Carl – Dora, Blitz, ????.??.??, 1 Zug, offen",
        "? – ?, ?, ????.??.??, 1 Zug, offen",
    };
    const Bytes zweite = Geklickt("d2d4").first;

    // Cancelling the list loads nothing.
    Form->NeustartSpeedButton->click();
    Spiele("g1f3");
    const TSpielstand vorher = Spiel;
    const QImage bild = Bild();
    Dialoge->Aufrufe.clear();
    Lade("sammlung.pgn");
    EXPECT_EQ(Arten(), (std::vector<std::string>{"Oeffnen", "WaehlePartie"}));
    EXPECT_EQ(Dialoge->PartieZeilen, zeilen);
    EXPECT_TRUE(Spiel == vorher);
    EXPECT_EQ(Bild(), bild);

    Dialoge->Aufrufe.clear();
    Dialoge->Partien = {1};
    Lade("sammlung.pgn");
    EXPECT_EQ(Arten(), (std::vector<std::string>{"Oeffnen", "WaehlePartie"}));
    EXPECT_EQ(Kodiert(AusSpiel(Spiel)), zweite);
    EXPECT_TRUE(ZelleZeigt("d4", 5));
    EXPECT_TRUE(ZelleZeigt("g1", 1)) << "the knight's move is gone with the load";
}

// A game whose text cannot be read is listed as such and named with its reason
// when picked; the games around it still open.
TEST_F(PgnFenster, OneUnreadableGameDoesNotHideTheOthers) {
    Schreibe("datenbank.pgn", "[White \"Anna\"]\n[Black \"Bernd\"]\n\n1. e4 *\n\n"
                              "[White \"\"Socrates Expert\"\"]\n[Black \"Mensch\"]\n\n1. d4 *\n\n"
                              "[White \"Carl\"]\n[Black \"Dora\"]\n\n1. c4 e5 *\n");
    const Bytes dritte = Geklickt("c2c4 e7e5").first;
    Form->NeustartSpeedButton->click();
    const TSpielstand vorher = Spiel;

    Dialoge->Partien = {1};
    Lade("datenbank.pgn");
    EXPECT_EQ(Dialoge->PartieZeilen, (QStringList{"Anna – Bernd, ?, ????.??.??, 1 Zug, offen",
                                                  "? – Mensch, ?, ????.??.??, nicht lesbar",
                                                  "Carl – Dora, ?, ????.??.??, 1 Zug, offen"}));
    EXPECT_EQ(Dialoge->Nachrichten(),
              std::vector<QString>{"Datei " + Pfad("datenbank.pgn") +
                                   " kann nicht geladen werden. Partie 2, Zeile 6: Die "
                                   "Tag-Zeile „[…]“ ist fehlerhaft."});
    EXPECT_TRUE(Spiel == vorher);

    Dialoge->Aufrufe.clear();
    Dialoge->Partien = {2};
    Lade("datenbank.pgn");
    EXPECT_EQ(Arten(), (std::vector<std::string>{"Oeffnen", "WaehlePartie"}));
    EXPECT_EQ(Kodiert(AusSpiel(Spiel)), dritte);
    EXPECT_TRUE(ZelleZeigt("c4", 5));
}

TEST_F(PgnFenster, SavingAsPgnWritesTheToolsTextWithTheGamesTags) {
    Schreibe("morphy.pgn", "[Event \"Paris\"]\n[Site \"Paris FRA\"]\n[Date \"1858.??.??\"]\n"
                           "[Round \"?\"]\n[White \"Morphy, Paul\"]\n"
                           "[Black \"Duke Karl / Count Isouard\"]\n[Result \"1-0\"]\n\n"
                           "1. e4 e5 2. Nf3 d6 3. d4 Bg4 1-0\n");
    TPgnTags tags;
    tags.Event = "Paris";
    tags.Site = "Paris FRA";
    tags.Date = "1858.??.??";
    tags.White = "Morphy, Paul";
    tags.Black = "Duke Karl / Count Isouard";
    tags.Result = "1-0";

    Lade("morphy.pgn");
    Sichere("morphy-gleich.pgn");
    EXPECT_EQ(LiesText("morphy-gleich.pgn"), PgnText(AusSpiel(Spiel), tags));
    EXPECT_NE(LiesText("morphy-gleich.pgn").find("[Result \"1-0\"]"), std::string::npos)
        << "a result decided off the board stays with the game as it was opened";

    Spiele("d4e5");
    tags.Result = "*"; // the game has gone on: the old result no longer holds
    Sichere("morphy-weiter.pgn");
    EXPECT_EQ(LiesText("morphy-weiter.pgn"), PgnText(AusSpiel(Spiel), tags));
    EXPECT_NE(LiesText("morphy-weiter.pgn").find("[White \"Morphy, Paul\"]"), std::string::npos);
    EXPECT_EQ(Dialoge->Nachrichten(), std::vector<QString>{});

    // A game file holds no tags; writing one keeps them for the game on the board.
    Sichere("morphy.brt");
    EXPECT_EQ(Lies("morphy.brt").size(), SpielstandGroesse);
    Sichere("NOCHMAL.PGN");
    EXPECT_EQ(LiesText("NOCHMAL.PGN"), PgnText(AusSpiel(Spiel), tags));

    // A loaded game file and a new game are games of their own: no tags.
    Lade("morphy.brt");
    Sichere("aus-brett.pgn");
    EXPECT_EQ(LiesText("aus-brett.pgn"), PgnText(AusSpiel(Spiel)));
    Lade("morphy.pgn");
    Form->NeustartSpeedButton->click();
    Spiele("e2e4");
    Sichere("neu.pgn");
    EXPECT_EQ(LiesText("neu.pgn"), PgnText(AusSpiel(Spiel)));
    EXPECT_EQ(Dialoge->Nachrichten(), std::vector<QString>{});
}

TEST_F(PgnFenster, AFailedPgnSaveIsShownAndLosesNothing) {
    Form->NeustartSpeedButton->click();
    Spiele("e2e4");
    Schreibe("alt.pgn", "altes Archiv\n");
    ASSERT_TRUE(QDir(Ordner.path()).mkdir("ordner.pgn"));
    const TSpielstand vorher = Spiel;
    const QImage bild = Bild();
    const struct {
        const char* Name;
        const char* Meldung;
    } faelle[] = {
        {"fehlt/partie.pgn", "kann nicht erstellt werden. Datei oder Verzeichnis nicht gefunden."},
        {"ordner.pgn", "kann nicht erstellt werden. Ist ein Verzeichnis."},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.Name);
        Dialoge->Aufrufe.clear();
        Sichere(f.Name);
        EXPECT_EQ(Arten(), (std::vector<std::string>{"Speichern", "Fehler"}));
        EXPECT_EQ(Dialoge->Nachrichten(),
                  std::vector<QString>{"Datei \"" + Pfad(f.Name) + "\" " + f.Meldung});
        EXPECT_TRUE(Spiel == vorher);
        EXPECT_EQ(Bild(), bild);
    }
    EXPECT_EQ(QDir(Ordner.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"alt.pgn", "ordner.pgn"}));
    EXPECT_EQ(LiesText("alt.pgn"), "altes Archiv\n");
}

} // namespace
