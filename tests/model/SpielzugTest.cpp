// Playing one move on the live game, as the move entry and every replay do.
#include "Spielzug.h"
#include "RegelnHilfe.h"

namespace {

class Spielzug : public RegelnFixture, public ::testing::Test {
protected:
    // Sets only the board and the side to move. Move number, record and castling rights stay as
    // the fixture left them, and the expectations below rely on a game at move 1.
    static void Stelle(std::string_view Text, std::uint8_t Farbe) {
        Spiel.Brett = Stellung(Text);
        Spiel.Zugfarbe = Farbe;
    }
};

// One move and its expected outcome. For a refused move the flags are false and Danach is not
// read, because the test returns before it reaches the board comparison.
struct TFolgeZeile {
    std::string Name;
    std::string Stellung;
    std::uint8_t Farbe;
    std::string Zug;
    TZugFolge Folge;
    bool Umwandlung, KoenigGeschlagen, Schach, Matt;
    std::string Danach; // the board afterwards, empty when unchanged
    // Test listings name the row, not its bytes.
    friend void PrintTo(const TFolgeZeile& z, std::ostream* os) { *os << z.Name; }
};

class SpielzugFolgen : public Spielzug, public ::testing::WithParamInterface<TFolgeZeile> {};

TEST_P(SpielzugFolgen, ResultAndBoard) {
    const auto& z = GetParam();
    Stelle(z.Stellung, z.Farbe);
    // The whole game is copied, not just the board, so that a refused move can be shown to leave
    // record, rights and counters alone as well.
    const TSpielstand vorher = Spiel;
    const TZugAusgang e = SpieleZug(ZugAus(z.Zug));

    EXPECT_EQ(e.Folge, z.Folge);
    EXPECT_EQ(e.Umwandlung, z.Umwandlung);
    EXPECT_EQ(e.KoenigGeschlagen, z.KoenigGeschlagen);
    EXPECT_EQ(e.Schach, z.Schach);
    EXPECT_EQ(e.Matt, z.Matt);
    // This covers both kinds of refusal. IntoCheck is a proper king step from e1 to d1, but the
    // rook on d8 attacks d1, so the game must look as if the move had never been tried.
    if (z.Folge != TZugFolge::Gezogen) {
        EXPECT_EQ(Spiel, vorher);
        return;
    }
    EXPECT_EQ(Spiel.Brett, Stellung(z.Danach));
    EXPECT_EQ(Spiel.Zugfarbe, Gegner(z.Farbe));
    EXPECT_EQ(Spiel.Protokoll(1, z.Farbe), ZugAus(z.Zug));
    // The number rises only after Black's half-move: starting from 1, a white move leaves 1 and a
    // black move gives 2.
    EXPECT_EQ(Spiel.Zugnummer, z.Farbe == Schwarz ? 2 : 1);
    // The check flag belongs to the side that must answer, not to the mover. In TakesTheKing no
    // king is left to attack, so both Schach and this flag stay off.
    EXPECT_EQ(Spiel.ImSchach[Gegner(z.Farbe)], z.Schach ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SpielzugFolgen,
    ::testing::Values(TFolgeZeile{"Quiet", "Ke1 Nb1 ke8", Weiss, "b1c3", TZugFolge::Gezogen, false,
                                  false, false, false, "Ke1 Nc3 ke8"},
                      TFolgeZeile{"AgainstTheRules", "Ke1 Nb1 ke8", Weiss, "b1b3",
                                  TZugFolge::Regelwidrig, false, false, false, false, ""},
                      TFolgeZeile{"IntoCheck", "Ke1 ke8 rd8", Weiss, "e1d1",
                                  TZugFolge::SelbstSchach, false, false, false, false, ""},
                      TFolgeZeile{"CastlingMovesTheRook", "Ke1 Rh1 ke8", Weiss, "e1g1",
                                  TZugFolge::Gezogen, false, false, false, false, "Kg1 Rf1 ke8"},
                      TFolgeZeile{"PromotionToQueenGivesCheck", "Ke1 Pa7 kh8", Weiss, "a7a8",
                                  TZugFolge::Gezogen, true, false, true, false, "Ke1 Qa8 kh8"},
                      TFolgeZeile{"BlackPromotes", "Ke1 pb2 kh8", Schwarz, "b2b1",
                                  TZugFolge::Gezogen, true, false, true, false, "Ke1 qb1 kh8"},
                      TFolgeZeile{"TakesTheKing", "Ke1 Rd1 kd8", Weiss, "d1d8", TZugFolge::Gezogen,
                                  false, true, false, false, "Ke1 Rd8"},
                      TFolgeZeile{"BackRankMate", "Kg1 Ra1 kg8 pf7 pg7 ph7", Weiss, "a1a8",
                                  TZugFolge::Gezogen, false, false, true, true,
                                  "Kg1 Ra8 kg8 pf7 pg7 ph7"}),
    ZeilenName<TFolgeZeile>);

TEST_F(Spielzug, SilencedDisplaySeesNoCastlingAndComesBack) {
    // Counts both kinds of drawing call together, so a single zero proves that neither half of the
    // castling reached this display.
    struct TZaehler : TBrettAnzeige {
        int Aufrufe = 0;
        void ZeichneFigur(int, TKoord) override { ++Aufrufe; }
        void FuelleFeld(TKoord) override { ++Aufrufe; }
    } zaehler;
    BrettAnzeige = &zaehler;
    Stelle("Ke1 Ra1 ke8", Weiss);
    {
        // The silence lasts as long as this object lives. The inner block ends its life before the
        // checks, which then expect the earlier display pointer to be back in place.
        TStilleAnzeige still;
        EXPECT_EQ(SpieleZug(ZugAus("e1c1")).Folge, TZugFolge::Gezogen);
    }
    EXPECT_EQ(zaehler.Aufrufe, 0);
    EXPECT_EQ(BrettAnzeige, &zaehler);
    EXPECT_EQ(Spiel.Brett, Stellung("Kc1 Rd1 ke8"));
    // Castling costs White its right at index 0, while Black's at index 1 stays set.
    EXPECT_EQ(Spiel.Rochade, (std::array<TBool, 3>{0, 1, 0}));
}

} // namespace
