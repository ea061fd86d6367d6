#pragma once
// A text picture of a board and a compact way to set one up, so that tests and
// tools can speak of positions as "Ke1 Ra1 ke8" instead of byte arrays.

#include "Typen.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

// Eight ranks, rank 8 first: white pieces as K Q R B N P, black as k q r b n p,
// '.' for an empty square, '?' for bytes outside the codes.
[[nodiscard]] std::string BrettText(const TBrett& Brett);
std::ostream& operator<<(std::ostream& os, const TBrett& Brett);

// An empty board with the listed pieces: "Ke1 Ra1 ke8", capital letters are
// white, small letters black. Returns nothing on malformed input.
[[nodiscard]] std::optional<TBrett> BrettAus(std::string_view Stellung);

// Parses "e4" or "E4".
[[nodiscard]] std::optional<TKoord> KoordAus(std::string_view Feld);

// An empty board: every square {Leer, Keine}.
[[nodiscard]] TBrett LeeresBrett();
