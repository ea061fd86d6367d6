// The history of half-moves: its bound, and what a loaded record yields.
#include "Verlauf.h"

#include "RegelnHilfe.h"
#include "Spielzug.h"

namespace {

// Keeps a history next to the live game. Gespielt runs on across calls of Spiele, so a second call
// continues the knights' round where the first one stopped.
class Verlauf : public RegelnFixture, public ::testing::Test {
protected:
    // The knights go out and home again; nothing ever gives check.
    static TZug Runde(std::size_t i) {
        // White's moves have even indexes and Black's odd ones: g1f3, g8f6, f3g1, f6g8. After four
        // half-moves the board is back where it began, so the round can be repeated without limit.
        static constexpr TZug runde[4] = {{6, 1, 5, 3}, {6, 8, 5, 6}, {5, 3, 6, 1}, {5, 6, 6, 8}};
        return runde[i % 4];
    }
    void Spiele(std::size_t Halbzuege) {
        for (std::size_t i = 0; i < Halbzuege; ++i, ++Gespielt) {
            // The history is given the states on both sides of the move, so the earlier one must
            // be copied before SpieleZug overwrites Spiel.
            const TSpielstand vorher = Spiel;
            ASSERT_EQ(SpieleZug(Runde(Gespielt)).Folge, TZugFolge::Gezogen);
            V.Gezogen(vorher, Spiel, Runde(Gespielt), false);
        }
    }

