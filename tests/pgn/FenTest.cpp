/*
 * Plays short games given as coordinate moves, turns the resulting state into FEN text and
 * compares it with a literal string. StandNach supplies the state for the table of cases and for
 * the two single tests. Those two then change the state by hand, so that the board or the move
 * number no longer agrees with the move record, and expect the half-move clock to fall to 0.
 */
#include "Fen.h"
#include "PgnHilfe.h"
#include "SpielstandUebertragen.h"

#include <gtest/gtest.h>

namespace {

TSpielstand StandNach(const std::string& Zuege) {
    TSpielstand s{};
    InsSpiel(Partie(Zuege), s);
    return s;
}

struct TFenFall {
    const char* Name;
    const char* Zuege;
    const char* Fen;
    friend void PrintTo(const TFenFall& f, std::ostream* os) { *os << f.Name; }
};

class Fen : public testing::TestWithParam<TFenFall> {};

TEST_P(Fen, OfAGamePlayedFromTheStart) {
    EXPECT_EQ(FenText(StandNach(GetParam().Zuege)), GetParam().Fen);
}

const TFenFall Faelle[] = {
    {"StartingPosition", "", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
    // The double step gives no en-passant square: the program has no such capture.
    {"AfterADoubleStep", "e2e4", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1"},
    {"AfterCastling", "e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 e1g1",
     "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQ1RK1 b kq - 5 4"},
    {"CaptureResetsTheClock", "e2e4 d7d5 e4d5 d8d5 b1c3",
     "rnb1kbnr/ppp1pppp/8/3q4/8/2N5/PPPP1PPP/R1BQKBNR b KQkq - 1 3"},
    {"KingsBackHomeCastleNoMore", "e2e4 e7e5 e1e2 e8e7 e2e1 e7e8",
     "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w - - 4 4"},
    {"RookGoneFromItsCorner", "h2h4 a7a5 h1h3 a8a6",
     "1nbqkbnr/1ppppppp/r7/p7/7P/7R/PPPPPPP1/RNBQKBN1 w Qk - 2 3"},
};

INSTANTIATE_TEST_SUITE_P(Faelle, Fen, testing::ValuesIn(Faelle), Zeilenname<TFenFall>);

TEST(Fen, ClockIsZeroWhenTheRecordDoesNotLeadToTheBoard) {
    TSpielstand s = StandNach("g1f3 g8f6 f3g1 f6g8");
    EXPECT_EQ(FenText(s), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 4 3");
    // Clears a2, so the second rank reads 1PPPPPPP. The recorded knight moves cannot lead to that
    // board, and the clock drops from 4 to 0.
    s.Brett(0, 2) = {Leer, Keine};
    EXPECT_EQ(FenText(s), "rnbqkbnr/pppppppp/8/8/8/8/1PPPPPPP/RNBQKBNR w KQkq - 0 3");
}

TEST(Fen, ClockIsZeroBeyondTheRecord) {
    TSpielstand s = StandNach("g1f3 g8f6 f3g1 f6g8");
    // The record holds 279 full moves, so move 300 lies outside it.
    s.Zugnummer = 300;
    EXPECT_EQ(FenText(s), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 300");
}

} // namespace
