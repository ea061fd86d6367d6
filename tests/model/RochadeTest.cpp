/*
 * Tests the rook's half of castling, which the rule check carries out itself. When ZugGueltig
 * accepts the king's two-file step, it has already moved the rook on the live board and drawn it,
 * while the king still stands on its old square. Every table row runs through two tests: one asks
 * with the last argument false and compares board, drawing calls and the other game state, the
 * other asks with true and expects a refusal that changes nothing. Spiel and BrettAnzeige are
 * shared state, so a row must be set up, and the old state copied, before the question is asked.
 */
#include "RegelnHilfe.h"

#include "Regeln.h"
#include "ZugText.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

struct RochadeFall {
    const char* Name;
    const char* Brett;
    const char* Von;
    const char* Nach;
    std::uint8_t Zugfarbe;
    // Indexed by the colour code of the side to move, with a third slot for Keine.
    // RightGoneForSideToMove sets {0, 1, 1}, so White is refused although the other two slots are
    // set.
    std::array<TBool, 3> Rochade;
    std::array<TBool, 2> ImSchach;
    // The live board afterwards; null when the move is refused.
    const char* Nachher;
    // Expected drawing calls in order: first the rook's new square, then the emptied corner.
    // Refused rows leave this empty, because a refusal must draw nothing.
    std::vector<std::string> Aufrufe = {};
    // Squares given as raw kind and colour, for contents the piece letters cannot express, such as
    // an empty square that carries Black's colour or a king of colour 5.
    std::vector<std::pair<std::string_view, TFeld>> Roh = {};
};

void PrintTo(const RochadeFall& f, std::ostream* os) {
    *os << f.Name;
}

class RochadeTest : public ::testing::TestWithParam<RochadeFall>, protected RegelnFixture {
protected:
    Aufzeichnung anzeige;

    void Vorbereiten(const RochadeFall& f) {
        Spiel.Brett = Stellung(f.Brett, f.Roh);
        Spiel.Zugfarbe = f.Zugfarbe;
        Spiel.Rochade = f.Rochade;
        Spiel.ImSchach = f.ImSchach;
        BrettAnzeige = &anzeige;
    }
};

TEST_P(RochadeTest, CarriesOutTheRooksHalfOnlyWhenAllowed) {
    const RochadeFall& f = GetParam();
    Vorbereiten(f);
    // This has to be a copy taken before the call, since an accepted castling changes Spiel.Brett
    // even though the board is also the argument.
    const TSpielstand vorher = Spiel;

    const bool erlaubt = ZugGueltig(Feld(f.Von), Feld(f.Nach), Spiel.Brett, false);

    EXPECT_EQ(erlaubt, f.Nachher != nullptr);
    EXPECT_EQ(anzeige.Aufrufe, f.Aufrufe);
    EXPECT_EQ(Spiel.Brett, f.Nachher ? Stellung(f.Nachher) : vorher.Brett);
    EXPECT_EQ(Spiel.Zugfarbe, vorher.Zugfarbe);
    EXPECT_EQ(Spiel.Rochade, vorher.Rochade);
    EXPECT_EQ(Spiel.ImSchach, vorher.ImSchach);
}

TEST_P(RochadeTest, OnlyJudgingNeverCastles) {
    const RochadeFall& f = GetParam();
    Vorbereiten(f);
    const TBrett vorher = Spiel.Brett;

    // Rows of the accepted table are refused here too: with true as the last argument, castling
    // does not count as a possible move.
    EXPECT_FALSE(ZugGueltig(Feld(f.Von), Feld(f.Nach), Spiel.Brett, true));
    EXPECT_TRUE(anzeige.Aufrufe.empty());
    EXPECT_EQ(Spiel.Brett, vorher);
}

constexpr std::array<TBool, 3> Beide{1, 1, 0};
constexpr std::array<TBool, 2> Keiner{0, 0};

