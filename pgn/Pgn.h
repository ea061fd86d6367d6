#pragma once
// A saved game as PGN (Portable Game Notation) in its export format: the seven
// tag roster with unknown values, then the recorded moves replayed from the
// starting position and told in Standard Algebraic Notation.
//
// What the record cannot tell as a standard game is said in English comments,
// since PGN files are read worldwide: a recorded move that standard chess does
// not allow ends the move text before it; moves beyond the record's 279 are
// missing; a record that does not lead to the stored board is no game of its own.

#include "PgnTags.h"
#include "SpielstandDatei.h"
#include "VolleRegeln.h"

#include <cstdint>
#include <span>
#include <string>

// Lines of at most 79 characters, each ending in '\n', and an empty line after
// the moves.
[[nodiscard]] std::string PgnText(const TSpielstandDatei& Stand);
// The same with the given tags. A mate or stalemate on the board gives the
// result; otherwise a decided Result tag (1-0, 0-1, 1/2-1/2) stands when the
// whole game is told, and "*" in every other case.
[[nodiscard]] std::string PgnText(const TSpielstandDatei& Stand, const TPgnTags& Tags);
// The live game, whose result the players decided themselves (a resignation,
// an agreed draw): a decided Result tag is written after any number of moves,
// also when the game went on beyond the record's 279. A mate or stalemate on
// the board still gives the board's result, and a move text that ends before
// the game does (at a move standard chess does not allow) still ends in "*".
[[nodiscard]] std::string PgnTextMitErgebnis(const TSpielstandDatei& Stand, const TPgnTags& Tags);
// Both under the rules chosen. Under the full rules of chess the record is
// replayed by them: a capture en passant is written as the pawn's capture, and
// each promotion with the piece `Umwandlungen` names for its half-move (0 =
// White's first; a queen where it names none, which is all a game file knows).
[[nodiscard]] std::string PgnText(const TSpielstandDatei& Stand, const TPgnTags& Tags,
                                  TRegelwerk Regeln,
                                  std::span<const std::uint8_t> Umwandlungen = {});
[[nodiscard]] std::string PgnTextMitErgebnis(const TSpielstandDatei& Stand, const TPgnTags& Tags,
                                             TRegelwerk Regeln,
                                             std::span<const std::uint8_t> Umwandlungen = {});
