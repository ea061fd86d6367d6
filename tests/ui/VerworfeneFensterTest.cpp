// The discarded games seen from the window: every action that replaces or
// ends a game with something unsaved keeps it, exactly as it was, and
// "Verworfene Partien" opens it again; a file given at start after a
// restore; a state folder crowded with journals.
#include "ZustandsFenster.h"

#include "Journal.h"
#include "SitzungsJournal.h"
#include "Verworfen.h"
#include "VerworfenePartien.h"

#include "hilfe/Partien.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class VerworfenFenster : public ZustandsFensterTest {
public:
    // The states of the kept games, newest first, read from their files.
    [[nodiscard]] std::vector<Bytes> Behaltene() const {
        Form->Verworfene->Abwarten();
        TVerworfene& ablage = Form->Verworfene->Ablage();
        std::vector<Bytes> z;
        for (const TVerworfenEintrag& e : ablage.Liste().Eintraege) {
            z.push_back(ablage.Oeffnen(e.Name).Zustand);
        }
        return z;
    }
    // A game with moves and names, not saved.
    void SpieleAlteParte() {
        Form->NeustartSpeedButton->click();
        Spiele("e2e4 e7e5 g1f3");
        TPartiedaten daten = Form->Sitzung.Daten();
        daten.White = "Anna";
        daten.Black = "Bernd";
        Dialoge->Daten = {daten};
        Form->PartiedatenAktion->trigger();
    }

    // How often a dialog of this kind was shown.
    [[nodiscard]] long Gezeigt(const std::string& Art) const {
        const std::vector<std::string> a = Arten();
        return std::count(a.begin(), a.end(), Art);
    }
    TTestDialoge& Seam() { return *Dialoge; }
    TKladdenblattForm& Fenster() { return *Form; }
    using DateiFensterTest::Lade;
    using DateiFensterTest::Pfad;
    using DateiFensterTest::Schreibe;
    using FensterTest::Spiele;
    using ZustandsFensterTest::NaechsterLauf;
    using ZustandsFensterTest::Zustand;
    using ZustandsFensterTest::ZustandOrdner;
};

struct TAktion {
    const char* Name;
    // Replaces or ends the game; returns the state it must have kept when
    // that is not the game as it stood before.
    std::function<std::optional<Bytes>(VerworfenFenster&)> Ablauf;
    bool Gefragt; // the next start asks for the game the action left
    friend void PrintTo(const TAktion& a, std::ostream* os) { *os << a.Name; }
};

class VerworfenAktion : public VerworfenFenster, public ::testing::WithParamInterface<TAktion> {};

