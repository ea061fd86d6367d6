// The full rules of chess: the move generator counted against the published
// perft numbers, and a table per rule that the program's own rules lack.
#include "RegelnHilfe.h"

#include "VolleRegeln.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// ADD_FAILURE marks the running test as failed without leaving the function, which FAIL could not
// do here because the function returns a value. A malformed text therefore still hands the caller
// a usable position, the starting one.
TVollStellung Fen(std::string_view Text) {
    const auto st = StellungAusFen(Text);
    if (!st) {
        ADD_FAILURE() << "bad FEN: " << Text;
        return VollGrundstellung();
    }
    return *st;
}

// "e2e4", "b7b8n": squares, then the piece a pawn becomes.
TVollZug VZug(std::string_view Text) {
    const TKoord von = Feld(Text.substr(0, 2));
    const TKoord nach = Feld(Text.substr(2, 2));
    TVollZug z{{von.Spalte, von.Reihe, nach.Spalte, nach.Reihe}, Leer};
    // Without a fifth character Umwandlung stays Leer, and the rules under test decide what that
    // means for a pawn on the last rank.
    if (Text.size() == 5) {
        const std::string_view figuren = "rnbq";
        // The index of the letter is the piece code itself, so "n" gives 1. The order of "rnbq"
        // must follow the piece constants. A letter outside it gives npos, which the cast turns
        // into 255.
        z.Umwandlung = static_cast<std::uint8_t>(figuren.find(Text[4]));
    }
    return z;
}

// A game from a position: every move must be allowed; the draw bookkeeping
// grows by one entry per half-move.
struct TPartie {
    TVollStellung St;
    // One entry per position reached, the starting position included, so the vector is never empty
    // and its last entry belongs to St.
    std::vector<TRemisBuch> Buecher;

    explicit TPartie(std::string_view Text) : St(Fen(Text)) {
        Buecher.push_back(RemisBuchFuer(St, {}));
    }
    // Plays moves separated by single spaces; an empty text plays nothing. EXPECT_EQ does not stop
    // the run, so a move judged wrong is reported and then still played, and failures further on
    // may only be its consequences.
    TPartie& Spiele(std::string_view Zuege) {
        while (!Zuege.empty()) {
            const std::size_t leer = Zuege.find(' ');
            const TVollZug z = VZug(Zuege.substr(0, leer));
            EXPECT_EQ(Beurteile(St, z), TVollUrteil::Erlaubt) << Zuege.substr(0, leer);
            Ziehe(St, z);
            // The entry is worked out after Ziehe, from the new position and all earlier entries.
            // Computed before the move, it would describe the position being left.
            Buecher.push_back(RemisBuchFuer(St, Buecher));
            // At the last move find returns npos, and npos + 1 wraps to 0: substr would return the
            // whole remaining text again and the loop would never end. Hence the separate case for
            // it.
            Zuege = leer == std::string_view::npos ? "" : Zuege.substr(leer + 1);
        }
        return *this;
    }
    // The reference points into Buecher, so a further call of Spiele may invalidate it. Ask again
    // after each move instead of keeping it.
    [[nodiscard]] const TRemisBuch& Buch() const { return Buecher.back(); }
};

constexpr std::string_view StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
constexpr std::string_view Kiwipete =
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";

// ---- Perft: the published node counts (deeper ones run in bench/model) ----

struct TPerftZeile {
    std::string Name;
    std::string_view Fen;
    std::vector<std::uint64_t> Knoten; // depth 1, 2, ...
};

class PerftTest : public ::testing::TestWithParam<TPerftZeile> {};

// Each depth has its own expectation, and the loop goes on after a mismatch. The smallest depth
// that fails is the best place to start looking, since the deeper counts contain its error.
TEST_P(PerftTest, CountsThePublishedNodes) {
    const auto& z = GetParam();
    const TVollStellung st = Fen(z.Fen);
    for (std::size_t i = 0; i < z.Knoten.size(); ++i) {
        EXPECT_EQ(Perft(st, static_cast<int>(i + 1)), z.Knoten[i]) << "depth " << i + 1;
    }
}

