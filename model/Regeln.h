#pragma once
// The movement rules and the check and checkmate tests. Each takes the board
// by value and judges its own copy.

#include "Typen.h"

#include <cstdint>

// Whether the piece on `Von` may move to `Nach` by the rules of its kind.
// With nurPruefen false a castling move is considered too and, when allowed,
// its rook's half is carried out on the live board and on the screen.
// With nurPruefen true nothing outside the answer is read or changed.
[[nodiscard]] bool ZugGueltig(TKoord Von, TKoord Nach, TBrett Stellung, bool nurPruefen);

// Whether the king of `Seite` is attacked. With several kings of that colour
// the last one in scan order counts; with none the answer is false.
[[nodiscard]] bool KoenigBedroht(std::uint8_t Seite, TBrett Stellung);

// Whether `Seite` has no move that leaves its king unattacked (stalemate too).
[[nodiscard]] bool IstMatt(std::uint8_t Seite, TBrett Stellung);
