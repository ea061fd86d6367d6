// PGN files through the window: a game opened from PGN stands exactly as if its
// moves had been clicked, a file of several games asks which one, a refused file
// changes nothing, and a save under a ".pgn" name writes PGN with the game's tags.
#include "TestDialoge.h"

#include "Pgn.h"
#include "SpielstandDatei.h"
#include "SpielstandUebertragen.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <tuple>
#include <vector>

#include <sys/stat.h>

namespace {

// The promotion game: 5. gxh8=Q+ takes the rook and gives check at once.
constexpr const char* UmwandlungPgn =
    "1. h4 g5 2. hxg5 h6 3. gxh6 Bg7 4. hxg7 Nf6 5. gxh8=Q+ Ng8 *";
constexpr const char* UmwandlungMaus = "h2h4 g7g5 h4g5 h7h6 g5h6 f8g7 h6g7 g8f6 g7h8 f6g8";

class PgnFenster : public FensterTest {
protected:
    void SetUp() override {
        FensterTest::SetUp();
        ASSERT_TRUE(Ordner.isValid());
    }

    [[nodiscard]] QString Pfad(const char* Name) const { return Ordner.filePath(Name); }
    void Schreibe(const char* Name, const std::string& Text) const {
        QFile f(Pfad(Name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Text.data(), static_cast<qint64>(Text.size()));
    }
    [[nodiscard]] std::string Lies(const char* Name) const {
        QFile f(Pfad(Name));
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
    }
    [[nodiscard]] std::vector<std::string> Arten() const {
        std::vector<std::string> a;
        for (const auto& x : Dialoge->Aufrufe) {
            a.push_back(x.Art);
        }
        return a;
    }
    void Lade(const char* Name) {
        Dialoge->Dateien = {Pfad(Name)};
        Form->LadenSpeedButton->click();
    }
    void Sichere(const char* Name) {
        Dialoge->Dateien = {Pfad(Name)};
        Form->SpeichernSpeedButton->click();
    }
    // The game file and check flags after these moves were clicked in a new game.
    std::pair<Bytes, std::array<TBool, 2>> Geklickt(const std::string& Zuege) {
        Form->NeustartSpeedButton->click();
        Spiele(Zuege);
        return {Kodiert(AusSpiel(Spiel)), Spiel.ImSchach};
    }
    [[nodiscard]] QImage Bild() const { return Form->BrettDrawGrid->Bild().copy(); }

    QTemporaryDir Ordner;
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
                             "[White \"Weiß, Anna\"]\n[Black \"Schwarz, Bernd\"]\n\n"
                             "1. e4 e5 2. Nf3 1-0\n\n"
                             "[Event \"Blitz\"]\n[White \"Carl\"]\n[Black \"Dora\"]\n\n"
                             "1. d4 *\n\n"
                             "1. c4 e5 *\n");
    const QStringList zeilen = {
        "Weiß, Anna – Schwarz, Bernd, Vereinsmeisterschaft, 2024.03.01, 2 Züge",
        "Carl – Dora, Blitz, ????.??.??, 1 Zug",
        "? – ?, ?, ????.??.??, 1 Zug",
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
    EXPECT_TRUE(Felder(Spiel) == Felder(vorher));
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
    EXPECT_EQ(Dialoge->PartieZeilen, (QStringList{"Anna – Bernd, ?, ????.??.??, 1 Zug",
                                                  "? – Mensch, ?, ????.??.??, nicht lesbar",
                                                  "Carl – Dora, ?, ????.??.??, 1 Zug"}));
    EXPECT_EQ(Dialoge->Nachrichten(),
              std::vector<QString>{"Datei " + Pfad("datenbank.pgn") +
                                   " kann nicht geladen werden. Partie 2, Zeile 6: Die "
                                   "Tag-Zeile „[…]“ ist fehlerhaft."});
    EXPECT_TRUE(Felder(Spiel) == Felder(vorher));

    Dialoge->Aufrufe.clear();
    Dialoge->Partien = {2};
    Lade("datenbank.pgn");
    EXPECT_EQ(Arten(), (std::vector<std::string>{"Oeffnen", "WaehlePartie"}));
    EXPECT_EQ(Kodiert(AusSpiel(Spiel)), dritte);
    EXPECT_TRUE(ZelleZeigt("c4", 5));
}

TEST_F(PgnFenster, ARefusedFileChangesNothing) {
    std::string zuLang;
    for (int m = 1; m <= 280; ++m) {
        zuLang += std::to_string(m) + (m % 2 != 0 ? ". Nf3 Nf6 " : ". Ng1 Ng8 ");
    }
    const std::string umwandlung = UmwandlungPgn;
    const struct {
        const char* Name;
        std::optional<std::string> Pgn;   // none: no such file
        std::vector<const char*> Genannt; // what the message must name after the path
    } faelle[] = {
        {"fehlt.pgn",
         std::nullopt,
         {" kann nicht geöffnet werden. Datei oder Verzeichnis nicht gefunden."}},
        {"leer.pgn", "", {" kann nicht geladen werden. "}},
        {"kaputt.pgn", "1. e4 {never closed\n", {" kann nicht geladen werden. ", "Partie 1"}},
        {"regelwidrig.pgn",
         "1. e4 e5 2. Ke3 *",
         {" kann nicht geladen werden. ", "Partie 1", "Zug 2", "Ke3"}},
        {"enpassant.pgn",
         "1. e4 Nf6 2. e5 d5 3. exd6 e.p. *",
         {" kann nicht geladen werden. ", "Partie 1", "Zug 3", "exd6"}},
        {"springer.pgn",
         umwandlung.substr(0, umwandlung.find("=Q")) + "=N Ng8 *",
         {" kann nicht geladen werden. ", "Partie 1", "Zug 5", "gxh8=N"}},
        {"stellung.pgn",
         "[SetUp \"1\"]\n[FEN \"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1\"]\n\n1. e4 *\n",
         {" kann nicht geladen werden. ", "Partie 1"}},
        {"lang.pgn", zuLang + "*\n", {" kann nicht geladen werden. ", "Partie 1", "280", "279"}},
        {"zweite.pgn",
         "1. e4 *\n\n1. e4 e5 2. Ke3 *\n",
         {" kann nicht geladen werden. ", "Partie 2", "Zug 2", "Ke3"}},
    };

    // A game opened from PGN whose tags must survive the refusals.
    Schreibe("alt.pgn", "[White \"Alt\"]\n\n1. e4 e5 *\n");
    Lade("alt.pgn");
    Spiele("g1f3");
    QTest::qWait(600); // the move's text goes to the last-move label
    Klick("e5");       // its highlight shows whether the board was redrawn
    Spiel.Rochade[Keine] = 1;
    Spiel.ImSchach = {1, 0};
    const TSpielstand vorher = Spiel;
    const QImage bild = Bild();
    const QString letzter = Form->LetzterZugLabel->text();
    const QString zug = Form->ZugLabel->text();

    ASSERT_EQ(::mkfifo(QFile::encodeName(Pfad("rohr.pgn")).constData(), 0600), 0);
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.Name);
        if (f.Pgn) {
            Schreibe(f.Name, *f.Pgn);
        }
        Dialoge->Aufrufe.clear();
        Dialoge->Partien = {1};
        Lade(f.Name);
        const bool liste = std::string_view(f.Name) == "zweite.pgn";
        const std::vector<std::string> arten =
            liste ? std::vector<std::string>{"Oeffnen", "WaehlePartie", "Fehler"}
                  : std::vector<std::string>{"Oeffnen", "Fehler"};
        EXPECT_EQ(Arten(), arten);
        const QString meldung =
            Dialoge->Nachrichten().empty() ? QString() : Dialoge->Nachrichten()[0];
        EXPECT_TRUE(meldung.startsWith("Datei " + Pfad(f.Name) + QString::fromUtf8(f.Genannt[0])))
            << meldung.toStdString();
        for (std::size_t i = 1; i < f.Genannt.size(); ++i) {
            EXPECT_TRUE(meldung.contains(QString::fromUtf8(f.Genannt[i]))) << f.Genannt[i];
        }
        EXPECT_TRUE(Felder(Spiel) == Felder(vorher));
        EXPECT_EQ(Form->LetzterZugLabel->text(), letzter);
        EXPECT_EQ(Form->ZugLabel->text(), zug);
        EXPECT_TRUE(Form->BrettDrawGrid->isEnabled());
        EXPECT_EQ(Bild(), bild) << "no redraw after a refusal";
        Dialoge->Partien.clear();
    }

