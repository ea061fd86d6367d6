#pragma once
// The record in German short algebraic notation, as a German score sheet
// writes it: K D T L S for king, queen, rook, bishop and knight, no letter for
// a pawn, x for a capture, + for check, # for mate, 0-0 and 0-0-0 for
// castling, e8D for a promotion, and a from-file, from-rank or from-square
// where PGN would give one.
//
// The texts tell the game as the program played it, not as standard chess
// would judge it: a castling the program allows (across an attacked square,
// or with its rook gone from the corner) is 0-0 or 0-0-0, a move that takes
// the king is written like any capture, and # marks the position the program
// calls checkmate, where a pawn's en-passant capture, which the program does
// not know, is no way out.

#include "Partie.h"
#include "Typen.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One move in German notation, for the move list: `Zug` played by `Seite` on
// `Vorher`. Costs the same at any move number, so a list can append the move
// just played. Meant for a move the program plays there; a move whose
// from-square holds no piece of `Seite` is given in the program's own move
// text (E2-E4), one with a square off the board as "??-??".
[[nodiscard]] std::string DeutscherSanText(const TBrett& Vorher, std::uint8_t Seite, TZug Zug);

// A move under the full rules of chess in German notation: e8S for a
// promotion to a knight, exd6 for a capture en passant. Only for a legal move.
[[nodiscard]] std::string VollDeutscherSanText(const TVollStellung& Vorher, TVollZug Zug);

// Whether the program plays `Zug` for the side to move of `Stand`, as the
// replay of a record asks: its rules allow it, the mover's king is not left
// attacked, and a castling side is not in check.
[[nodiscard]] bool ProgrammSpielt(const TPartieStand& Stand, TZug Zug);

// Plays `Zug` on `Stand` when the program plays it there (ProgrammSpielt);
// says whether it did. The judge of a walk under the program's rules.
bool ZieheWieProgramm(TPartieStand& Stand, TZug Zug);

// How many half-moves the record of a game holds when `Zugfarbe` is to move
// at move `Zugnummer`: none before move 1, at most the record's 558.
[[nodiscard]] int ProtokollHalbzuege(std::int32_t Zugnummer, std::uint8_t Zugfarbe);

struct TZugliste {
    std::vector<std::string> Texte; // one per half-move, White's first
    // How many of them, from the first, follow from the starting position
    // under the program's rules. From the first one that does not, every
    // entry is given in the program's own move text (E2-E4), an empty one
    // as "??-??": the position it was played in is not known.
    std::size_t Nachgespielt = 0;
};

// The first `Halbzuege` entries of the record (see ProtokollHalbzuege),
// replayed from the starting position.
[[nodiscard]] TZugliste DeutscheZugliste(const TProtokoll& Protokoll, int Halbzuege);
