#pragma once
// A game replayed move by move, judged twice: by the program's own rules, which
// the record was played under, and by the rules of standard chess, which every
// other chess program expects. Moves are told in Standard Algebraic Notation.

#include "Typen.h"
#include "VolleRegeln.h"

#include <array>
#include <cstdint>
#include <string>

struct TPartieStand {
    TBrett Brett;
    std::uint8_t Zugfarbe = Weiss;
    // The program's castling flag per side: cleared only when the king moves.
    std::array<bool, 2> Rochade{true, true};
    // Standard chess also wants the rook unmoved: [side][0 queen-side, 1 king-side].
    std::array<std::array<bool, 2>, 2> Turmrecht{{{true, true}, {true, true}}};
    // File of a pawn that has just moved two squares, or -1; only standard
    // chess may take it en passant.
    int DoppelschrittSpalte = -1;
};

[[nodiscard]] TPartieStand Anfangsstand();

enum class TUrteil : std::uint8_t {
    Erlaubt,            // allowed by the program and by standard chess
    Programmwidrig,     // the program itself would have refused it
    KoenigGeschlagen,   // takes a king
    RochadeOhneTurm,    // castles after its rook has moved or been taken
    RochadeAusSchach,   // castles while the king is attacked
    RochadeDurchSchach, // the king passes over an attacked square
};

// Judges the move of the side to move; a square off the board is Programmwidrig.
[[nodiscard]] TUrteil Beurteile(const TPartieStand& Stand, TZug Zug);

// A walk of a record (GeheProtokoll) under standard chess plays only what is allowed.
[[nodiscard]] constexpr bool IstGespielt(TUrteil Urteil) {
    return Urteil == TUrteil::Erlaubt;
}

// Plays the move as the program does: castling moves the rook from the corner,
// a pawn on the last rank becomes a queen; then the turn passes.
void Ziehe(TPartieStand& Stand, TZug Zug);

// The move in Standard Algebraic Notation with its check or mate sign; only
// for a move Beurteile allows.
[[nodiscard]] std::string SanText(const TPartieStand& Vorher, TZug Zug);

// Whether the side to move is checkmated by the rules of standard chess, where
// an en-passant capture can be the way out.
[[nodiscard]] bool IstSchachmatt(const TPartieStand& Stand);

// Whether the side to move is stalemated by the rules of standard chess: not
// in check and without a legal move. Castling is never the only move left (the
// king could step to the square it passes), but an en-passant capture can be.
[[nodiscard]] bool IstPatt(const TPartieStand& Stand);

// A move under the full rules of chess in Standard Algebraic Notation with its
// check or mate sign: a capture en passant as the pawn's capture (exd6), a
// promotion with its piece (e8=N). Only for a legal move.
[[nodiscard]] std::string VollSanText(const TVollStellung& Vorher, TVollZug Zug);
