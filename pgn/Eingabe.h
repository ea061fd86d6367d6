#pragma once
// A move typed on the keyboard, understood against the live game. Accepted:
//
// - German short algebraic notation: Sf3, Lxb5+, exd5, e8D, Sbd2, T1a3, 0-0, 0-0-0,
//   and with the from-square written out: Sg1-f3;
// - the English letters of PGN: Nf3, Bxb5, e8=Q, O-O, O-O-O;
// - coordinates, in any case: e2e4, e2-e4, E2-E4, g1f3, e7e8 (e7e8q too).
//
// In notation a capital letter is a piece and a small one a file, as PGN has
// it: Bxc3 is a bishop, bxc3 a pawn. The letters that are no file (k q r t l
// s n) are read as pieces in either case, so sf3 is a knight too. A capital B
// or D followed by a from-rank and a small target file (D1d3, B2b4) is a piece
// with its rank, not coordinates. A trailing + # ! ? does not matter, an x
// need not be written for a capture, and a pawn reaching the last rank becomes
// a queen whether or not D (Q) is given: the program knows no other piece.
//
// A king's step two files sideways from file E is castling, as on the board.
//
// Under the full rules of chess a pawn may take en passant (exd6) and becomes
// the piece named after the square (e8S, e8=N, e8N; a queen when none is named).

#include "Spielstand.h"
#include "Typen.h"
#include "VolleRegeln.h"

#include <cstdint>
#include <string>
#include <string_view>

enum class TEingabeFolge : std::uint8_t {
    Zug,       // a move to play
    Ungueltig, // not understood, or not a move the rules allow here
    Unklar,    // more than one piece could make it
};

struct TEingabe {
    TEingabeFolge Folge = TEingabeFolge::Ungueltig;
    TZug Zug{}; // for Folge Zug: the squares of the two clicks
    // For Ungueltig and Unklar the whole reason, in German, starting with the
    // input as typed: "Sd2: Sb1 oder Sf3?", "Lxb5: Auf b5 steht nichts zu schlagen."
    std::string Grund;
    std::uint8_t Umwandlung = Leer; // for Folge Zug: the promotion piece named, Leer when none
};

// The one word ZugLabel shows for a move not played: "ungültig" or "unklar";
// empty for a move.
[[nodiscard]] std::string_view Kurzwort(TEingabeFolge Folge);

// Reads `Text` against the board, the side to move, its castling right and its
// check flag. Only moves of pieces of the side to move that the rules allow
// count; among those, a move is ambiguous only when two of them keep the
// mover's king safe (a pinned piece does not count). A move that would leave
// the mover's own king attacked is still returned as a move: played, it gets
// the same message as by mouse. When every candidate would, the first is
// returned; any of them gets that message.
// `Regeln` and `Rechte` say which rules judge the move, and the castling and
// en-passant rights the full rules go by.
[[nodiscard]] TEingabe ZugEingabe(const TSpielstand& Stand, std::string_view Text,
                                  TRegelwerk Regeln = TRegelwerk::Einfach,
                                  const TVollRechte& Rechte = {});
