// The session's rules that no window shows directly: the result typed into
// the game's data, damaged states coming back from disk, a new game taken
// back, and jumps through the history.
#include "Sitzung.h"

#include "Spielstand.h"
#include "SpielstandDatei.h"

#include "hilfe/Daten.h"
#include "hilfe/Felder.h"
#include "hilfe/SitzungsZuege.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const Schaefer = "e2e4 e7e5 f1c4 b8c6 d1h5 g8f6 h5f7";
const char* const Patt = "e2e3 a7a5 d1h5 a8a6 h5a5 h7h5 h2h4 a6h6 a5c7 f7f6 c7d7 e8f7 d7b7 d8d3 "
                         "b7b8 d3h7 b8c8 f7g6 c8e6";

class SitzungRegeln : public ::testing::Test {
protected:
    void SetUp() override {
        Spiel = TSpielstand{};
        Startwerte(49);
        BrettAnzeige = nullptr;
        S.BeiAenderung([this](TAenderung a) { Meldungen.push_back(a); });
    }

    void Spiele(const std::string& Zuege) { SpieleZuege(S, Zuege); }

    TSitzung S;
    std::vector<TAenderung> Meldungen;
};

// ---- The result typed into the game's data ----

struct TDatenFall {
    const char* Name;
    std::function<void(TSitzung&)> Vorher;
    const char* Result;
    bool Offen;
    TErgebnis Ergebnis;
    friend void PrintTo(const TDatenFall& f, std::ostream* os) { *os << f.Name; }
};

class SitzungDaten : public SitzungRegeln, public ::testing::WithParamInterface<TDatenFall> {};

const TDatenFall DatenFaelle[] = {
    // A decided result closes an open board.
    {"WhiteWinsClosesTheBoard",
     [](TSitzung& s) {
         s.Neu();
         SpieleZuege(s, "e2e4");
     },
     "1-0", false, TErgebnis::WeissGewinnt},
    {"BlackWinsClosesTheBoard", [](TSitzung& s) { s.Neu(); }, "0-1", false,
     TErgebnis::SchwarzGewinnt},
    {"DrawClosesTheBoard",
     [](TSitzung& s) {
         s.Neu();
         SpieleZuege(s, "d2d4 d7d5");
     },
     "1/2-1/2", false, TErgebnis::Remis},
    {"OpenStaysOpen", [](TSitzung& s) { s.Neu(); }, "*", true, TErgebnis::Offen},
    // "*" opens what a result closed.
    {"OpenAfterResigningReopens",
     [](TSitzung& s) {
         s.Neu();
         s.Aufgeben();
     },
     "*", true, TErgebnis::Offen},
    {"OpenAfterAgreedDrawReopens",
     [](TSitzung& s) {
         s.Neu();
         s.Remis();
     },
     "*", true, TErgebnis::Offen},
    {"AnotherWinnerAfterResigningStaysClosed",
     [](TSitzung& s) {
         s.Neu();
         s.Aufgeben();
     },
     "1-0", false, TErgebnis::WeissGewinnt},
    // Mate decides: the board stays closed and the result as the board says.
    {"OpenAfterMateChangesNothing",
     [](TSitzung& s) {
         s.Neu();
         SpieleZuege(s, Schaefer);
     },
     "*", false, TErgebnis::WeissGewinnt},
    {"OtherWinnerAfterMateChangesNothing",
     [](TSitzung& s) {
         s.Neu();
         SpieleZuege(s, Schaefer);
     },
     "0-1", false, TErgebnis::WeissGewinnt},
    {"MateAfterATypedOpenStaysDecided",
     [](TSitzung& s) {
         s.Neu();
         SpieleZuege(s, Schaefer);
         s.SetzeDaten(BeispielDaten("*"));
     },
     "1-0", false, TErgebnis::WeissGewinnt},
    // Stalemate decides too: its draw stays, and the board stays open as
    // after the move (the side to move has no move anyway).
    {"OpenAfterStalemateChangesNothing",
     [](TSitzung& s) {
         s.Neu();
         SpieleZuege(s, Patt);
     },
     "*", true, TErgebnis::Remis},
    {"AWinAfterStalemateChangesNothing",
     [](TSitzung& s) {
         s.Neu();
         SpieleZuege(s, Patt);
     },
     "0-1", true, TErgebnis::Remis},
    {"StalemateAfterATypedOpenStaysADraw",
     [](TSitzung& s) {
         s.Neu();
         SpieleZuege(s, Patt);
         s.SetzeDaten(BeispielDaten("*"));
     },
     "1/2-1/2", true, TErgebnis::Remis},
    // The same result with other names leaves the board as it was.
    {"SameResultKeepsAResignedBoardClosed",
     [](TSitzung& s) {
         s.Neu();
         s.Aufgeben();
     },
     "0-1", false, TErgebnis::SchwarzGewinnt},
    {"SameResultKeepsAStalemateOpen",
     [](TSitzung& s) {
         s.Neu();
         SpieleZuege(s, Patt);
     },
     "1/2-1/2", true, TErgebnis::Remis},
    {"NoResultBeforeAnyGameKeepsTheBoardClosed", [](TSitzung&) {}, "*", false, TErgebnis::Offen},
};

