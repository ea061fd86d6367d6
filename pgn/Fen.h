#pragma once
// The position in Forsyth-Edwards Notation, for pasting into another chess
// program or a web page.

#include "Spielstand.h"

#include <string>

// Board, side to move, castling, en passant, half-move clock and move number:
//
// - a castling letter (K Q k q) stands where that side's castling flag is set
//   and its king and that rook still stand on their starting squares;
// - en passant is always "-": the program knows no such capture;
// - the half-move clock (half-moves since the last pawn move or capture) is
//   counted from the record when the record replays from the starting
//   position under the program's rules to exactly this board, else it is 0;
// - the move number is Zugnummer.
//
// Bytes outside the piece and colour codes (only a damaged file could bring
// them) read as an empty square.
[[nodiscard]] std::string FenText(const TSpielstand& Stand);
