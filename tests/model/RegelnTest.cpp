/*
 * Checks the movement rules and the answers for check and mate against tables of small positions.
 * A row holds a position as text, the question and the expected answer; Stellung turns the text
 * into a board, and one test body per kind of table puts the question to the rules. Extra squares
 * with raw bytes are laid over the text for contents that no piece letter can express. The answers
 * are meant to come from the board passed in, while the global game Spiel is only reset beforehand
 * and, for check and mate, compared afterwards.
 */
#include "RegelnHilfe.h"

#include "Regeln.h"

#include <gtest/gtest.h>

namespace {

// ---------------------------------------------------------------------------
// The movement rules, asked as the check tests ask them (no castling).

struct ZugFall {
    // Becomes part of the test's name through ZeilenName, so GoogleTest needs it to be unique
    // within its table and made of letters, digits or underscores.
    const char* Name;
    // Capital letters are White's pieces and small ones Black's: "Ra1 ke8" is a white rook on a1
    // and a black king on e8.
    const char* Brett;
    const char* Von;
    const char* Nach;
    bool Erlaubt;
    // Kind and colour as raw values, set after the text has been read, so they overwrite what the
    // text put on that square. Most rows leave it out.
    std::vector<std::pair<std::string_view, TFeld>> Roh = {};
};

// GoogleTest finds this by the type's namespace, so it has to stay beside ZugFall; without it a
// failing row would be shown as raw bytes.
void PrintTo(const ZugFall& f, std::ostream* os) {
    *os << f.Name;
}

class ZugGueltigTest : public ::testing::TestWithParam<ZugFall>, protected RegelnFixture {};

TEST_P(ZugGueltigTest, JudgesTheMove) {
    const ZugFall& f = GetParam();
    const TBrett b = Stellung(f.Brett, f.Roh);
    // The last argument, true, asks for the plain movement only. A mistyped square makes Feld
    // throw, so a wrong row fails instead of passing as a forbidden move.
    EXPECT_EQ(ZugGueltig(Feld(f.Von), Feld(f.Nach), b, true), f.Erlaubt)
        << f.Von << "-" << f.Nach << b;
}

// Rules that hold before the kind of piece matters. A kind of 9 or an empty kind with a colour
// must be refused, not looked up. Taking a king has to be allowed, because a king is in check
// exactly when an enemy piece may move onto its square.
const ZugFall GrundregelnFaelle[] = {
    {"OntoItself", "Ra1 ke8", "a1", "a1", false},
    {"FromEmptyOntoEmpty", "Ke1", "e4", "e5", false},
    {"FromEmptyOntoPiece", "pe5", "e4", "e5", false},
    {"OntoOwnPiece", "Ra1 Pa4", "a1", "a4", false},
    {"KindOutsideTheCodes", "", "a1", "a4", false, {{"a1", {9, Weiss}}}},
    {"EmptyKindWithColour", "", "a1", "a4", false, {{"a1", {Leer, Weiss}}}},
    {"CapturesAKing", "Ra1 ka8", "a1", "a8", true},
};
INSTANTIATE_TEST_SUITE_P(Grundregeln, ZugGueltigTest, ::testing::ValuesIn(GrundregelnFaelle),
                         ZeilenName<ZugFall>);

// The squares between start and target must be free, but the target itself may hold an enemy.
// Whether a square is free is read from its colour: a rook without colour on a2 lets a1-a4 pass,
// while an empty kind coloured black on a2 blocks it.
const ZugFall TurmFaelle[] = {
    {"RookUpTheFile", "Ra1", "a1", "a4", true},
    {"RookTakesAtEnd", "Ra1 pa4", "a1", "a4", true},
    {"RookBlockedOnA2", "Ra1 Pa2", "a1", "a3", false},
    {"RookBlockedByEnemyOnA2", "Ra1 pa2", "a1", "a4", false},
    {"RookAlongTheRank", "Ra1", "a1", "h1", true},
    {"RookBlockedOnTheRankLeftwards", "Rh8 Pc8", "h8", "a8", false},
    {"RookDownTheFile", "Rd4", "d4", "d1", true},
    {"RookNeverDiagonal", "Ra1", "a1", "b2", false},
    {"PathFreeByColourNotKind", "Ra1", "a1", "a4", true, {{"a2", {Turm, Keine}}}},
    {"PathBlockedByColourAlone", "Ra1", "a1", "a4", false, {{"a2", {Leer, Schwarz}}}},
};
INSTANTIATE_TEST_SUITE_P(Turm, ZugGueltigTest, ::testing::ValuesIn(TurmFaelle),
                         ZeilenName<ZugFall>);

// One file and two ranks, or the reverse: b1-c3 is (1, 2) and b1-d2 is (2, 1), while b1-d3 is (2,
// 2) and fails. The pawns on a2, b2 and c2 show that pieces in between do not matter.
const ZugFall SpringerFaelle[] = {
    {"KnightJumpsToC3", "Nb1 Pa2 Pb2 Pc2", "b1", "c3", true},
    {"KnightJumpsToA3", "Nb1 Pa2 Pb2 Pc2", "b1", "a3", true},
    {"KnightSideways", "Nb1", "b1", "d2", true},
    {"KnightNotStraight", "Nb1", "b1", "b3", false},
    {"KnightNotDiagonal", "Nb1", "b1", "d3", false},
    {"KnightBackwards", "ng5", "g5", "h3", true},
};
INSTANTIATE_TEST_SUITE_P(Springer, ZugGueltigTest, ::testing::ValuesIn(SpringerFaelle),
                         ZeilenName<ZugFall>);

// From c1 to h6 the way leads over d2, e3, f4 and g5. A pawn on f4 therefore stops the move to h6
// but can be taken itself. c1-d3 is one file and two ranks, so it is no diagonal.
const ZugFall LaeuferFaelle[] = {
    {"BishopLongDiagonal", "Bc1", "c1", "h6", true},
    {"BishopBlockedOnF4", "Bc1 pf4", "c1", "h6", false},
    {"BishopTakesOnF4", "Bc1 pf4", "c1", "f4", true},
    {"BishopOtherWay", "Bc1", "c1", "a3", true},
    {"BishopDownwards", "bh8", "h8", "a1", true},
    {"BishopNeverAlongAFile", "Bc1", "c1", "c4", false},
    {"BishopNotOffDiagonal", "Bc1", "c1", "d3", false},
};
INSTANTIATE_TEST_SUITE_P(Laeufer, ZugGueltigTest, ::testing::ValuesIn(LaeuferFaelle),
                         ZeilenName<ZugFall>);

// The king may take on d2 although the pawn on c3 guards that square: these rules judge the
// movement alone, and whether the own king ends up attacked is left to the mate test. For the same
// reason e1-g1 fails here even with the rook on h1.
const ZugFall DameKoenigFaelle[] = {
    {"QueenNoKnightMove", "Qd1", "d1", "e3", false},
    {"QueenUpTheFile", "Qd1", "d1", "d8", true},
    {"QueenDiagonal", "Qd1", "d1", "h5", true},
    {"QueenBlockedDiagonal", "Qd1 Pe2", "d1", "h5", false},
    {"QueenOtherDiagonal", "Qd1", "d1", "a4", true},
    {"KingTakesProtectedPiece", "Ke1 pd2 pc3", "e1", "d2", true},
    {"KingOneStepOnly", "Ke1", "e1", "e3", false},
    {"KingTwoFilesIsNoPlainMove", "Ke1 Rh1", "e1", "g1", false},
};
INSTANTIATE_TEST_SUITE_P(DameKoenig, ZugGueltigTest, ::testing::ValuesIn(DameKoenigFaelle),
                         ZeilenName<ZugFall>);

// Pawns move by colour, and White alone goes up the board: a pawn of colour 9 goes down like a
// black one and may take White's pieces. As a target, colour 9 does not stop a straight step,
// whereas the black pawn on e5 stops e4-e5. En passant is not part of these rules, so e5-d6 fails
// with d6 empty.
const ZugFall BauerFaelle[] = {
    {"WhitePawnOneStep", "Pe2", "e2", "e3", true},
    {"WhitePawnDoubleStep", "Pe2", "e2", "e4", true},
    {"DoubleStepOverPiece", "Pe2 Ne3", "e2", "e4", false},
    {"DoubleStepOntoPiece", "Pe2 pe4", "e2", "e4", false},
    {"DoubleStepOnlyFromHome", "Pe3", "e3", "e5", false},
    {"DoubleStepOverColourlessKind", "Pe2", "e2", "e4", true, {{"e3", {Turm, Keine}}}},
    {"WhitePawnNeverBack", "Pe2", "e2", "e1", false},
    {"WhitePawnTakesLeft", "Pe4 pd5", "e4", "d5", true},
    {"WhitePawnTakesRight", "Pe4 pf5", "e4", "f5", true},
    {"NoDiagonalOntoFree", "Pe4", "e4", "d5", false},
    {"NoStraightCapture", "Pe4 pe5", "e4", "e5", false},
    {"NoBackwardCapture", "Pe4 pf3", "e4", "f3", false},
    {"NoSidewaysCapture", "Pe4 pf4", "e4", "f4", false},
    {"BlackPawnOneStep", "pd7", "d7", "d6", true},
    {"BlackPawnDoubleStep", "pd7", "d7", "d5", true},
    {"BlackDoubleStepOverPiece", "pd7 Pd6", "d7", "d5", false},
    {"BlackPawnTakesTowardsRankOne", "pd7 Pe6", "d7", "e6", true},
    {"BlackPawnNeverUp", "pd7", "d7", "d8", false},
    {"NoEnPassant", "pd5 Pe5", "e5", "d6", false},
    {"OddColourMovesAsBlack", "", "e7", "e5", true, {{"e7", {Bauer, 9}}}},
    {"OddColourTakesWhite", "Pe4", "d5", "e4", true, {{"d5", {Bauer, 9}}}},
    {"OddColourIsNoCaptureTarget", "Pe2", "e2", "e3", true, {{"e3", {Turm, 9}}}},
};
INSTANTIATE_TEST_SUITE_P(Bauer, ZugGueltigTest, ::testing::ValuesIn(BauerFaelle),
                         ZeilenName<ZugFall>);

// ---------------------------------------------------------------------------
// Check and checkmate. Each row gives the attack answer and the mate answer
// for the same side, so every mate sits beside its near miss.

struct LageFall {
    // Serves as the test's name, under the same conditions as in ZugFall.
    const char* Name;
    const char* Brett;
    // The side whose king is asked about; the attackers are the other side.
    std::uint8_t Seite;
    bool Bedroht;
    // True when no move of the side leaves its king unattacked, whether or not it is in check now.
    // Stalemate therefore has Bedroht false and Matt true.
    bool Matt;
    std::vector<std::pair<std::string_view, TFeld>> Roh = {};
};

void PrintTo(const LageFall& f, std::ostream* os) {
    *os << f.Name;
}

class LageTest : public ::testing::TestWithParam<LageFall>, protected RegelnFixture {};

TEST_P(LageTest, AttackAndMate) {
    const LageFall& f = GetParam();
    const TBrett b = Stellung(f.Brett, f.Roh);
    // Searching for mate means trying moves out. The copy shows that none of these trials reaches
    // the board of the running game.
    const TSpielstand vorher = Spiel;
    EXPECT_EQ(KoenigBedroht(f.Seite, b), f.Bedroht) << b;
    EXPECT_EQ(IstMatt(f.Seite, b), f.Matt) << b;
    EXPECT_EQ(Spiel.Brett, vorher.Brett);
}

// With several kings of one side, the last one in scan order counts, files a to h and ranks 1 to 8
// within each file. With kings on a1 and h1, the rook on a8 attacks only the ignored one, so the
// answer is no. Without a king there is no check, and a side without pieces has no move, so its
// mate answer is yes.
const LageFall AngriffeFaelle[] = {
    {"RookAlongRankOne", "Ke1 ra1 kh8", Weiss, true, false},
    {"RookBlockedByOwnPiece", "Ke1 ra1 Bc1 kh8", Weiss, false, false},
    {"RookBlockedByEnemyPiece", "Ke1 ra1 nc1 kh8", Weiss, false, false},
    {"RookWithoutColourIsNoAttacker", "Ke1 kh8", Weiss, false, false, {{"a1", {Turm, Keine}}}},
    {"BlackPawnFromD5", "Ke4 pd5 kh8", Weiss, true, false},
    {"BlackPawnFromF5", "Ke4 pf5 kh8", Weiss, true, false},
    {"BlackPawnInFrontIsNoAttack", "Ke4 pe5 kh8", Weiss, false, false},
    {"BlackPawnBehindIsNoAttack", "Ke4 pd3 kh8", Weiss, false, false},
    {"WhitePawnFromD4", "ke5 Pd4 Kh1", Schwarz, true, false},
    {"WhitePawnFromF4", "ke5 Pf4 Kh1", Schwarz, true, false},
    {"WhitePawnInFrontIsNoAttack", "ke5 Pe4 Kh1", Schwarz, false, false},
    {"KingsSideBySideWhite", "Ke4 ke5", Weiss, true, false},
    {"KingsSideBySideBlack", "Ke4 ke5", Schwarz, true, false},
    {"KnightOverAWall", "Kg1 nf3 Pe2 Pf2 Pg2 Pe3 Pg3 Pe4 Pf4 Pg4 kh8", Weiss, true, false},
    {"KnightToH2", "Kh2 nf3 ka8", Weiss, true, false},
    {"BishopLongDiagonal", "Kh1 ba8 kb8", Weiss, true, false},
    {"BishopBlocked", "Kh1 ba8 Pd5 kb8", Weiss, false, false},
    {"QueenAlongFile", "Ke1 qe8 kh8", Weiss, true, false},
    {"LastKingInScanOrderHigherFile", "Ka1 Kh1 ra8 kd8", Weiss, false, false},
    {"LastKingInScanOrderHigherFileAttacked", "Ka1 Kh1 rh8 kd8", Weiss, true, false},
    {"LastKingInScanOrderHigherRank", "Ka1 Ka5 rh5 kd8", Weiss, true, false},
    {"LastKingInScanOrderLowerRankIgnored", "Ka1 Ka5 rh1 kd8", Weiss, false, false},
    {"NoKingOfTheSide", "Ra1 ke8 qe1", Weiss, false, false},
    {"NoPieceAtAll", "", Weiss, false, true},
};
INSTANTIATE_TEST_SUITE_P(Angriffe, LageTest, ::testing::ValuesIn(AngriffeFaelle),
                         ZeilenName<LageFall>);

// Neighbouring rows differ by a piece that decides the case. On the back rank the knight on d2 can
// step to f1 between rook and king. Against the rook on h4, the pawn blocks with e2-e4 unless a
// piece stands on e3. Taking the enemy king on b2 counts as a way out, unless the rook on h2
// guards that square. In the scholar's mate the bishop on c4 covers the queen on f7; without it
// the king takes her.
const LageFall MattFaelle[] = {
    {"BackRankMate", "Kg1 Pf2 Pg2 Ph2 re1 ka8", Weiss, true, true},
    {"BackRankKnightInterposes", "Kg1 Pf2 Pg2 Ph2 Nd2 re1 ka8", Weiss, true, false},
    {"KingTakesQueen", "Kh1 qg2 ka8", Weiss, true, false},
    {"KingTakesQueenGuarded", "Kh1 qg2 ne3 ka8", Weiss, true, true},
    {"PawnsGuardTheFlight", "Ke1 ra1 pe3 pf3 kh8", Weiss, true, true},
    {"Stalemate", "ka8 Qb6 Kh1", Schwarz, false, true},
    {"StalemateBrokenByPawnMove", "ka8 ph7 Qb6 Kh1", Schwarz, false, false},
    {"PawnDoubleStepBlocksTheCheck", "Ka4 Pe2 rh4 qd3 pb6 kh8", Weiss, true, false},
    {"PawnCannotJumpIntoTheLine", "Ka4 Pe2 pe3 rh4 qd3 pb6 kh8", Weiss, true, true},
    {"KingCaptureIsAWayOut", "Ka1 kb2", Weiss, true, false},
    {"KingCaptureGuarded", "Ka1 kb2 rh2", Weiss, true, true},
    {"ScholarsMate",
     "ra8 bc8 qd8 ke8 bf8 rh8 pa7 pb7 pc7 pd7 pg7 ph7 nc6 nf6 pe5 "
     "Qf7 Bc4 Pe4 Pa2 Pb2 Pc2 Pd2 Pf2 Pg2 Ph2 Ra1 Nb1 Bc1 Ke1 Ng1 Rh1",
     Schwarz, true, true},
    {"ScholarsMateWithoutBishop",
     "ra8 bc8 qd8 ke8 bf8 rh8 pa7 pb7 pc7 pd7 pg7 ph7 nc6 nf6 "
     "pe5 Qf7 Pe4 Pa2 Pb2 Pc2 Pd2 Pf2 Pg2 Ph2 Ra1 Nb1 Bc1 Ke1 Ng1 Rh1",
     Schwarz, true, false},
};
// The same test body runs for both tables of this type; the first argument keeps their names
// apart, as in Matt/LageTest.AttackAndMate/Stalemate.
INSTANTIATE_TEST_SUITE_P(Matt, LageTest, ::testing::ValuesIn(MattFaelle), ZeilenName<LageFall>);

// Runs without the fixture, so Spiel is not reset first. Both sides can move here, with a pawn or
// a knight for instance, which is why the mate answer is no.
TEST(KoenigBedroht, StartingPosition) {
    const TBrett b = GrundstellungsBrett();
    EXPECT_FALSE(KoenigBedroht(Weiss, b));
    EXPECT_FALSE(KoenigBedroht(Schwarz, b));
    EXPECT_FALSE(IstMatt(Weiss, b));
    EXPECT_FALSE(IstMatt(Schwarz, b));
}

} // namespace
