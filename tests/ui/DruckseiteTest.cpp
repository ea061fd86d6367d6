// The score sheet's layout on a made-up page whose divisions all drop a
// remainder: left margin 25, top margin 30, column unit 105, half unit 52,
// line height 20. Line i of column a lies at x = 25 + 315 a, y = 70 + 20 i.

#include "Druckseite.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

void PrintTo(const TDruckText& t, std::ostream* os) {
    *os << "{" << t.X << ", " << t.Y << ", \"" << t.Text << "\"}";
}

namespace {

constexpr int Breite = 1260;
constexpr int Hoehe = 1549;

// Ten units a letter, one more for the whole text, so that centring the title
// must drop a remainder: (1260 - 121) / 2.
int Textbreite(const std::string& t) {
    return 10 * static_cast<int>(t.size()) + 1;
}

const TDruckText Titel{569, 30, "Kladdenblatt"};

// Moves given as "e2e4" for the record; "" leaves the entry empty.
struct TEintrag {
    std::int32_t Nummer;
    const char* Weiss;
    const char* Schwarz;
};

TZug Zug(const std::string& z) {
    if (z.empty()) {
        return {};
    }
    return {static_cast<std::uint8_t>(z[0] - 'a'), static_cast<std::uint8_t>(z[1] - '0'),
            static_cast<std::uint8_t>(z[2] - 'a'), static_cast<std::uint8_t>(z[3] - '0')};
}

struct TFall {
    const char* Name;
    std::vector<TEintrag> Protokoll;
    std::int32_t Zugnummer;
    std::vector<TDruckText> Seite;
    friend void PrintTo(const TFall& z, std::ostream* os) { *os << z.Name; }
};

const TFall Faelle[] = {
    // A new game
    {"NewGameGivesTheTitleAlone", {}, 1, {Titel}},
    // One line
    {"WhiteMovedBlackToMove", {{12, "e2e4", ""}}, 12, {Titel, {25, 310, "12"}, {77, 310, "E2-E4"}}},
    {"BlackOnlyGetsNoNumber", {{3, "", "e7e5"}}, 3, {Titel, {182, 130, "E7-E5"}}},
    {"BothMoves",
     {{1, "e2e4", "e7e5"}},
     2,
     {Titel, {25, 90, "1"}, {77, 90, "E2-E4"}, {182, 90, "E7-E5"}}},
    {"CastlingAndPromotionAsTheirOwnMoves",
     {{20, "a7a8", "e8c8"}},
     20,
     {Titel, {25, 470, "20"}, {77, 470, "A7-A8"}, {182, 470, "E8-C8"}}},
    // The lines end at the move being played
    {"RecordBeyondTheMoveNumberIsNotPrinted", {{5, "g1f3", "b8c6"}}, 4, {Titel}},
    {"NonPositiveMoveNumberPrintsTheTitleAlone", {{1, "e2e4", "e7e5"}}, 0, {Titel}},
    {"NegativeMoveNumberPrintsTheTitleAlone", {{1, "e2e4", "e7e5"}}, -71, {Titel}},
    // Columns of 70 lines
    {"Move70OnTheLastLineOfTheFirstColumn",
     {{70, "d1h5", "g8f6"}, {71, "h5f7", ""}},
     70,
     {Titel, {25, 1470, "70"}, {77, 1470, "D1-H5"}, {182, 1470, "G8-F6"}}},
    {"Move71AtTheHeightOfMove1",
     {{1, "e2e4", ""}, {71, "h5f7", ""}},
     71,
     {Titel, {25, 90, "1"}, {77, 90, "E2-E4"}, {340, 90, "71"}, {392, 90, "H5-F7"}}},
    {"Beyond279FourColumnsAndNothingMore",
     {{211, "a2a3", "h7h6"}, {279, "b2b3", "g7g6"}},
     300,
     {Titel,
      {970, 90, "211"},
      {1022, 90, "A2-A3"},
      {1127, 90, "H7-H6"},
      {970, 1450, "279"},
      {1022, 1450, "B2-B3"},
      {1127, 1450, "G7-G6"}}},
    {"LargestMoveNumber",
     {{279, "b2b3", ""}},
     std::numeric_limits<std::int32_t>::max(),
     {Titel, {970, 1450, "279"}, {1022, 1450, "B2-B3"}}},
};

class DruckseiteTest : public ::testing::TestWithParam<TFall> {};

TEST_P(DruckseiteTest, Layout) {
    const TFall& f = GetParam();
    TProtokoll p{};
    for (const TEintrag& e : f.Protokoll) {
        p(e.Nummer, Weiss) = Zug(e.Weiss);
        p(e.Nummer, Schwarz) = Zug(e.Schwarz);
    }
    EXPECT_EQ(Druckseite(p, f.Zugnummer, Breite, Hoehe, Textbreite), f.Seite);
}

INSTANTIATE_TEST_SUITE_P(Faelle, DruckseiteTest, ::testing::ValuesIn(Faelle),
                         [](const auto& Fall) { return std::string(Fall.param.Name); });

} // namespace
