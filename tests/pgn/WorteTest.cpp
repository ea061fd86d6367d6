/*
 * Checks the German wording of moves and of a game's end against whole expected strings. Each row
 * of the move table gives a position, the side to move, a move as two squares and the words it
 * should yield; one parameterised test builds the board from the row and then asks for the words.
 * Endings need no board, so a plain test covers them.
 */
#include "Worte.h"
#include "PgnHilfe.h"

#include <gtest/gtest.h>

namespace {

struct TWorteFall {
    const char* Name;
    const char* Stellung;
    std::uint8_t Seite;
    const char* Zug;
    const char* Worte;
    // GoogleTest finds this friend through the argument's type and prints the row's name where it
    // would otherwise dump raw bytes.
    friend void PrintTo(const TWorteFall& f, std::ostream* os) { *os << f.Name; }
};

class ZugInWorte : public testing::TestWithParam<TWorteFall> {};

TEST_P(ZugInWorte, SaysPieceCaptureSquareAndCheck) {
    const TWorteFall& f = GetParam();
    const TBrett brett = BrettAus(f.Stellung).value();
    EXPECT_EQ(ZugInWorten(brett, f.Seite, ZugAus(f.Zug)), f.Worte) << brett;
}

// Upper-case pieces are White's, lower-case ones Black's. In DisambiguatedBySquareTaking the
// queens on a1, a3 and c1 all reach b2: file a fits two of them and so does rank 1, so only the
// full square a1 is unique.
const TWorteFall Faelle[] = {
    {"QuietKnight", "Ke1 Ng1 kh8", Weiss, "g1f3", "Springer f3"},
    {"Pawn", "Ke1 Pe2 kh8", Weiss, "e2e4", "Bauer e4"},
    {"QueenTakesWithCheck", "Kd1 Pd5 qd8 ka8", Schwarz, "d8d5", "Dame schlägt d5, Schach"},
    {"PawnTakesNamesItsFile", "Ke1 Pe4 pd5 kh8", Weiss, "e4d5", "Bauer von e schlägt d5"},
    {"DisambiguatedByFile", "Ke1 Nb1 Nf1 ke8", Weiss, "b1d2", "Springer von b nach d2"},
    {"DisambiguatedBySquareTaking", "Qa1 Qa3 Qc1 Kf2 kh7 nb2", Weiss, "a1b2",
     "Dame von a1 schlägt b2"},
    {"ShortCastling", "Ke1 Rh1 ke8", Weiss, "e1g1", "kurze Rochade"},
    {"LongCastlingWithCheck", "Kd1 ke8 ra8", Schwarz, "e8c8", "lange Rochade, Schach"},
    {"Mate", "Kg6 Ra1 kh8", Weiss, "a1a8", "Turm a8, Schachmatt"},
    {"PromotionTakingWithCheck", "Ke1 Pb7 nc8 ke6", Weiss, "b7c8",
     "Bauer von b schlägt c8, wird Dame, Schach"},
    {"NoPieceOfTheSideIsTheProgramsText", "Ke1 ke8", Weiss, "e8e7", "e8-e7"},
};

INSTANTIATE_TEST_SUITE_P(Faelle, ZugInWorte, testing::ValuesIn(Faelle), Zeilenname<TWorteFall>);

TEST(EndeInWorte, NamesTheResultTheWayItCame) {
    EXPECT_EQ(EndeInWorten(TEnde::Matt, Weiss, TErgebnis::WeissGewinnt),
              "Schachmatt, Weiß gewinnt");
    EXPECT_EQ(EndeInWorten(TEnde::Patt, Schwarz, TErgebnis::Remis), "Patt, Remis");
    EXPECT_EQ(EndeInWorten(TEnde::Aufgabe, Schwarz, TErgebnis::WeissGewinnt), "Schwarz gibt auf");
    EXPECT_EQ(EndeInWorten(TEnde::Vereinbart, Weiss, TErgebnis::Remis), "Remis vereinbart");
    EXPECT_EQ(EndeInWorten(TEnde::KoenigGeschlagen, Schwarz, TErgebnis::SchwarzGewinnt),
              "König geschlagen, Schwarz gewinnt");
    // The winner's name follows the result, not the side: Weiss is passed here, yet Schwarz is
    // expected.
    EXPECT_EQ(EndeInWorten(TEnde::Eingetragen, Weiss, TErgebnis::SchwarzGewinnt),
              "Ergebnis: Schwarz gewinnt");
}

} // namespace