TEST_P(SitzungDaten, TheResultClosesOrReopensTheBoardAndTellsOnce) {
    const TDatenFall& f = GetParam();
    f.Vorher(S);
    const TSpielstand spiel = Spiel;
    const std::size_t stehende = S.Stehende();
    Meldungen.clear();

    S.SetzeDaten(BeispielDaten(f.Result));
    EXPECT_EQ(S.Offen(), f.Offen);
    EXPECT_EQ(S.Ergebnis(), f.Ergebnis);
    EXPECT_EQ(S.Daten(), BeispielDaten(std::string(ErgebnisText(f.Ergebnis)).c_str()));
    EXPECT_EQ(Meldungen, std::vector{TAenderung::Daten});
    EXPECT_TRUE(S.Ungesichert());
    // The data decide nothing on the board itself.
    EXPECT_EQ(Spiel, spiel);
    EXPECT_EQ(S.Stehende(), stehende);
}

INSTANTIATE_TEST_SUITE_P(Faelle, SitzungDaten, ::testing::ValuesIn(DatenFaelle),
                         [](const auto& i) { return std::string(i.param.Name); });

// ---- Damaged states from disk ----

// A state with something in every part: data, a file name, a history with
// half-moves to bring back, a decided result.
std::vector<std::uint8_t> VollerZustand() {
    TSitzung s;
    s.Neu();
    SpieleZuege(s, "e2e4 e7e5 g1f3 b8c6");
    EXPECT_EQ(s.Zuruecknehmen().Folge, TRueckFolge::Erledigt);
    s.SetzeDaten(BeispielDaten("0-1"));
    return s.Zustand();
}

// Where the parts of a state begin: the name, version and game file come
// first, then the check flags, four flags, the file name and six texts.
constexpr std::size_t Kopf = 4 + 1;
constexpr std::size_t NachSpiel = Kopf + SpielstandGroesse;

struct TSchaden {
    const char* Name;
    std::function<void(std::vector<std::uint8_t>&)> Beschaedige;
    friend void PrintTo(const TSchaden& f, std::ostream* os) { *os << f.Name; }
};

// Where the history's steps begin in VollerZustand's bytes: after the texts,
// the limit and two counts.
std::size_t ErsterSchritt(const std::vector<std::uint8_t>& b) {
    std::size_t i = NachSpiel + 2 + 4;
    for (int t = 0; t < 7; ++t) {
        const std::uint32_t n =
            b[i] | b[i + 1] << 8 | b[i + 2] << 16 | std::uint32_t{b[i + 3]} << 24;
        i += 4 + n;
    }
    return i + 1 + 4 + 4;
}
constexpr std::size_t StellungGroesse = 8 * 8 * 2 + 4 + 1 + 3 + 2 + 1;