TEST_P(VerworfenAktion, KeepsTheOldGameByteForByteAndOpensItAsItWas) {
    NaechsterLauf();
    Schreibe(QStringLiteral("andere.brt"), QByteArrayView(Kodiert(Partie("d2d4 d7d5"))));
    // A game kept before, for the restore.
    Form->NeustartSpeedButton->click();
    Spiele("c2c4");
    SpieleAlteParte();
    const std::size_t vorher = Behaltene().size();
    Bytes alt = Form->Sitzung.Zustand();
    if (const auto anders = GetParam().Ablauf(*this)) {
        alt = *anders;
    }
    NaechsterLauf({false});
    EXPECT_EQ(Gezeigt("Wiederherstellen"), GetParam().Gefragt ? 1 : 0);

    const std::vector<Bytes> behalten = Behaltene();
    EXPECT_GT(behalten.size(), vorher);
    const auto gefunden = std::find(behalten.begin(), behalten.end(), alt);
    ASSERT_NE(gefunden, behalten.end());

    // Opened through the window: the session exactly as it was.
    const int zeile = static_cast<int>(gefunden - behalten.begin());
    Dialoge->Wahlen = {zeile};
    Form->VerworfeneAktion->trigger();
    ASSERT_EQ(Dialoge->GezeigteZeilen.size(), behalten.size());
    EXPECT_EQ(SpielerText(Dialoge->GezeigteZeilen[static_cast<std::size_t>(zeile)]),
              QStringLiteral("Anna – Bernd"));
    EXPECT_EQ(Form->Sitzung.Zustand(), alt);
    EXPECT_EQ(Text(Form->ZugnummerLabel), "Zug " + std::to_string(Spiel.Zugnummer) + ":");
    EXPECT_TRUE(Dialoge->Nachrichten().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, VerworfenAktion,
    ::testing::Values(TAktion{"Open",
                              [](VerworfenFenster& f) -> std::optional<Bytes> {
                                  f.Lade(QStringLiteral("andere.brt"));
                                  return std::nullopt;
                              },
                              false},
                      TAktion{"Paste",
                              [](VerworfenFenster& f) -> std::optional<Bytes> {
                                  QGuiApplication::clipboard()->setText(
                                      QStringLiteral("1. d4 d5 *\n"));
                                  f.Fenster().EinfuegenAktion->trigger();
                                  return std::nullopt;
                              },
                              true},
                      TAktion{"Drop",
                              [](VerworfenFenster& f) -> std::optional<Bytes> {
                                  QMimeData daten;
                                  daten.setUrls(
                                      {QUrl::fromLocalFile(f.Pfad(QStringLiteral("andere.brt")))});
                                  EXPECT_TRUE(f.Fenster().Abgelegt(&daten));
                                  QCoreApplication::processEvents();
                                  return std::nullopt;
                              },
                              false},
                      TAktion{"NewGame",
                              [](VerworfenFenster& f) -> std::optional<Bytes> {
                                  f.Fenster().NeustartAktion->trigger();
                                  return std::nullopt;
                              },
                              false},
                      TAktion{"RestoreADiscardedGame",
                              [](VerworfenFenster& f) -> std::optional<Bytes> {
                                  f.Seam().Wahlen = {0}; // the game of c2c4
                                  f.Fenster().VerworfeneAktion->trigger();
                                  EXPECT_EQ(f.Fenster().Sitzung.Halbzuege(), 1u);
                                  return std::nullopt;
                              },
                              true},
                      // Escape on the quit question is its "Nein".
                      TAktion{"QuitWithoutSavingOrEscape",
                              [](VerworfenFenster& f) -> std::optional<Bytes> {
                                  f.Seam().Antworten = {false};
                                  f.Fenster().EndeSpeedButton->click();
                                  return std::nullopt;
                              },
                              false},
                      TAktion{"CloseButtonThenNo",
                              [](VerworfenFenster&) -> std::optional<Bytes> { return {}; }, true},
                      TAktion{"MoveAfterTakeBacks",
                              [](VerworfenFenster& f) -> std::optional<Bytes> {
                                  f.Fenster().ZurueckAktion->trigger();
                                  f.Fenster().ZurueckAktion->trigger();
                                  Bytes vorDemSchnitt = f.Fenster().Sitzung.Zustand();
                                  f.Spiele("d7d5");
                                  EXPECT_EQ(f.Fenster().Sitzung.Halbzuege(), 2u);
                                  return vorDemSchnitt;
                              },
                              true},
                      TAktion{"MoveAfterAJump",
                              [](VerworfenFenster& f) -> std::optional<Bytes> {
                                  (void)f.Fenster().Sitzung.GeheZu(0);
                                  Bytes vorDemSchnitt = f.Fenster().Sitzung.Zustand();
                                  f.Spiele("d2d4");
                                  EXPECT_EQ(f.Fenster().Sitzung.Halbzuege(), 1u);
                                  return vorDemSchnitt;
                              },
                              true}),
    [](const auto& p) { return std::string(p.param.Name); });

// A saved game, a loaded one unchanged and a new game without a move are in
// their files or hold nothing: replacing them keeps nothing.
TEST_F(VerworfenFenster, WhatIsInItsFileIsNotKept) {
    NaechsterLauf();
    Form->NeustartSpeedButton->click();
    Form->NeustartSpeedButton->click();
    Spiele("e2e4");
    Sichere(QStringLiteral("partie.pgn"));
    Form->NeustartSpeedButton->click();
    Lade(QStringLiteral("partie.pgn"));
    Form->NeustartSpeedButton->click();
    EXPECT_TRUE(Behaltene().empty());

    // After a game file without room for the names, the names are unsaved.
    TPartiedaten daten = Form->Sitzung.Daten();
    daten.White = "Anna";
    Dialoge->Daten = {daten};
    Form->PartiedatenAktion->trigger();
    Dialoge->FrageAntworten = {TAntwort::Nein};
    Sichere(QStringLiteral("partie.brt"));
    const Bytes mitNamen = Form->Sitzung.Zustand();
    Form->NeustartSpeedButton->click();
    EXPECT_EQ(Behaltene(), std::vector<Bytes>{mitNamen});
}

TEST_F(VerworfenFenster, TheListIsNewestFirstAndSaysWhenEmptyOrDamaged) {
    NaechsterLauf();
    Form->VerworfeneAktion->trigger();
    EXPECT_EQ(Arten(), std::vector<std::string>{"Verworfene"});
    EXPECT_TRUE(Dialoge->GezeigteZeilen.empty());

    for (const char* zug : {"e2e4", "d2d4", "c2c4"}) {
        Form->NeustartSpeedButton->click();
        Spiele(zug);
    }
    Form->NeustartSpeedButton->click();
    Form->Verworfene->Abwarten();
    // The middle one damaged on the disk.
    std::vector<fs::path> dateien;
    for (const auto& e : fs::directory_iterator(ZustandOrdner + "/verworfen")) {
        dateien.push_back(e.path());
    }
    std::sort(dateien.begin(), dateien.end());
    ASSERT_EQ(dateien.size(), 3u);
    std::ofstream(dateien[1], std::ios::binary | std::ios::in) << "kaputt";

    Dialoge->Aufrufe.clear();
    Form->VerworfeneAktion->trigger();
    EXPECT_EQ(Arten(), (std::vector<std::string>{"Fehler", "Verworfene"}));
    EXPECT_TRUE(Dialoge->Aufrufe[0].Text.startsWith(QStringLiteral("Die verworfene Partie in ")))
        << Dialoge->Aufrufe[0].Text.toStdString();
    ASSERT_EQ(Dialoge->GezeigteZeilen.size(), 2u);
    EXPECT_EQ(SpielerText(Dialoge->GezeigteZeilen[0]), QStringLiteral("ohne Namen"));
    EXPECT_EQ(Dialoge->GezeigteZeilen[0].Zugnummer, 1);
    EXPECT_EQ(Dialoge->GezeigteZeilen[0].Ergebnis, QStringLiteral("*"));
    EXPECT_LE(std::abs(Dialoge->GezeigteZeilen[0].Zeit.secsTo(QDateTime::currentDateTime())), 60);

    // Newest first: c2c4, then e2e4.
    Dialoge->Wahlen = {1};
    Form->VerworfeneAktion->trigger();
    EXPECT_EQ(Form->Sitzung.Zugtexte(), std::vector<std::string>{"e4"});
}

// A state folder that cannot be written: one box for the run, and the
// discarded games kept in memory until the program ends.
TEST_F(VerworfenFenster, AFolderThatCannotBeWrittenKeepsTheGamesForTheRun) {
    std::ofstream(ZustandOrdner) << "x";
    NaechsterLauf();
    ASSERT_EQ(Dialoge->Nachrichten().size(), 1u);
    SpieleAlteParte();
    const Bytes alt = Form->Sitzung.Zustand();
    Form->NeustartSpeedButton->click();
    Spiele("d2d4");
    Dialoge->Wahlen = {0};
    Form->VerworfeneAktion->trigger();
    EXPECT_EQ(Form->Sitzung.Zustand(), alt);
    Form->VerworfeneAktion->trigger();
    EXPECT_EQ(Dialoge->GezeigteZeilen.size(), 2u);
    QCoreApplication::processEvents();
    EXPECT_EQ(Dialoge->Nachrichten().size(), 1u);
}

// Ctrl+Z right after a new game still brings the old game back, with its id;
// after a load it takes back the loaded game's own moves.
TEST_F(VerworfenFenster, UndoAfterANewGameOrALoadIsAsBefore) {
    NaechsterLauf();
    SpieleAlteParte();
    const Bytes alt = Form->Sitzung.Zustand();
    Form->NeustartSpeedButton->click();
    Form->ZurueckAktion->trigger();
    EXPECT_EQ(Form->Sitzung.Zustand(), alt);

    Sichere(QStringLiteral("partie.pgn"));
    Form->NeustartSpeedButton->click();
    Lade(QStringLiteral("partie.pgn"));
    Form->ZurueckAktion->trigger();
    EXPECT_EQ(Form->Sitzung.Stehende(), 2u);
}

// A game restored at start and then replaced by the file given on the
// command line is among the discarded games, and not asked for again.
TEST_F(VerworfenFenster, AFileGivenAtStartKeepsTheRestoredGame) {
    NaechsterLauf();
    SpieleAlteParte();
    const Bytes alt = Form->Sitzung.Zustand();
    Schreibe(QStringLiteral("andere.brt"), QByteArrayView(Kodiert(Partie("d2d4 d7d5"))));
    NaechsterLauf({true});
    ASSERT_EQ(Form->Sitzung.Zustand(), alt);
    Form->OeffneBeimStart(Pfad(QStringLiteral("andere.brt")).toStdString());
    QCoreApplication::processEvents();
    EXPECT_EQ(Spiel.Zugnummer, 2);
    NaechsterLauf({true});
    EXPECT_EQ(Gezeigt("Wiederherstellen"), 0);
    EXPECT_EQ(Behaltene(), std::vector<Bytes>{alt});
}

// Ten thousand damaged journals and forty unsaved games: one box that fits
// the screen, one list to choose from; the others go to the discarded games.
TEST_F(VerworfenFenster, ManyJournalsGiveOneBoxAndOneChoice) {
    std::vector<Bytes> zustaende;
    for (int k = 0; k < 40; ++k) {
        Form->NeustartSpeedButton->click();
        Spiele(k % 2 == 0 ? "e2e4" : "d2d4");
        TPartiedaten daten = Form->Sitzung.Daten();
        daten.White = "Spieler " + std::to_string(k);
        Dialoge->Daten = {daten};
        Form->PartiedatenAktion->trigger();
        zustaende.push_back(Form->Sitzung.Zustand());
    }
    fs::create_directories(ZustandOrdner);
    for (int n = 1; n <= 10040; ++n) {
        const std::string pfad = ZustandOrdner + "/journal-" + std::to_string(n);
        if (n % 251 == 0) {
            Bytes j;
            JournalKodieren(zustaende[static_cast<std::size_t>(n / 251 - 1)], j);
            std::ofstream(pfad, std::ios::binary)
                .write(reinterpret_cast<const char*>(j.data()),
                       static_cast<std::streamsize>(j.size()));
            std::ofstream(pfad + ".sperre");
        } else {
            std::ofstream(pfad) << "x";
        }
    }

    NaechsterLauf({}, {3});
    EXPECT_EQ(Arten(), (std::vector<std::string>{"Ungesicherte", "Fehler"}));
    const QString box = Dialoge->Aufrufe[1].Text;
    EXPECT_TRUE(box.contains(QString::fromStdString(ZustandOrdner))) << box.toStdString();
    EXPECT_LT(box.size(), 1000) << box.toStdString();
    ASSERT_EQ(Dialoge->GezeigteZeilen.size(), 40u);
    const std::string gewaehlt = Dialoge->GezeigteZeilen[3].Weiss.toStdString();
    EXPECT_EQ(Form->Sitzung.Daten().White, gewaehlt);

    const std::vector<Bytes> behalten = Behaltene();
    EXPECT_EQ(behalten.size(), 39u);
    for (const Bytes& z : zustaende) {
        const bool genommen = z == Form->Sitzung.Zustand();
        EXPECT_EQ(std::count(behalten.begin(), behalten.end(), z), genommen ? 0 : 1);
    }
    // Their journals are gone; the next start asks for the restored game alone.
    NaechsterLauf();
    EXPECT_EQ(Gezeigt("Ungesicherte"), 0);
    EXPECT_EQ(Gezeigt("Wiederherstellen"), 1);
}

} // namespace
