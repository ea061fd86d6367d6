// The score sheet's layout on a made-up page whose divisions all drop a
// remainder: left margin 25, top margin 30, column unit 105, half unit 52,
// line height 20. Line i of column a lies at x = 25 + 315 a, y = 70 + 20 i.

#include "Druckseite.h"
#include "PartiedatenText.h"
#include "hilfe/Daten.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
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
    return z.empty() ? TZug{} : ZugAus(z);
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

// ---------------------------------------------------------------------------
// With the game's data: a line under the title and the result after the last
// move; the title and every move stay where a page without data has them.

TPartiedaten Daten(const char* Ergebnis = "*") {
    return BeispielDaten(Ergebnis);
}

TPartiedaten NurErgebnis(const char* Ergebnis) {
    TPartiedaten t;
    t.Result = Ergebnis;
    return t;
}

TPartiedaten LangesTurnier() {
    TPartiedaten t = Daten();
    t.Event = "Offene Vereinsmeisterschaft des Hamburger Schachklubs von 1830";
    return t;
}

std::string Mal(const char* Text, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) {
        s += Text;
    }
    return s;
}

TPartiedaten WeissHeisst(std::string Name) {
    TPartiedaten t;
    t.White = std::move(Name);
    return t;
}

struct TDatenFall {
    const char* Name;
    std::vector<TEintrag> Protokoll;
    std::int32_t Zugnummer;
    TPartiedaten Tags;
    std::optional<TDruckText> Kopf;     // the line under the title
    std::optional<TDruckText> Ergebnis; // the line after the last move
    friend void PrintTo(const TDatenFall& z, std::ostream* os) { *os << z.Name; }
};

const TDatenFall DatenFaelle[] = {
    // The line under the title, centred like it
    {"DataLineUnderTheTitle",
     {{1, "e2e4", "e7e5"}},
     2,
     Daten(),
     TDruckText{89, 50,
                "Weiß: Anna Albrecht – Schwarz: Bernd Bauer · Vereinsmeisterschaft 2026, "
                "Hamburg · Runde 3 · 14.03.2026"},
     std::nullopt},
    {"ShortenedToTheMargins",
     {},
     1,
     LangesTurnier(),
     TDruckText{29, 50,
                "Weiß: Anna Albrecht – Schwarz: Bernd Bauer · Offene Vereinsmeisterschaft des "
                "Hamburger Schachklubs von 1830, Hamb…"},
     std::nullopt},
    {"ShortenedBetweenCharactersNotInsideOne",
     {},
     1,
     WeissHeisst("x" + Mal("ä", 200)),
     TDruckText{34, 50, "Weiß: x" + Mal("ä", 54) + "…"},
     std::nullopt},
    // Characters of very different widths: the cut lies far from where the
    // full width puts it, on either side.
    {"ShortenedWhereTheTextGetsWide",
     {},
     1,
     WeissHeisst(Mal("x", 100) + Mal("€", 100)),
     TDruckText{34, 50, "Weiß: " + Mal("x", 100) + Mal("€", 3) + "…"},
     std::nullopt},
    {"ShortenedWhereTheTextIsWide",
     {},
     1,
     WeissHeisst(Mal("€", 100) + Mal("x", 100)),
     TDruckText{39, 50, "Weiß: " + Mal("€", 36) + "…"},
     std::nullopt},
    // The result after the last move
    {"ResultOnTheLineAfterTheLastMove",
     {{12, "e2e4", ""}},
     12,
     Daten("0-1"),
     TDruckText{89, 50,
                "Weiß: Anna Albrecht – Schwarz: Bernd Bauer · Vereinsmeisterschaft 2026, "
                "Hamburg · Runde 3 · 14.03.2026"},
     TDruckText{25, 330, "Ergebnis: 0-1"}},
    {"ResultAfterBlacksMoveNotAfterTheEmptyLineOfTheMoveToCome",
     {{3, "", "e7e5"}},
     4,
     NurErgebnis("1-0"),
     std::nullopt,
     TDruckText{25, 150, "Ergebnis: 1-0"}},
    {"DrawAgreedBeforeAnyMove",
     {},
     1,
     NurErgebnis("1/2-1/2"),
     std::nullopt,
     TDruckText{25, 90, "Ergebnis: ½-½"}},
    {"ResultAfterLine70OpensTheNextColumn",
     {{70, "d1h5", "g8f6"}},
     71,
     NurErgebnis("1-0"),
     std::nullopt,
     TDruckText{340, 90, "Ergebnis: 1-0"}},
    {"ResultAfterTheRecordsLastMove",
     {{279, "b2b3", "g7g6"}},
     300,
     NurErgebnis("0-1"),
     std::nullopt,
     TDruckText{970, 1470, "Ergebnis: 0-1"}},
    {"OpenResultPrintsNone", {{5, "g1f3", ""}}, 5, NurErgebnis("*"), std::nullopt, std::nullopt},
    {"DateWithAResult",
     {},
     1,
     [] {
         TPartiedaten t = NurErgebnis("0-1");
         t.Date = "2026.??.??";
         return t;
     }(),
     TDruckText{579, 50, "??.??.2026"},
     TDruckText{25, 90, "Ergebnis: 0-1"}},
};

class DruckseiteMitDaten : public ::testing::TestWithParam<TDatenFall> {};

TEST_P(DruckseiteMitDaten, AddsItsLinesAndMovesNothing) {
    const TDatenFall& f = GetParam();
    TProtokoll p{};
    for (const TEintrag& e : f.Protokoll) {
        p(e.Nummer, Weiss) = Zug(e.Weiss);
        p(e.Nummer, Schwarz) = Zug(e.Schwarz);
    }
    std::vector<TDruckText> soll = Druckseite(p, f.Zugnummer, Breite, Hoehe, Textbreite);
    if (f.Kopf) {
        soll.insert(soll.begin() + 1, *f.Kopf);
    }
    if (f.Ergebnis) {
        soll.push_back(*f.Ergebnis);
    }
    EXPECT_EQ(Druckseite(p, f.Zugnummer, Breite, Hoehe, Textbreite, &f.Tags), soll);
}

INSTANTIATE_TEST_SUITE_P(Faelle, DruckseiteMitDaten, ::testing::ValuesIn(DatenFaelle),
                         [](const auto& Fall) { return std::string(Fall.param.Name); });

} // namespace

namespace {

// Under the full rules the sheet names a rook, bishop or knight a pawn became;
// a queen, all the record knows, is written as it always was.
TEST(Druckseite, UnderPromotionGetsItsLetter) {
    TProtokoll p{};
    p(5, Weiss) = ZugAus("b7a8");
    p(5, Schwarz) = ZugAus("c2c1");
    p(6, Weiss) = ZugAus("g7g8");
    const std::uint8_t umwandlungen[] = {Leer, Leer, Leer,     Leer, Leer,   Leer,
                                         Leer, Leer, Springer, Dame, Laeufer};
    const auto seite = Druckseite(p, 6, Breite, Hoehe, Textbreite, nullptr, umwandlungen);
    std::vector<std::string> texte;
    for (const TDruckText& t : seite) {
        texte.push_back(t.Text);
    }
    EXPECT_EQ(texte,
              (std::vector<std::string>{"Kladdenblatt", "5", "B7-A8S", "C2-C1", "6", "G7-G8L"}));
}

} // namespace