    TVerlauf V;
    std::size_t Gespielt = 0;
};

TEST_F(Verlauf, KeepsTheLastThousandHalfMovesAndSaysWhyItStops) {
    // The first 11 half-moves are the surplus that drops out of the full history. The state after
    // them is therefore the oldest one that can still be reached, and the test expects to land
    // there.
    constexpr std::size_t mehr = 11;
    Spiele(mehr);
    const TSpielstand aeltester = Spiel;
    Spiele(TVerlauf::MaxHalbzuege); // far past the record's end: the game goes on unrecorded
    const TSpielstand letzter = Spiel;
    ASSERT_GT(Spiel.Zugnummer, MaxZuege);

    EXPECT_EQ(V.Zurueckzunehmen(), TVerlauf::MaxHalbzuege);
    for (std::size_t i = 0; i < TVerlauf::MaxHalbzuege; ++i) {
        ASSERT_EQ(V.Zurueck(Spiel), TVerlaufFolge::Erledigt);
    }
    EXPECT_TRUE(Spiel == aeltester);
    // Grenze means that earlier moves existed but are no longer kept; a game that has just begun
    // answers Nichts instead.
    EXPECT_EQ(V.Zurueck(Spiel), TVerlaufFolge::Grenze);
    EXPECT_EQ(V.Grenze(), TVerlaufGrenze::Obergrenze);
    EXPECT_TRUE(Spiel == aeltester) << "a refused take-back changes nothing";

    while (V.Vor(Spiel) == TVerlaufFolge::Erledigt) {
    }
    EXPECT_TRUE(Spiel == letzter);
    EXPECT_EQ(V.Wiederzumachen(), 0u);
}

TEST_F(Verlauf, AtTheStartOfAGameThereIsNothingToSay) {
    Grundstellung();
    V.Beginne();
    EXPECT_EQ(V.Zurueck(Spiel), TVerlaufFolge::Nichts);
    EXPECT_EQ(V.Vor(Spiel), TVerlaufFolge::Nichts);
    EXPECT_FALSE(V.LetzterZug());
}

// Describes a loaded game by its record, move number and side to move. The board is the same for
// every row, namely the one after three half-moves, so a row fits only if its other data agree
// with that.
struct TLadeZeile {
    std::string Name;
    std::vector<std::pair<int, TZug>> Eintraege; // half-move index 0.. and its entry
    std::int32_t Zugnummer;
    std::uint8_t Zugfarbe;
    std::size_t Zurueck; // how many half-moves can be taken back
    // Test listings name the row, not its bytes.
    friend void PrintTo(const TLadeZeile& z, std::ostream* os) { *os << z.Name; }
};

class VerlaufNachLaden : public Verlauf, public ::testing::WithParamInterface<TLadeZeile> {};

TEST_P(VerlaufNachLaden, ReplaysTheRecordOnlyWhenItLeadsToTheLoadedGame) {
    const auto& z = GetParam();
    // The loaded game: the record's entries, the board the knights' moves give.
    Spiele(3);
    // Grundstellung clears the record and the counters but also the board, so the board is saved
    // first and put back afterwards. V still holds the three moves played here, and NachLaden has
    // to discard them when a row expects 0.
    const TBrett nachDreiZuegen = Spiel.Brett;
    Grundstellung();
    Spiel.Brett = nachDreiZuegen;
    Spiel.Zugnummer = z.Zugnummer;
    Spiel.Zugfarbe = z.Zugfarbe;
    Spiel.Rochade = {1, 1, 1};
    Spiel.ImSchach = {1, 0}; // left from the game before the load
    Spiel.Ausgewaehlt = 1;
    Spiel.AktZug = {1, 2, 3, 4};
    for (const auto& [halbzug, zug] : z.Eintraege) {
        // Half-move 5 goes to move 3, index 1: 5 / 2 + 1 = 3 and 5 % 2 = 1, which is Black.
        Spiel.Protokoll(halbzug / 2 + 1, halbzug % 2) = zug;
    }
    const TSpielstand geladen = Spiel;

    V.NachLaden();
    // Testing the record means replaying it, but the loaded game must come out unchanged,
    // including its leftover check flags and selection.
    EXPECT_TRUE(Spiel == geladen);
    EXPECT_EQ(V.Zurueckzunehmen(), z.Zurueck);
    EXPECT_EQ(V.Grenze(),
              z.Zurueck > 0 ? TVerlaufGrenze::Spielbeginn : TVerlaufGrenze::FremdeStellung);
    if (z.Zurueck > 0) {
        EXPECT_EQ(V.LetzterZug(), Runde(2));
        while (V.Zurueck(Spiel) == TVerlaufFolge::Erledigt) {
        }
        EXPECT_EQ(Spiel.Brett, GrundstellungsBrett());
        EXPECT_EQ(Spiel.Protokoll, LeerProtokoll);
        EXPECT_EQ(Spiel.Rochade, (std::array<TBool, 3>{1, 1, 1}));
        // The loaded flags were {1, 0}. Stepping back to the start yields the replayed state, so
        // the stale check is gone.
        EXPECT_EQ(Spiel.ImSchach, (std::array<TBool, 2>{0, 0}));
    }
}

const TZug G1F3{6, 1, 5, 3}, G8F6{6, 8, 5, 6}, F3G1{5, 3, 6, 1}, E2E4{4, 2, 4, 4};

// g1f3, g8f6, f3g1 lead to move 2 with Black to play, and only the first row matches this fully.
// EntryAfterAGap has a stray entry behind unused ones, IllegalMove lets the knight go from g8 to
// g6, and OtherBoard has a consistent record of two half-moves that misses the board by one.
INSTANTIATE_TEST_SUITE_P(
    Table, VerlaufNachLaden,
    ::testing::Values(
        TLadeZeile{"RecordLeadsHere", {{0, G1F3}, {1, G8F6}, {2, F3G1}}, 2, Schwarz, 3},
        TLadeZeile{"EntryAfterAGap", {{0, G1F3}, {1, G8F6}, {2, F3G1}, {5, E2E4}}, 2, Schwarz, 0},
        TLadeZeile{"EmptyEntryWithBytes",
                   {{0, G1F3}, {1, G8F6}, {2, F3G1}, {3, {1, 1, 1, 0}}},
                   2,
                   Schwarz,
                   0},
        TLadeZeile{"IllegalMove", {{0, G1F3}, {1, {6, 8, 6, 6}}, {2, F3G1}}, 2, Schwarz, 0},
        TLadeZeile{"OtherMoveNumber", {{0, G1F3}, {1, G8F6}, {2, F3G1}}, 3, Schwarz, 0},
        TLadeZeile{"OtherSideToMove", {{0, G1F3}, {1, G8F6}, {2, F3G1}}, 2, Weiss, 0},
        TLadeZeile{"OtherBoard", {{0, G1F3}, {1, G8F6}}, 2, Weiss, 0}),
    ZeilenName<TLadeZeile>);

} // namespace
