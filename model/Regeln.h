#pragma once
// The movement rules and the check and checkmate tests. Each takes the board
// by value and judges its own copy.

#include "Typen.h"

#include <cstdint>

// Whether a square lies on the board; a record from a file may hold any bytes.
[[nodiscard]] constexpr bool AufDemBrett(TKoord k) {
    return k.Spalte <= 7 && k.Reihe >= 1 && k.Reihe <= 8;
}
[[nodiscard]] constexpr bool AufDemBrett(TZug z) {
    return AufDemBrett(z.Von()) && AufDemBrett(z.Nach());
}

// Whether this step is a castling: the program castles whenever a king steps
// two files along its rank from file E, which the plain movement rules never
// allow. `Von` must be on the board.
[[nodiscard]] constexpr bool IstRochade(const TBrett& b, TKoord Von, TKoord Nach) {
    return b[Von].Figur == Koenig && Von.Spalte == 4 && Nach.Reihe == Von.Reihe &&
           (Nach.Spalte == 2 || Nach.Spalte == 6);
}
[[nodiscard]] constexpr bool IstRochade(const TBrett& b, TZug z) {
    return IstRochade(b, z.Von(), z.Nach());
}

// Whether the piece on `Von` may move to `Nach` by the rules of its kind.
// With nurPruefen false a castling move is considered too and, when allowed,
// its rook's half is carried out on the live board and on the screen; a side
// to move or a king whose colour is neither Weiss nor Schwarz (only a game
// file can bring one) never castles.
// With nurPruefen true nothing outside the answer is read or changed.
[[nodiscard]] bool ZugGueltig(TKoord Von, TKoord Nach, TBrett Stellung, bool nurPruefen);

// Whether the king of `Seite` is attacked. With several kings of that colour
// the last one in scan order counts; with none the answer is false.
[[nodiscard]] bool KoenigBedroht(std::uint8_t Seite, TBrett Stellung);

// Whether `Seite` has no move that leaves its king unattacked (stalemate too).
// A square left by a trial move becomes {Leer, Keine}, the value of LeerFeld
// after start-up, so the answer depends on the arguments alone.
[[nodiscard]] bool IstMatt(std::uint8_t Seite, TBrett Stellung);
