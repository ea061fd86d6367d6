/*
 * Checks the short algebraic notation written for single moves in small positions, each set up
 * from a list of pieces. Every row of the table runs through one test body: the position and the
 * move are built from text, the move is judged, and only then is its notation compared. The rows
 * cover castling, promotion, telling like pieces apart, and the signs for check and mate.
 */
#include "PgnHilfe.h"

#include <gtest/gtest.h>

namespace {

struct TSanFall {
    const char* Name;
    const char* Stellung;
    std::uint8_t Seite;
    const char* Zug;
    const char* San;
};

// Failures name the row instead of dumping its bytes.
void PrintTo(const TSanFall& Fall, std::ostream* os) {
    *os << Fall.Name;
}

class San : public testing::TestWithParam<TSanFall> {};

TEST_P(San, OfALegalMove) {
    const TSanFall& f = GetParam();
    const TPartieStand st{.Brett = BrettAus(f.Stellung).value(), .Zugfarbe = f.Seite};
    const TZug zug = ZugAus(f.Zug);
    // The expected text has a meaning only for an allowed move, so a row with a wrong position
    // stops here and shows its board.
    ASSERT_EQ(Beurteile(st, zug), TUrteil::Erlaubt) << st.Brett;
    EXPECT_EQ(SanText(st, zug), f.San) << st.Brett;
}

// The queen on a1 needs its full square: a3 shares its file and c1 its rank, and both reach b2.
// The knight on e2 also looks at c3 but is pinned by the rook on e8, so the other one needs no
// file.
const TSanFall Faelle[] = {
    // Castling
    {"KingSide", "Ke1 Rh1 ke8", Weiss, "e1g1", "O-O"},
    {"QueenSideBlack", "Ke1 ke8 ra8", Schwarz, "e8c8", "O-O-O"},
    {"CastlingGivesCheck", "Ke1 Rh1 kf8", Weiss, "e1g1", "O-O+"},
    // Promotion
    {"Promotion", "Kh1 Pb7 kh5", Weiss, "b7b8", "b8=Q"},
    {"PromotionTakingWithCheck", "Ke1 Pb7 nc8 ke6", Weiss, "b7c8", "bxc8=Q+"},
    {"BlackPromotionWithCheck", "Ke1 pa2 ke8", Schwarz, "a2a1", "a1=Q+"},
    // Disambiguation
    {"KnightsByFile", "Ke1 Nb1 Nf1 ke8", Weiss, "b1d2", "Nbd2"},
    {"KnightsOnOneFileByRank", "Ke1 Ng1 Ng5 ke8", Weiss, "g1f3", "N1f3"},
    {"RooksByFile", "Ra1 Rh1 Ke2 ke8", Weiss, "h1d1", "Rhd1"},
    {"RooksOnOneFileByRankTaking", "Ra1 Ra5 Kh1 kh8 na3", Weiss, "a5a3", "R5xa3"},
    {"ThreeQueensBySquare", "Qa1 Qa3 Qc1 Kf2 kh7", Weiss, "a1b2", "Qa1b2"},
    {"PinnedKnightNeedsNone", "Ke1 Ne2 Nb1 re8 kh8", Weiss, "b1c3", "Nc3"},
    // Captures, check and mate
    {"PawnTakes", "Ke1 Pe4 pd5 ke8", Weiss, "e4d5", "exd5"},
    {"Check", "Ke1 Ra1 kh8", Weiss, "a1a8", "Ra8+"},
    {"Mate", "Kg6 Ra1 kh8", Weiss, "a1a8", "Ra8#"},
    // The recording program knows no en passant and calls this mate; standard
    // chess takes the pawn with c5xb6.
    {"EnPassantEscapesMate", "Ka4 Pc5 kh8 pb7 pa6 nc6 rh3", Schwarz, "b7b5", "b5+"},
    {"SameWithoutThePawnIsMate", "Ka4 kh8 pb7 pa6 nc6 rh3", Schwarz, "b7b5", "b5#"},
};

INSTANTIATE_TEST_SUITE_P(Faelle, San, testing::ValuesIn(Faelle), Zeilenname<TSanFall>);

} // namespace