const TSchaden Schaeden[] = {
    {"Empty", [](auto& b) { b.clear(); }},
    {"CutInTheGame", [](auto& b) { b.resize(NachSpiel - 100); }},
    {"CutInTheLastStep", [](auto& b) { b.pop_back(); }},
    {"OneByteTooMany", [](auto& b) { b.push_back(0); }},
    {"WrongName", [](auto& b) { b[0] = 'X'; }},
    {"LaterVersion", [](auto& b) { ++b[4]; }},
    {"GameMoveNumberZero", [](auto& b) { b[Kopf] = b[Kopf + 1] = b[Kopf + 2] = b[Kopf + 3] = 0; }},
    {"GamePieceUnknown", [](auto& b) { b[Kopf + 8] = 9; }},
    {"CheckFlagTwo", [](auto& b) { b[NachSpiel] = 2; }},
    {"OpenFlagTwo", [](auto& b) { b[NachSpiel + 2] = 2; }},
    {"ResultBeyondDraw", [](auto& b) { b[NachSpiel + 3] = 4; }},
    {"FileNameLongerThanTheRest", [](auto& b) { b[NachSpiel + 6 + 3] = 0x7f; }},
    {"MoreHalfMovesThanKept",
     [](auto& b) {
         const std::size_t laenge = ErsterSchritt(b) - 4;
         b[laenge] = 0xe9, b[laenge + 1] = 0x03; // 1001
     }},
    {"MoreStandingThanKnown",
     [](auto& b) {
         const std::size_t stand = ErsterSchritt(b) - 8;
         b[stand] = 5;
     }},
    {"LimitBeyondTheLast", [](auto& b) { b[ErsterSchritt(b) - 9] = 4; }},
    {"HistoryPieceUnknown", [](auto& b) { b[ErsterSchritt(b)] = 7; }},
    {"HistoryPieceWithoutColour", [](auto& b) { b[ErsterSchritt(b) + 1] = Keine; }},
    {"HistoryMoveNumberZero",
     [](auto& b) {
         const std::size_t n = ErsterSchritt(b) + 128;
         b[n] = b[n + 1] = b[n + 2] = b[n + 3] = 0;
     }},
    {"HistoryMoveFileOffTheBoard", [](auto& b) { b[ErsterSchritt(b) + 2 * StellungGroesse] = 8; }},
    {"HistoryMoveRankZero", [](auto& b) { b[ErsterSchritt(b) + 2 * StellungGroesse + 1] = 0; }},
    {"HistoryMoveTargetRankNine",
     [](auto& b) { b[ErsterSchritt(b) + 2 * StellungGroesse + 3] = 9; }},
};

class SitzungSchaden : public SitzungRegeln, public ::testing::WithParamInterface<TSchaden> {};

TEST_P(SitzungSchaden, IsRefusedAndChangesNothing) {
    std::vector<std::uint8_t> b = VollerZustand();
    // The undamaged state is taken: the damage alone makes the difference.
    {
        TSitzung probe;
        ASSERT_TRUE(probe.Wiederherstellen(b));
        ASSERT_EQ(probe.Zustand(), b);
    }
    GetParam().Beschaedige(b);

    S.Neu();
    Spiele("d2d4 d7d5");
    S.Zuruecknehmen();
    const std::vector<std::uint8_t> vorher = S.Zustand();
    const TSpielstand spiel = Spiel;
    Meldungen.clear();

    EXPECT_FALSE(S.Wiederherstellen(b));
    EXPECT_EQ(S.Zustand(), vorher);
    EXPECT_EQ(Spiel, spiel);
    EXPECT_TRUE(Meldungen.empty());
    // The half-move taken back still comes back: what could be made again survives.
    EXPECT_TRUE(S.Wiederholen());
}

INSTANTIATE_TEST_SUITE_P(Faelle, SitzungSchaden, ::testing::ValuesIn(Schaeden),
                         [](const auto& i) { return std::string(i.param.Name); });

// ---- A new game taken back ----

