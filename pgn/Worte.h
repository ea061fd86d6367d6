#pragma once
// The game in words, as a screen reader speaks it: a half-move with the piece
// named ("Springer f3", "Dame schlägt d5, Schach", "kurze Rochade"), the side
// that made it, how a game ended, and where the game stands. German UTF-8.

#include "Spielzug.h"
#include "Typen.h"

#include <cstdint>
#include <string>
#include <string_view>

// "Weiß" or "Schwarz".
[[nodiscard]] std::string_view SeiteInWorten(std::uint8_t Seite);

// `Zug` played by `Seite` on `Vorher` in words, without the side: the piece,
// the from-file, -rank or -square where the notation needs one, "schlägt"
// for a capture, the square, a promotion, check or mate. A move that does not
// follow from the board (its from-square holds no piece of `Seite`) is given
// as the program's move text ("e2-e4").
[[nodiscard]] std::string ZugInWorten(const TBrett& Vorher, std::uint8_t Seite, TZug Zug);

// A move already in German notation ("exd6", "e8S+") in words, as ZugInWorten says it.
[[nodiscard]] std::string SanInWorten(std::string_view San);

// "Weiß gewinnt", "Schwarz gewinnt", "Remis", "offen".
[[nodiscard]] std::string_view SiegerInWorten(TErgebnis Ergebnis);

// How a game came to its end.
enum class TEnde : std::uint8_t {
    Matt,             // the last move mated
    Patt,             // the side to move has no move and is not in check
    KoenigGeschlagen, // the last move took a king
    Aufgabe,          // the side to move resigned
    Vereinbart,       // a draw by agreement
    Eingetragen,      // the result was entered with the game's data
};

// "Schachmatt, Weiß gewinnt", "Patt, Remis", "Schwarz gibt auf", "Remis
// vereinbart". `Seite` is the side that moved last (Matt, KoenigGeschlagen)
// or resigned (Aufgabe); `Ergebnis` names the winner where that is needed.
[[nodiscard]] std::string EndeInWorten(TEnde Ende, std::uint8_t Seite, TErgebnis Ergebnis);
