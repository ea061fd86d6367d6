/*
 * Builds the starting board as a value and installs it in `Spiel` together with the matching
 * per-game state; the start-up path then adds the values that a new game leaves alone.
 */
#include "Spielstand.h"

namespace {
constexpr std::array<std::uint8_t, 8> Grundreihe{Turm,   Springer, Laeufer,  Dame,
                                                 Koenig, Laeufer,  Springer, Turm};
}

TBrett GrundstellungsBrett() {
    TBrett b{};
    for (int f = 0; f < 8; ++f) {
        for (int r = 1; r <= 8; ++r) {
            b(f, r).Farbe = r <= 2 ? Weiss : r >= 7 ? Schwarz : Keine;
        }
        b(f, 2).Figur = Bauer;
        b(f, 7).Figur = Bauer;
        for (int r = 3; r <= 6; ++r) {
            // The zeroed board reads as Turm (0) everywhere, so empty squares need Leer written
            // explicitly.
            b(f, r).Figur = Leer;
        }
        b(f, 1).Figur = Grundreihe[f];
        b(f, 8).Figur = Grundreihe[f];
    }
    return b;
}

void Grundstellung() {
    Spiel.Brett = GrundstellungsBrett();
    Spiel.Rochade[Weiss] = 1;
    Spiel.Rochade[Schwarz] = 1;
    Spiel.ImSchach = {0, 0};
    Spiel.Ausgewaehlt = 0;
    Spiel.Zugnummer = 1;
    Spiel.Zugfarbe = Weiss;
    Spiel.Protokoll = LeerProtokoll;
}

void Startwerte(std::int32_t Feldgroesse) {
    Grundstellung();
    // Zeroed, LeerFeld would equal {Turm, Weiss}, and each vacated square would turn into a white
    // rook.
    Spiel.LeerFeld = {Leer, Keine};
    Spiel.Feldgroesse = Feldgroesse;
    // Index = Figur + offset: a white Bauer gives 5 + 0 = 5, a black Turm 0 + 7 = 7.
    Spiel.Bildversatz = {0, 7};
}
