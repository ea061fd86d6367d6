#pragma once
// Reading PGN (Portable Game Notation): the text is split into games, each
// game's tags and the moves of its main line are taken out (comments,
// variations, NAGs, move numbers, "e.p." and annotation marks are read and
// dropped, as the standard says), and a game is then replayed from the
// starting position under the program's own rules, exactly as if its moves
// had been clicked. The replay borrows the live game and always puts it back,
// so a caller sees no change to it. Every message is German UTF-8, ready for the window or the
// tool to show.

#include "DateiZugriff.h"
#include "PgnTags.h"
#include "SpielstandDatei.h"
#include "Verlauf.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// One game as it stands in the text, its moves not yet judged.
struct TPgnPartie {
    TPgnTags Tags;
    bool AndereStellung = false;    // a SetUp or FEN tag: starts from another position
    std::vector<std::string> Zuege; // the main line in SAN, as written (marks removed)
    std::size_t Zeile = 0;          // line of the text where the game begins (1-based)
};

struct TPgnLeseErgebnis {
    std::vector<TPgnPartie> Partien;
    std::string Fehler; // why the text cannot be read; empty when it can
    [[nodiscard]] bool Ok() const { return Fehler.empty(); }
};

// Splits the whole text into games. A byte order mark and Windows line ends
// are allowed. A text without any game is an error. Only what makes the text
// unreadable as a whole fails here (an unclosed comment or variation, a broken
// tag, a character that has no place in the moves), named with the game's
// number and the line: "Partie 2, Zeile 14: …". Whether the moves are moves is
// left to PgnNachspielen, so that one odd game does not hide the others. Tags
// after moves begin a new game even when the result before them is missing.
[[nodiscard]] TPgnLeseErgebnis PgnLesen(std::string_view Text);

// A game replayed under the program's rules: the five saved values and the
// check flags after the last move, and the history of its half-moves.
struct TPgnSpiel {
    TSpielstandDatei Stand{};
    std::array<TBool, 2> ImSchach{};
    std::string Fehler; // names the game (Nummer), the move number and the move, and why
    TVerlauf Verlauf;
    [[nodiscard]] bool Ok() const { return Fehler.empty(); }
};

// Nummer (1-based) names the game in messages. Refused: another starting
// position, a move that is not legal under the standard rules, a move the
// program cannot record (en passant, promotion to anything but a queen), more
// than the record's 279 moves. A move's message reads
// "Partie 1, Zug 14 (Schwarz: Nxe5): <why>".
//
// The game is replayed once, by TVerlauf::Nachspielen on the borrowed live
// `Spiel`, from a new game of a freshly started program (so the third castling
// byte is 0); `Spiel` is put back afterwards, whatever the outcome. The moves'
// text is judged by standard chess alongside, which is what tells a move
// written in SAN from the others.
[[nodiscard]] TPgnSpiel PgnNachspielen(const TPgnPartie& Partie, int Nummer);

// Far beyond any archive a person picks a game from; a larger file is not read
// into memory whole.
inline constexpr std::size_t PgnHoechstGroesse = std::size_t{64} << 20;

// The whole of a PGN file, read the way a game file is read: only a regular
// file, nothing that could block. A file beyond PgnHoechstGroesse gives
// NichtGeoeffnet with EFBIG.
[[nodiscard]] TDateiFehler PgnTextLesen(const std::string& Pfad, std::string& Text);
