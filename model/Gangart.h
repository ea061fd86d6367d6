#pragma once
// How the pieces move, as tables that the program's rules and the full rules
// of chess share. Internal to the model.

#include "Typen.h"

#include <array>
#include <cstdint>

namespace gangart {

struct TSchritt {
    int dF;
    int dR;
};

// Lines first, then diagonals: a rook owns the first half, a bishop the second,
// queen and king all eight. Every half holds each direction with its opposite,
// so "the attacker may move along i towards the king" is the same question as
// "the king looks along i at the attacker".
inline constexpr std::array<TSchritt, 8> Richtungen{
    {{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}}};
inline constexpr std::array<TSchritt, 8> Springerschritte{
    {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}}};

// How each kind moves, indexed by Figur; the pawn has a rule of its own.
struct TGangart {
    int Erste;    // first direction in Richtungen (or Springerschritte)
    int Anzahl;   // number of directions
    bool Weit;    // slides over free squares; otherwise one step only
    bool Springt; // steps from Springerschritte, nothing between is looked at
};
inline constexpr std::array<TGangart, Bauer> Gangarten{{
    {0, 4, true, false},  // Turm
    {0, 8, false, true},  // Springer
    {4, 4, true, false},  // Laeufer
    {0, 8, true, false},  // Dame
    {0, 8, false, false}, // Koenig
}};

[[nodiscard]] constexpr bool AufDemBrett(int f, int r) {
    return f >= 0 && f <= 7 && r >= 1 && r <= 8;
}

// A free square is one of no colour; its kind byte is not looked at.
[[nodiscard]] constexpr bool Frei(TFeld f) {
    return f.Farbe == Keine;
}

// Direction a pawn of colour `Farbe` moves in; anything but White moves as Black.
[[nodiscard]] constexpr int Vorwaerts(std::uint8_t Farbe) {
    return Farbe == Weiss ? 1 : -1;
}
[[nodiscard]] constexpr int Grundreihe(std::uint8_t Farbe) {
    return Farbe == Weiss ? 2 : 7;
}

} // namespace gangart
