// Random positions: the check and mate tests against a plain search that asks
// the movement rules about every pair of squares, and every function against
// boards of arbitrary bytes (run it in the sanitizer build).

#include "RegelnHilfe.h"

#include "Regeln.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>

namespace {

using Zufall = std::mt19937;

std::uint8_t Byte(Zufall& z) {
    return static_cast<std::uint8_t>(z());
}
bool Wurf(Zufall& z, unsigned vonHundert) {
    return z() % 100 < vonHundert;
}

// Pieces of both sides with several or no kings; with `wild` some bytes lie
// outside the codes.
TBrett Zufallsbrett(Zufall& z, bool wild) {
    TBrett b = LeeresBrett();
    for (auto& spalte : b.Feld) {
        for (TFeld& feld : spalte) {
            if (Wurf(z, 60)) {
                continue;
            }
            feld = {static_cast<std::uint8_t>(z() % 6), static_cast<std::uint8_t>(z() % 2)};
            if (wild && Wurf(z, 30)) {
                feld.Figur = Wurf(z, 50) ? Byte(z) : static_cast<std::uint8_t>(z() % 8);
            }
            if (wild && Wurf(z, 30)) {
                feld.Farbe = Wurf(z, 50) ? Byte(z) : static_cast<std::uint8_t>(z() % 4);
            }
        }
    }
    for (int i = static_cast<int>(z() % 3); i > 0; --i) {
        b(static_cast<int>(z() % 8), static_cast<int>(z() % 8) + 1) = {Koenig, Weiss};
        b(static_cast<int>(z() % 8), static_cast<int>(z() % 8) + 1) = {Koenig, Schwarz};
    }
    return b;
}

// The check test as a plain search: find the last king in scan order and ask
// every piece of the other colour whether it may move there.
bool BedrohtDurchSuche(std::uint8_t Seite, const TBrett& b) {
    std::optional<TKoord> koenig;
    for (std::uint8_t f = 0; f < 8; ++f) {
        for (std::uint8_t r = 1; r <= 8; ++r) {
            if (b(f, r).Figur == Koenig && b(f, r).Farbe == Seite) {
                koenig = TKoord{f, r};
            }
        }
    }
    bool bedroht = false;
    for (std::uint8_t f = 0; koenig && f < 8; ++f) {
        for (std::uint8_t r = 1; r <= 8; ++r) {
            if (b(f, r).Farbe == Gegner(Seite) && ZugGueltig({f, r}, *koenig, b, true)) {
                bedroht = true;
            }
        }
    }
    return bedroht;
}

// The mate test as a plain search over every pair of squares.
bool MattDurchSuche(std::uint8_t Seite, const TBrett& Stellung) {
    TBrett probe = Stellung;
    bool matt = true;
    for (std::uint8_t vf = 0; vf < 8; ++vf) {
        for (std::uint8_t vr = 1; vr <= 8; ++vr) {
            for (std::uint8_t nf = 0; nf < 8; ++nf) {
                for (std::uint8_t nr = 1; nr <= 8; ++nr) {
                    const TKoord von{vf, vr};
                    const TKoord nach{nf, nr};
                    if (probe[von].Farbe != Seite || probe[nach].Farbe == Seite ||
                        !ZugGueltig(von, nach, probe, true)) {
                        continue;
                    }
                    const TBrett gesichert = probe;
                    probe[nach] = probe[von];
                    probe[von] = TFeld{Leer, Keine};
                    if (!BedrohtDurchSuche(Seite, probe)) {
                        matt = false;
                    }
                    probe = gesichert;
                }
            }
        }
    }
    return matt;
}

class RegelnZufallTest : public ::testing::Test, protected RegelnFixture {};

TEST_F(RegelnZufallTest, CheckAndMateAgreeWithThePlainSearch) {
    Zufall z(20240501);
    int bedroht = 0;
    int matt = 0;
    int faelle = 0;
    for (int i = 0; i < 1500; ++i) {
        const TBrett b = Zufallsbrett(z, i % 3 == 0);
        const std::uint8_t seiten[] = {Weiss, Schwarz, static_cast<std::uint8_t>(z() % 4), Byte(z)};
        for (const std::uint8_t seite : seiten) {
            ++faelle;
            const bool erwartetBedroht = BedrohtDurchSuche(seite, b);
            const bool erwartetMatt = MattDurchSuche(seite, b);
            ASSERT_EQ(KoenigBedroht(seite, b), erwartetBedroht) << "Seite " << int{seite} << b;
            ASSERT_EQ(IstMatt(seite, b), erwartetMatt) << "Seite " << int{seite} << b;
            bedroht += erwartetBedroht;
            matt += erwartetMatt;
        }
    }
    // Both answers must occur often, or the comparison proves little.
    EXPECT_GT(bedroht, faelle / 10);
    EXPECT_LT(bedroht, faelle - faelle / 10);
    EXPECT_GT(matt, faelle / 50);
    EXPECT_LT(matt, faelle - faelle / 10);
}

class Zaehler : public TBrettAnzeige {
public:
    int Bilder = 0;
    int Fuellungen = 0;
    void ZeichneFigur(int, TKoord Feld) override { Pruefe(Feld), ++Bilder; }
    void FuelleFeld(TKoord Feld) override { Pruefe(Feld), ++Fuellungen; }

private:
    static void Pruefe(TKoord Feld) {
        EXPECT_TRUE(Feld.Spalte <= 7 && Feld.Reihe >= 1 && Feld.Reihe <= 8);
    }
};

void ZufallsSpiel(Zufall& z) {
    Spiel.Zugfarbe = Wurf(z, 70) ? static_cast<std::uint8_t>(z() % 3) : Byte(z);
    Spiel.Rochade = {Byte(z), Byte(z), Byte(z)};
    Spiel.ImSchach = {static_cast<TBool>(Wurf(z, 30) ? Byte(z) : 0),
                      static_cast<TBool>(Wurf(z, 30) ? Byte(z) : 0)};
    Spiel.Bildversatz = {static_cast<std::int32_t>(z()), static_cast<std::int32_t>(z())};
    Spiel.LeerFeld = {Byte(z), Byte(z)};
}

// Arbitrary bytes everywhere: on the board, in the side to move and its tables.
// Judging alone answers the same whatever the game state and changes nothing;
// castling draws only inside the board.
TEST_F(RegelnZufallTest, ArbitraryBytesStayInsideTheTables) {
    Zufall z(7);
    Zaehler zaehler;
    int rochaden = 0;
    for (int i = 0; i < 200; ++i) {
        TBrett b{};
        for (auto& spalte : b.Feld) {
            for (TFeld& feld : spalte) {
                feld.Figur = Wurf(z, 40)   ? std::uint8_t{Leer}
                             : Wurf(z, 80) ? static_cast<std::uint8_t>(z() % 8)
                                           : Byte(z);
                feld.Farbe = Wurf(z, 80) ? static_cast<std::uint8_t>(z() % 4) : Byte(z);
            }
        }
        // A king on file E with room beside it, so that castling gets tried too.
        const int reihe = static_cast<int>(z() % 8) + 1;
        b(4, reihe).Figur = Koenig;
        for (const int f : {1, 2, 3, 5, 6}) {
            if (Wurf(z, 70)) {
                b(f, reihe).Figur = Leer;
            }
        }
        BrettAnzeige = Wurf(z, 80) ? &zaehler : nullptr;
        for (std::uint8_t vf = 0; vf < 8; ++vf) {
            for (std::uint8_t vr = 1; vr <= 8; ++vr) {
                for (std::uint8_t nf = 0; nf < 8; ++nf) {
                    for (std::uint8_t nr = 1; nr <= 8; ++nr) {
                        const TKoord von{vf, vr};
                        const TKoord nach{nf, nr};
                        ZufallsSpiel(z);
                        Spiel.Brett = b;
                        const int bilder = zaehler.Bilder;
                        const bool geprueft = ZugGueltig(von, nach, b, true);
                        ZufallsSpiel(z);
                        ASSERT_EQ(ZugGueltig(von, nach, b, true), geprueft);
                        ASSERT_EQ(Spiel.Brett, b);
                        ASSERT_EQ(zaehler.Bilder, bilder);
                        if (ZugGueltig(von, nach, b, false) && !geprueft) {
                            ++rochaden;
                        }
                    }
                }
            }
        }
        for (const std::uint8_t seite : {std::uint8_t{Weiss}, std::uint8_t{Schwarz}, Byte(z)}) {
            (void)KoenigBedroht(seite, b);
            (void)IstMatt(seite, b);
        }
    }
    EXPECT_GT(rochaden, 0);
    EXPECT_GT(zaehler.Bilder, 0);
    EXPECT_EQ(zaehler.Bilder, zaehler.Fuellungen);
}

} // namespace