TEST_F(SitzungRegeln, ANewGameTakenBackBringsTheOldGameBackWholeAndComesAgain) {
    S.Neu();
    Spiele("e2e4 e7e5 g1f3");
    S.SetzeDaten(BeispielDaten("*"));
    const std::vector<std::uint8_t> alt = S.Zustand();
    const TSpielstand altesSpiel = Spiel;

    S.Neu();
    const std::vector<std::uint8_t> neu = S.Zustand();
    EXPECT_EQ(S.Halbzuege(), 0u);
    EXPECT_EQ(S.Daten(), TPartiedaten{.Result = "*"});
    Meldungen.clear();

    ASSERT_EQ(S.Zuruecknehmen().Folge, TRueckFolge::Erledigt);
    EXPECT_EQ(S.Zustand(), alt) << "board, history, data, open board and origin come back";
    EXPECT_EQ(Spiel, altesSpiel);
    ASSERT_TRUE(S.Wiederholen());
    EXPECT_EQ(S.Zustand(), neu);
    EXPECT_EQ(Spiel.Brett, GrundstellungsBrett());
    EXPECT_FALSE(S.Wiederholen());
    EXPECT_EQ(Meldungen, (std::vector{TAenderung::Neu, TAenderung::Neu}));

    // Moves in the new game keep the way back to the old one.
    Spiele("d2d4");
    ASSERT_EQ(S.Zuruecknehmen().Folge, TRueckFolge::Erledigt);
    ASSERT_EQ(S.Zuruecknehmen().Folge, TRueckFolge::Erledigt);
    EXPECT_EQ(S.Zustand(), alt);
    ASSERT_TRUE(S.Wiederholen());
    ASSERT_TRUE(S.Wiederholen());
    EXPECT_EQ(S.Stehende(), 1u);
    EXPECT_EQ(S.LetzterZug(), ZugAus("d2d4"));
}

TEST_F(SitzungRegeln, ANewGameOnAnUntouchedBoardHasNothingToBringBack) {
    S.Neu();
    Meldungen.clear();
    EXPECT_EQ(S.Zuruecknehmen().Folge, TRueckFolge::Nichts);
    EXPECT_FALSE(S.Wiederholen());
    EXPECT_TRUE(Meldungen.empty());
    EXPECT_TRUE(S.Offen());
}

// ---- Jumps through the history ----

struct TSprung {
    const char* Name;
    std::size_t Ziel;
    bool Bewegt;
    std::size_t Stehende;
};

class SitzungSprung : public SitzungRegeln, public ::testing::WithParamInterface<TSprung> {};

const TSprung Spruenge[] = {
    {"ToTheStart", 0, true, 0}, {"ToTheMiddle", 3, true, 3},    {"ToWhereItStands", 5, false, 5},
    {"ToTheEnd", 7, true, 7},   {"BeyondTheEnd", 100, true, 7},
};

TEST_P(SitzungSprung, GoesAsFarAsTheHistoryAndSaysWhetherItMoved) {
    const TSprung& f = GetParam();
    S.Neu();
    Spiele(Schaefer);
    // Each position a take-back would reach.
    std::vector<std::vector<std::uint8_t>> stand(8);
    stand[7] = S.Zustand();
    for (std::size_t i = 7; i-- > 0;) {
        ASSERT_EQ(S.Zuruecknehmen().Folge, TRueckFolge::Erledigt);
        stand[i] = S.Zustand();
    }
    ASSERT_TRUE(S.GeheZu(5));
    Meldungen.clear();

    EXPECT_EQ(static_cast<bool>(S.GeheZu(f.Ziel)), f.Bewegt);
    EXPECT_EQ(S.Stehende(), f.Stehende);
    EXPECT_EQ(S.Zustand(), stand[f.Stehende]);
    EXPECT_EQ(S.Offen(), f.Stehende < 7) << "the mate closes the board only where it stands";
    EXPECT_EQ(Meldungen, f.Bewegt ? std::vector{TAenderung::Zurueck} : std::vector<TAenderung>{});
}

INSTANTIATE_TEST_SUITE_P(Faelle, SitzungSprung, ::testing::ValuesIn(Spruenge),
                         [](const auto& i) { return std::string(i.param.Name); });

TEST_F(SitzungRegeln, AJumpWithoutAHistoryDoesNothing) {
    S.Neu();
    Meldungen.clear();
    EXPECT_FALSE(S.GeheZu(0));
    EXPECT_FALSE(S.GeheZu(4));
    EXPECT_TRUE(Meldungen.empty());
}

} // namespace