    Sichere("danach.pgn");
    EXPECT_NE(Lies("danach.pgn").find("[White \"Alt\"]"), std::string::npos)
        << "the tags of the game on the board are kept";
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
    EXPECT_EQ(Lies("morphy-gleich.pgn"), PgnText(AusSpiel(Spiel), tags));
    EXPECT_NE(Lies("morphy-gleich.pgn").find("[Result \"1-0\"]"), std::string::npos)
        << "a result decided off the board stays with the game as it was opened";

    Spiele("d4e5");
    tags.Result = "*"; // the game has gone on: the old result no longer holds
    Sichere("morphy-weiter.pgn");
    EXPECT_EQ(Lies("morphy-weiter.pgn"), PgnText(AusSpiel(Spiel), tags));
    EXPECT_NE(Lies("morphy-weiter.pgn").find("[White \"Morphy, Paul\"]"), std::string::npos);
    EXPECT_EQ(Dialoge->Nachrichten(), std::vector<QString>{});

    // A game file holds no tags; writing one keeps them for the game on the board.
    Sichere("morphy.brt");
    EXPECT_EQ(Lies("morphy.brt").size(), SpielstandGroesse);
    Sichere("NOCHMAL.PGN");
    EXPECT_EQ(Lies("NOCHMAL.PGN"), PgnText(AusSpiel(Spiel), tags));

    // A loaded game file and a new game are games of their own: no tags.
    Lade("morphy.brt");
    Sichere("aus-brett.pgn");
    EXPECT_EQ(Lies("aus-brett.pgn"), PgnText(AusSpiel(Spiel)));
    Lade("morphy.pgn");
    Form->NeustartSpeedButton->click();
    Spiele("e2e4");
    Sichere("neu.pgn");
    EXPECT_EQ(Lies("neu.pgn"), PgnText(AusSpiel(Spiel)));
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
        EXPECT_TRUE(Felder(Spiel) == Felder(vorher));
        EXPECT_EQ(Bild(), bild);
    }
    EXPECT_EQ(QDir(Ordner.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"alt.pgn", "ordner.pgn"}));
    EXPECT_EQ(Lies("alt.pgn"), "altes Archiv\n");
}

} // namespace
