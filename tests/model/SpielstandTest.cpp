#include "Spielstand.h"
#include "BrettText.h"
#include "ZugText.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

std::array<std::uint8_t, 16> SpaltenBytes(const TBrett& b, int f) {
    std::array<std::uint8_t, 16> out{};
    std::memcpy(out.data(), reinterpret_cast<const std::uint8_t*>(&b) + 16 * f, 16);
    return out;
}

class SpielstandTest : public ::testing::Test {
protected:
    void SetUp() override { Spiel = TSpielstand{}; }
};

TEST_F(SpielstandTest, ByteLayoutOfTheTypes) {
    TBrett b{};
    b(5, 3) = {Koenig, Schwarz}; // F3
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&b);
    EXPECT_EQ(bytes[16 * 5 + 2 * 2], Koenig);
    EXPECT_EQ(bytes[16 * 5 + 2 * 2 + 1], Schwarz);

    TProtokoll p{};
    p(3, Schwarz) = {4, 7, 4, 5};
    const auto* pb = reinterpret_cast<const std::uint8_t*>(&p);
    EXPECT_EQ(pb[8 * 2 + 4 + 3], 5);
}

TEST_F(SpielstandTest, StartingPositionBytes) {
    Startwerte(49);
    const std::array<std::uint8_t, 16> dateiA{0, 0, 5, 0, 6, 2, 6, 2, 6, 2, 6, 2, 5, 1, 0, 1};
    const std::array<std::uint8_t, 16> dateiE{4, 0, 5, 0, 6, 2, 6, 2, 6, 2, 6, 2, 5, 1, 4, 1};
    EXPECT_EQ(SpaltenBytes(Spiel.Brett, 0), dateiA);
    EXPECT_EQ(SpaltenBytes(Spiel.Brett, 4), dateiE);
    EXPECT_EQ(BrettText(Spiel.Brett), "rnbqkbnr\npppppppp\n........\n........\n"
                                      "........\n........\nPPPPPPPP\nRNBQKBNR\n");
    EXPECT_EQ(Spiel.Protokoll, LeerProtokoll);
    EXPECT_EQ(Spiel.Zugnummer, 1);
    EXPECT_EQ(Spiel.Zugfarbe, Weiss);
    EXPECT_EQ(Spiel.Rochade, (std::array<TBool, 3>{1, 1, 0}));
    EXPECT_EQ(Spiel.ImSchach, (std::array<TBool, 2>{0, 0}));
    EXPECT_EQ(Spiel.Ausgewaehlt, 0);
    EXPECT_EQ(Spiel.LeerFeld, (TFeld{Leer, Keine}));
    EXPECT_EQ(Spiel.Feldgroesse, 49);
    EXPECT_EQ(Spiel.Bildversatz, (std::array<std::int32_t, 2>{0, 7}));
}

TEST_F(SpielstandTest, GrundstellungResetsTheGameAndLeavesTheRestAlone) {
    Startwerte(49);
    const TSpielstand einmal = Spiel;

    Spiel.Brett(4, 4) = {Dame, Weiss};
    Spiel.AktZug = {1, 2, 3, 4};
    Spiel.Ausgewaehlt = 1;
    Spiel.Protokoll(279, Schwarz) = {7, 7, 7, 6};
    Spiel.Zugnummer = 300;
    Spiel.Zugfarbe = Schwarz;
    Spiel.Rochade = {0, 0, 1};
    Spiel.ImSchach = {1, 1};
    Grundstellung();
    Grundstellung();

    EXPECT_EQ(Spiel.Brett, einmal.Brett);
    EXPECT_EQ(Spiel.Protokoll, LeerProtokoll);
    EXPECT_EQ(Spiel.Zugnummer, 1);
    EXPECT_EQ(Spiel.Zugfarbe, Weiss);
    EXPECT_EQ(Spiel.Ausgewaehlt, 0);
    EXPECT_EQ(Spiel.ImSchach, (std::array<TBool, 2>{0, 0}));
    EXPECT_EQ(Spiel.Rochade, (std::array<TBool, 3>{1, 1, 1})) << "Rochade[Keine] keeps its value";
    EXPECT_EQ(Spiel.AktZug, (TZug{1, 2, 3, 4})) << "AktZug is not touched";
}

TEST(Gegner, NamesTheOtherSide) {
    EXPECT_EQ(Gegner(Weiss), Schwarz);
    EXPECT_EQ(Gegner(Schwarz), Weiss);
    EXPECT_EQ(Gegner(Keine), Weiss);
    EXPECT_EQ(Gegner(200), Weiss);
}

TEST(ZugText, WritesSquaresAsLetterAndDigit) {
    EXPECT_EQ(ZugText(TZug{4, 2, 4, 4}), "E2-E4");
    EXPECT_EQ(ZugText(TZug{0, 7, 0, 8}), "A7-A8");
    EXPECT_EQ(ZugText(TZug{7, 1, 6, 1}), "H1-G1");
    EXPECT_EQ(HalbzugText(TKoord{6, 8}), "G8-??");
    EXPECT_STREQ(KeinZugText, "??-??");
}

TEST(BrettText, SetsUpAndPrintsPositions) {
    const auto b = BrettAus("Ke1 Ra1 ke8 pd7");
    ASSERT_TRUE(b);
    EXPECT_EQ((*b)(4, 1), (TFeld{Koenig, Weiss}));
    EXPECT_EQ((*b)(3, 7), (TFeld{Bauer, Schwarz}));
    EXPECT_EQ(BrettText(*b), "....k...\n...p....\n........\n........\n"
                             "........\n........\n........\nR...K...\n");
    EXPECT_FALSE(BrettAus("Kz1"));
    EXPECT_FALSE(BrettAus("Xe1"));
    EXPECT_FALSE(BrettAus("Ke"));
}

} // namespace