// One row per line reads best here.
// clang-format off
const RochadeFall ErlaubtFaelle[] = {
    {"WhiteKingSide", "Ke1 Rh1 ke8", "e1", "g1", Weiss, Beide, Keiner, "Ke1 Rf1 ke8",
     {"Bild 0 F1", "Fuelle H1"}},
    {"WhiteQueenSide", "Ke1 Ra1 ke8", "e1", "c1", Weiss, Beide, Keiner, "Ke1 Rd1 ke8",
     {"Bild 0 D1", "Fuelle A1"}},
    {"BlackKingSide", "Ke1 ke8 rh8", "e8", "g8", Schwarz, Beide, Keiner, "Ke1 ke8 rf8",
     {"Bild 7 F8", "Fuelle H8"}},
    {"BlackQueenSide", "Ke1 ke8 ra8", "e8", "c8", Schwarz, Beide, Keiner, "Ke1 ke8 rd8",
     {"Bild 7 D8", "Fuelle A8"}},
    {"PassedSquareAttacked", "Ke1 Rh1 ke8 rf8", "e1", "g1", Weiss, Beide, Keiner,
     "Ke1 Rf1 ke8 rf8", {"Bild 0 F1", "Fuelle H1"}},
    {"CornerEmptyMovesWhatIsThere", "Ke1 ke8", "e1", "g1", Weiss, Beide, Keiner, "Ke1 ke8",
     {"Bild 0 F1", "Fuelle H1"}},
    {"EmptyByKindWhateverTheColour", "Ke1 Rh1 ke8", "e1", "g1", Weiss, Beide, Keiner,
     "Ke1 Rf1 ke8", {"Bild 0 F1", "Fuelle H1"}, {{"f1", {Leer, Schwarz}}}},
    {"KingOnFileEOfAnyRank", "Ke4 Rh4 ke8", "e4", "g4", Weiss, Beide, Keiner, "Ke4 Rf4 ke8",
     {"Bild 0 F4", "Fuelle H4"}},
    {"RightOfTheSideToMoveCounts", "Ke1 ke8 rh8", "e8", "g8", Weiss, {1, 0, 0}, Keiner,
     "Ke1 ke8 rf8", {"Bild 7 F8", "Fuelle H8"}},
    {"OtherSideInCheckDoesNotMatter", "Ke1 Rh1 ke8", "e1", "g1", Weiss, Beide, {0, 1},
     "Ke1 Rf1 ke8", {"Bild 0 F1", "Fuelle H1"}},
};
// CornerEmptyMovesWhatIsThere shows that no rook is required: h1 is empty, yet the move is
// accepted, both squares are drawn and the board ends up as it was.
INSTANTIATE_TEST_SUITE_P(Erlaubt, RochadeTest, ::testing::ValuesIn(ErlaubtFaelle),
                         ZeilenName<RochadeFall>);

// Apart from the board, each row keeps other conditions fulfilled so that its own reason decides.
// SideToMoveOutsideTheCodes, for instance, sets all three rights, so a missing right cannot
// explain the refusal.
const RochadeFall VerweigertFaelle[] = {
    {"PieceOnB1Alone", "Ke1 Ra1 Nb1 ke8", "e1", "c1", Weiss, Beide, Keiner, nullptr},
    {"PieceOnD1", "Ke1 Ra1 nd1 ke8", "e1", "c1", Weiss, Beide, Keiner, nullptr},
    {"EnemyOnG1", "Ke1 Rh1 ng1 ke8", "e1", "g1", Weiss, Beide, Keiner, nullptr},
    {"ColourlessKindBlocks", "Ke1 Rh1 ke8", "e1", "g1", Weiss, Beide, Keiner, nullptr, {},
     {{"f1", {Turm, Keine}}}},
    {"InCheck", "Ke1 Rh1 ke8", "e1", "g1", Weiss, Beide, {1, 0}, nullptr},
    {"RightGoneForSideToMove", "Ke1 Rh1 ke8", "e1", "g1", Weiss, {0, 1, 1}, Keiner, nullptr},
    {"KingNotOnFileE", "Kd1 Rh1 ke8", "d1", "f1", Weiss, Beide, Keiner, nullptr},
    {"TwoFilesOffTheRank", "Ke1 Rh1 ke8", "e1", "g2", Weiss, Beide, Keiner, nullptr},
    {"ThreeFiles", "Ke1 Ra1 ke8", "e1", "b1", Weiss, Beide, Keiner, nullptr},
    {"SideToMoveOutsideTheCodes", "Ke1 Rh1 ke8", "e1", "g1", Keine, {1, 1, 1}, Keiner, nullptr},
    {"KingColourOutsideTheCodes", "Rh1 ke8", "e1", "g1", Weiss, Beide, Keiner, nullptr, {},
     {{"e1", {Koenig, 5}}}},
};
INSTANTIATE_TEST_SUITE_P(Verweigert, RochadeTest, ::testing::ValuesIn(VerweigertFaelle),
                         ZeilenName<RochadeFall>);
// clang-format on

class RochadeBrettTest : public ::testing::Test, protected RegelnFixture {};

// The rook moves on the live board even when the question was asked about
// another position; the empty squares are judged on the position asked about.
TEST_F(RochadeBrettTest, RookMovesOnTheLiveBoardWhateverWasAsked) {
    Spiel.Brett = Stellung("Ke1 Rh1 ke8");
    // The position asked about has a queen on h1 and the live board a rook. The rook arrives on
    // f1, so the piece was taken from the live board.
    EXPECT_TRUE(ZugGueltig(Feld("e1"), Feld("g1"), Stellung("Ke1 Qh1 ke8"), false));
    EXPECT_EQ(Spiel.Brett, Stellung("Ke1 Rf1 ke8"));

    Spiel.Brett = Stellung("Ke1 Rh1 ke8");
    // Now f1 is free on the live board but holds a bishop in the position asked about, and that
    // alone is enough to refuse.
    EXPECT_FALSE(ZugGueltig(Feld("e1"), Feld("g1"), Stellung("Ke1 Bf1 Rh1 ke8"), false));
    EXPECT_EQ(Spiel.Brett, Stellung("Ke1 Rh1 ke8"));
}

TEST_F(RochadeBrettTest, WithoutADisplayTheBoardStillChanges) {
    Spiel.Brett = Stellung("Ke1 Rh1 ke8");
    EXPECT_TRUE(ZugGueltig(Feld("e1"), Feld("g1"), Spiel.Brett, false));
    EXPECT_EQ(Spiel.Brett, Stellung("Ke1 Rf1 ke8"));
}

} // namespace