// Each position strains different rules. In Position3 the rook on h5 and the king on a5 share a
// rank with the b-pawn, so taking c7-c5 en passant would open it. In Position4 White starts in
// check from the bishop on b6, which leaves only 6 moves at depth 1. In Position5 the pawn on d7
// can take on c8, which counts as four moves, one per piece.
INSTANTIATE_TEST_SUITE_P(
    Table, PerftTest,
    ::testing::Values(
        TPerftZeile{"Start", StartFen, {20, 400, 8902, 197281}},
        TPerftZeile{"Kiwipete", Kiwipete, {48, 2039, 97862}},
        TPerftZeile{
            "Position3", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", {14, 191, 2812, 43238}},
        TPerftZeile{"Position4",
                    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
                    {6, 264, 9467, 422333}},
        TPerftZeile{"Position5",
                    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
                    {44, 1486, 62379}},
        TPerftZeile{"Position6",
                    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
                    {46, 2079, 89890}}),
    ZeilenName<TPerftZeile>);

// ---- One rule per table: the moves before, the move judged, and after ----

struct TRegelZeile {
    std::string Name;
    // The side to move here must be the one that makes the first move of Vorher, or of Zug when
    // Vorher is empty.
    std::string_view Fen;
    std::string_view Vorher; // moves played first
    std::string_view Zug;
    // Separates a move against the rules (Regelwidrig) from one that only fails because it leaves
    // the mover's own king attacked (SelbstSchach).
    TVollUrteil Urteil;
    std::string Danach = {}; // the board afterwards ("Ke1 ..."), when allowed
    bool Schach = false;     // the side then to move is in check
};

class RegelTest : public ::testing::TestWithParam<TRegelZeile> {};

// Checks the judge and the generator against each other before the move is played, then the board
// and the check that result. The verdict is an ASSERT because nothing after it means anything once
// it is wrong.
TEST_P(RegelTest, JudgesAndPlays) {
    const auto& z = GetParam();
    TPartie p(z.Fen);
    p.Spiele(z.Vorher);
    const TVollZug zug = VZug(z.Zug);
    ASSERT_EQ(Beurteile(p.St, zug), z.Urteil);
    const std::vector<TVollZug> legal = LegaleZuege(p.St);
    // LegaleZuege names the piece in every promotion, while "b7b8" leaves it Leer. For the search
    // in the list such a move is completed to a queen. The mover must be a pawn, as a king or rook
    // reaching the last rank becomes nothing.
    TVollZug normal = zug;
    if (normal.Umwandlung == Leer && p.St.Brett[zug.Zug.Von()].Figur == Bauer &&
        (zug.Zug.NachReihe == 8 || zug.Zug.NachReihe == 1)) {
        normal.Umwandlung = Dame;
    }
    // The expected count is 1 for an allowed move and 0 for a refused one, so a move listed twice
    // fails as well.
    EXPECT_EQ(std::count(legal.begin(), legal.end(), normal), z.Urteil == TVollUrteil::Erlaubt);
    if (z.Urteil != TVollUrteil::Erlaubt) {
        return;
    }
    Ziehe(p.St, zug);
    // Only the squares are compared here; the castling and en passant rights show in the rows that
    // play on through Vorher.
    EXPECT_EQ(p.St.Brett, Stellung(z.Danach)) << BrettText(p.St.Brett);
    // Ziehe has passed the turn, so this asks about the opponent of the side that just moved.
    EXPECT_EQ(ImSchach(p.St), z.Schach);
}

using U = TVollUrteil;

// A capture en passant takes two pawns off one rank at once. After c7c5 the rank reads Ka5, Pb5,
// pc5, rh5; b5c6 removes both pawns and leaves the king facing the rook, hence SelbstSchach. The
// last row is the mirror case, where the same effect gives check to the other king. In
// NotAfterTwoSingleSteps the black pawn also stands on d5, but no double step brought it there.
INSTANTIATE_TEST_SUITE_P(
    EnPassant, RegelTest,
    ::testing::Values(TRegelZeile{"RightAfterTheDoubleStep", "4k3/3p4/8/4P3/8/8/8/4K3 b - - 0 1",
                                  "d7d5", "e5d6", U::Erlaubt, "Pd6 Ke1 ke8"},
                      TRegelZeile{"NotAMoveLater", "4k3/3p4/8/4P3/8/8/8/4K3 b - - 0 1",
                                  "d7d5 e1e2 e8e7", "e5d6", U::Regelwidrig},
                      TRegelZeile{"NotAfterTwoSingleSteps", "4k3/3p4/8/4P3/8/8/8/4K3 b - - 0 1",
                                  "d7d6 e1e2 d6d5", "e5d6", U::Regelwidrig},
                      TRegelZeile{"FromTheOtherSide", "4k3/3p4/8/2P1P3/8/8/8/4K3 b - - 0 1", "d7d5",
                                  "c5d6", U::Erlaubt, "Pd6 Pe5 Ke1 ke8"},
                      TRegelZeile{"BlackTakes", "4k3/8/8/8/3p4/8/2P5/4K3 w - - 0 1", "c2c4", "d4c3",
                                  U::Erlaubt, "pc3 Ke1 ke8"},
                      TRegelZeile{"OpensALineOnItsOwnKing", "4k3/2p5/8/KP5r/8/8/8/8 b - - 0 1",
                                  "c7c5", "b5c6", U::SelbstSchach},
                      TRegelZeile{"OpensALineOnTheOtherKing", "8/3p4/8/R3P2k/8/8/8/4K3 b - - 0 1",
                                  "d7d5", "e5d6", U::Erlaubt, "Ra5 Pd6 kh5 Ke1", true}),
    ZeilenName<TRegelZeile>);

// The black king on c6 tells the pieces apart. A knight on b8 attacks it, a queen on b8 does not.
// After b7xa8 the diagonal a8-b7-c6 is open, so queen and bishop give check there while rook and
// knight do not.
INSTANTIATE_TEST_SUITE_P(
    Promotion, RegelTest,
    ::testing::Values(TRegelZeile{"Queen", "r7/1P6/2k5/8/8/8/8/7K w - - 0 1", "", "b7b8q",
                                  U::Erlaubt, "ra8 Qb8 kc6 Kh1"},
                      TRegelZeile{"NothingSaidIsAQueen", "r7/1P6/2k5/8/8/8/8/7K w - - 0 1", "",
                                  "b7b8", U::Erlaubt, "ra8 Qb8 kc6 Kh1"},
                      TRegelZeile{"Rook", "r7/1P6/2k5/8/8/8/8/7K w - - 0 1", "", "b7b8r",
                                  U::Erlaubt, "ra8 Rb8 kc6 Kh1"},
                      TRegelZeile{"Bishop", "r7/1P6/2k5/8/8/8/8/7K w - - 0 1", "", "b7b8b",
                                  U::Erlaubt, "ra8 Bb8 kc6 Kh1"},
                      TRegelZeile{"KnightGivesCheck", "r7/1P6/2k5/8/8/8/8/7K w - - 0 1", "",
                                  "b7b8n", U::Erlaubt, "ra8 Nb8 kc6 Kh1", true},
                      TRegelZeile{"QueenTakesWithCheck", "r7/1P6/2k5/8/8/8/8/7K w - - 0 1", "",
                                  "b7a8q", U::Erlaubt, "Qa8 kc6 Kh1", true},
                      TRegelZeile{"RookTakes", "r7/1P6/2k5/8/8/8/8/7K w - - 0 1", "", "b7a8r",
                                  U::Erlaubt, "Ra8 kc6 Kh1"},
                      TRegelZeile{"BishopTakesWithCheck", "r7/1P6/2k5/8/8/8/8/7K w - - 0 1", "",
                                  "b7a8b", U::Erlaubt, "Ba8 kc6 Kh1", true},
                      TRegelZeile{"KnightTakes", "r7/1P6/2k5/8/8/8/8/7K w - - 0 1", "", "b7a8n",
                                  U::Erlaubt, "Na8 kc6 Kh1"},
                      TRegelZeile{"BlackRookGivesCheck", "k7/8/8/8/8/8/6p1/K7 b - - 0 1", "",
                                  "g2g1r", U::Erlaubt, "ka8 rg1 Ka1", true}),
    ZeilenName<TRegelZeile>);

// Kings and rooks alone, with all four rights, so each row can remove exactly the condition it is
// about.
constexpr std::string_view Rochaden = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";

// The square the king crosses and the one it lands on give different verdicts: a rook on f8 covers
// f1 and makes e1g1 Regelwidrig, a rook on g8 covers g1 and makes it SelbstSchach. On the queen
// side b1 may be attacked, since only the rook passes it, but it must be empty. A right written in
// the FEN is not enough: without a rook on h1 the move is refused.
INSTANTIATE_TEST_SUITE_P(
    Castling, RegelTest,
    ::testing::Values(
        TRegelZeile{"KingSide", Rochaden, "", "e1g1", U::Erlaubt, "ra8 ke8 rh8 Ra1 Rf1 Kg1"},
        TRegelZeile{"QueenSide", Rochaden, "", "e1c1", U::Erlaubt, "ra8 ke8 rh8 Kc1 Rd1 Rh1"},
        TRegelZeile{"BlackQueenSide", Rochaden, "e1f1", "e8c8", U::Erlaubt,
                    "kc8 rd8 rh8 Ra1 Kf1 Rh1"},
        TRegelZeile{"NotAfterTheKingMovedAndCameBack", Rochaden, "e1f1 e8f8 f1e1 f8e8", "e1g1",
                    U::Regelwidrig},
        TRegelZeile{"NotWithARookThatMoved", Rochaden, "h1h2 e8f8 h2h1 f8e8", "e1g1",
                    U::Regelwidrig},
        TRegelZeile{"OtherRookStillMay", Rochaden, "h1h2 e8f8 h2h1 f8e8", "e1c1", U::Erlaubt,
                    "ra8 ke8 rh8 Kc1 Rd1 Rh1"},
        TRegelZeile{"NotWhenTheRookWasTaken", "4k3/8/8/8/8/6n1/8/R3K2R b KQ - 0 1", "g3h1", "e1g1",
                    U::Regelwidrig},
        TRegelZeile{"NotWithoutTheRookOnItsSquare", "4k3/8/8/8/8/8/8/R3K3 w KQ - 0 1", "", "e1g1",
                    U::Regelwidrig},
        TRegelZeile{"NotOutOfCheck", "4r1k1/8/8/8/8/8/8/R3K2R w KQ - 0 1", "", "e1g1",
                    U::Regelwidrig},
        TRegelZeile{"NotThroughCheck", "5rk1/8/8/8/8/8/8/R3K2R w KQ - 0 1", "", "e1g1",
                    U::Regelwidrig},
        TRegelZeile{"NotIntoCheck", "6rk/8/8/8/8/8/8/R3K2R w KQ - 0 1", "", "e1g1",
                    U::SelbstSchach},
        TRegelZeile{"RookPassingAnAttackedSquareMay", "1r4k1/8/8/8/8/8/8/R3K2R w KQ - 0 1", "",
                    "e1c1", U::Erlaubt, "rb8 kg8 Kc1 Rd1 Rh1"},
        TRegelZeile{"NotOverAPiece", "4k3/8/8/8/8/8/8/RN2K2R w KQ - 0 1", "", "e1c1",
                    U::Regelwidrig}),
    ZeilenName<TRegelZeile>);

// ---- Draws, each at its exact threshold ----

constexpr std::string_view Springertanz = "g1f3 g8f6 f3g1 f6g8";

// The starting position counts as its own first occurrence, so each knight dance adds one: 2, 3, 4
// and 5 after four dances. Three occurrences only allow a claim, while five end the game.
// DreifachNeu holds at the third occurrence and no longer at the fourth.
TEST(Remis, ThreefoldAtTheThirdOccurrenceFivefoldAtTheFifth) {
    TPartie p(StartFen);
    p.Spiele(Springertanz);
    EXPECT_EQ(p.Buch().Vorkommen, 2);
    EXPECT_EQ(RemisAnspruch(p.Buch()), TRemisGrund::Keiner);
    p.Spiele(Springertanz);
    EXPECT_EQ(p.Buch().Vorkommen, 3);
    EXPECT_TRUE(DreifachNeu(p.Buch()));
    EXPECT_EQ(RemisAnspruch(p.Buch()), TRemisGrund::Dreifach);
    EXPECT_EQ(RemisEnde(p.Buch(), p.St.Brett), TRemisGrund::Keiner);
    p.Spiele("g1f3");
    EXPECT_EQ(p.Buch().Vorkommen, 3) << "the position after Nf3 stands for the third time";
    p.Spiele("g8f6 f3g1 f6g8");
    EXPECT_EQ(p.Buch().Vorkommen, 4);
    EXPECT_FALSE(DreifachNeu(p.Buch()));
    EXPECT_EQ(RemisEnde(p.Buch(), p.St.Brett), TRemisGrund::Keiner);
    p.Spiele(Springertanz);
    EXPECT_EQ(p.Buch().Vorkommen, 5);
    EXPECT_EQ(RemisEnde(p.Buch(), p.St.Brett), TRemisGrund::Fuenffach);
}

// After the first round the board is the same but the kings have moved, so this is a new position
// with count 1. The second round repeats it without any rights and reaches 2.
TEST(Remis, LostCastlingRightsMakeAnotherPosition) {
    TPartie p(Rochaden);
    p.Spiele("e1f1 e8f8 f1e1 f8e8");
    EXPECT_EQ(p.St.Brett, Fen(Rochaden).Brett);
    EXPECT_EQ(p.Buch().Vorkommen, 1);
    p.Spiele("e1f1 e8f8 f1e1 f8e8");
    EXPECT_EQ(p.Buch().Vorkommen, 2);
}

// In each game the board after e2e4 returns four half-moves later with Black to move. If d4xe3 was
// possible the first time, the two positions differ and the count stays 1; otherwise they are the
// same and it is 2.
TEST(Remis, EnPassantCountsOnlyWhereItCanBeTaken) {
    TPartie moeglich("4k3/8/8/8/3p4/8/4P3/4K3 w - - 0 1");
    moeglich.Spiele("e2e4 e8d8 e1d1 d8e8 d1e1");
    EXPECT_EQ(moeglich.Buch().Vorkommen, 1);
    TPartie unmoeglich("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");
    unmoeglich.Spiele("e2e4 e8d8 e1d1 d8e8 d1e1");
    EXPECT_EQ(unmoeglich.Buch().Vorkommen, 2);
    // Pinned: the pawn on d4 may not take, so the right is no part of the position.
    TPartie gefesselt("8/8/8/8/k2p3R/8/4P3/4K3 w - - 0 1");
    // After e2e4 the fourth rank reads ka4, pd4, Pe4, Rh4. Taking en passant would clear both
    // pawns from it and expose the black king to the rook.
    gefesselt.Spiele("e2e4 a4a5 e1d1 a5a4 d1e1");
    EXPECT_EQ(gefesselt.Buch().Vorkommen, 2);
}

// The clock before the move comes from the fifth field of the FEN; Halbzuege is the value expected
// after Zug. Anspruch is what may be claimed, Ende what ends the game by itself, and Neu whether
// this very move made the claim possible.
struct TZaehlerZeile {
    std::string Name;
    std::string_view Fen;
    std::string_view Zug;
    std::uint16_t Halbzuege;
    TRemisGrund Anspruch;
    TRemisGrund Ende;
    bool Neu;
};

class FuenfzigTest : public ::testing::TestWithParam<TZaehlerZeile> {};

TEST_P(FuenfzigTest, CountsHalfMovesWithoutCaptureOrPawnMove) {
    const auto& z = GetParam();
    TPartie p(z.Fen);
    p.Spiele(z.Zug);
    EXPECT_EQ(p.Buch().Halbzuege, z.Halbzuege);
    EXPECT_EQ(RemisAnspruch(p.Buch()), z.Anspruch);
    EXPECT_EQ(RemisEnde(p.Buch(), p.St.Brett), z.Ende);
    EXPECT_EQ(FuenfzigNeu(p.Buch()), z.Neu);
}

using G = TRemisGrund;
// 100 half-moves are fifty moves by each side, and 150 are seventy-five. The claim stays open
// above 100, but Neu is true at 100 alone. At 150 both answers apply at once, the claim and the
// end. The rook on a1 stays on the board in every row, so no dead position interferes with Ende.
INSTANTIATE_TEST_SUITE_P(
    Table, FuenfzigTest,
    ::testing::Values(TZaehlerZeile{"NinetyNine", "4k3/8/8/8/8/8/4P3/R3K3 w - - 98 80", "a1a2", 99,
                                    G::Keiner, G::Keiner, false},
                      TZaehlerZeile{"Hundred", "4k3/8/8/8/8/8/4P3/R3K3 w - - 99 80", "a1a2", 100,
                                    G::FuenfzigZuege, G::Keiner, true},
                      TZaehlerZeile{"HundredAndOneStillClaimable",
                                    "4k3/8/8/8/8/8/4P3/R3K3 w - - 100 80", "a1a2", 101,
                                    G::FuenfzigZuege, G::Keiner, false},
                      TZaehlerZeile{"PawnMoveResets", "4k3/8/8/8/8/8/4P3/R3K3 w - - 99 80", "e2e3",
                                    0, G::Keiner, G::Keiner, false},
                      TZaehlerZeile{"CaptureResets", "4k3/8/8/8/8/8/4p3/R3K3 w - - 99 80", "e1e2",
                                    0, G::Keiner, G::Keiner, false},
                      TZaehlerZeile{"HundredFortyNine", "4k3/8/8/8/8/8/4P3/R3K3 w - - 148 80",
                                    "a1a2", 149, G::FuenfzigZuege, G::Keiner, false},
                      TZaehlerZeile{"HundredFifty", "4k3/8/8/8/8/8/4P3/R3K3 w - - 149 80", "a1a2",
                                    150, G::FuenfzigZuege, G::FuenfundsiebzigZuege, false}),
    ZeilenName<TZaehlerZeile>);

struct TToteZeile {
    std::string Name;
    std::string_view Stellung;
    bool Tot;
};

class ToteStellungTest : public ::testing::TestWithParam<TToteZeile> {};

TEST_P(ToteStellungTest, NoMateIsPossible) {
    EXPECT_EQ(IstToteStellung(Stellung(GetParam().Stellung)), GetParam().Tot);
}

// A position is dead only if no series of legal moves leads to mate, even with both sides helping.
// That is why a knight on each side is not dead, although neither side can force mate. Bishops on
// c1 and f8 both stand on dark squares, whereas c8 is light.
INSTANTIATE_TEST_SUITE_P(
    Table, ToteStellungTest,
    ::testing::Values(TToteZeile{"KingAgainstKing", "Ke1 ke8", true},
                      TToteZeile{"Bishop", "Ke1 Bc1 ke8", true},
                      TToteZeile{"Knight", "Ke1 ke8 nb8", true},
                      TToteZeile{"BishopsOnOneColour", "Ke1 Bc1 ke8 bf8", true},
                      TToteZeile{"BishopsOnBothColours", "Ke1 Bc1 ke8 bc8", false},
                      TToteZeile{"TwoKnights", "Ke1 Nb1 ke8 nb8", false},
                      TToteZeile{"KnightAndBishop", "Ke1 Nb1 Bc1 ke8", false},
                      TToteZeile{"Pawn", "Ke1 Pa2 ke8", false},
                      TToteZeile{"Rook", "Ke1 Ra1 ke8", false}),
    ZeilenName<TToteZeile>);

// The king takes the last rook, and the two bare kings end the game without a claim.
TEST(Remis, DeadPositionEndsTheGame) {
    TPartie p("4k3/8/8/8/8/8/3r4/4K3 w - - 0 1");
    p.Spiele("e1d2");
    EXPECT_EQ(RemisEnde(p.Buch(), p.St.Brett), TRemisGrund::ToteStellung);
}

TEST(VolleRegeln, StalemateKnowsEnPassant) {
    // The white king has no square and the e-pawn is blocked: only the
    // capture of the pawn that has just moved two squares is left.
    TPartie p("k5r1/5p2/4p3/4P3/8/8/r7/7K b - - 0 1");
    p.Spiele("f7f5");
    EXPECT_FALSE(ImSchach(p.St));
    // Comparing the whole list proves that the capture is found and that nothing else is.
    EXPECT_EQ(LegaleZuege(p.St), (std::vector<TVollZug>{VZug("e5f6")}));
    // The same board without the right to take en passant has no legal move, and as the king is
    // not in check, that is stalemate.
    EXPECT_FALSE(HatLegalenZug(Fen("k5r1/8/4p3/4Pp2/8/8/r7/7K w - - 0 2")));
}

// VZug can only spell the four allowed pieces, so the codes are set directly. Leer is not in the
// list because it stands for a queen.
TEST(VolleRegeln, PromotionOnlyToQueenRookBishopOrKnight) {
    const TVollStellung st = Fen("r7/1P6/2k5/8/8/8/8/7K w - - 0 1");
    for (const std::uint8_t figur : {std::uint8_t{Koenig}, std::uint8_t{Bauer}, std::uint8_t{7}}) {
        EXPECT_EQ(Beurteile(st, TVollZug{VZug("b7b8").Zug, figur}), TVollUrteil::Regelwidrig);
    }
}

// Each text breaks one thing: nothing at all, missing fields, seven ranks, nine files, an unknown
// side, an unknown right, an en passant square that is on neither the third nor the sixth rank, a
// counter that is no number, and an unknown piece letter.
TEST(VolleRegeln, FenRefusesMalformedText) {
    for (const std::string_view text :
         {"", "8/8/8/8/8/8/8/8 w -", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP w KQkq - 0 1",
          "9/8/8/8/8/8/8/8 w - - 0 1", "8/8/8/8/8/8/8/8 x - - 0 1", "8/8/8/8/8/8/8/8 w X - 0 1",
          "8/8/8/8/8/8/8/8 w - e4 0 1", "8/8/8/8/8/8/8/8 w - - z 1",
          "8/8/8/8/8/8/8/7X w - - 0 1"}) {
        EXPECT_FALSE(StellungAusFen(text)) << text;
    }
    EXPECT_EQ(Fen(StartFen), VollGrundstellung());
}

} // namespace
