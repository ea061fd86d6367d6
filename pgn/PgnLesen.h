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
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

// One game as it stands in the text, its moves not yet judged.
struct TPgnPartie {
    TPgnTags Tags;
    bool AndereStellung = false;    // a SetUp or FEN tag: starts from another position
    std::vector<std::string> Zuege; // the main line in SAN, as written (marks removed); only
                                    // the first 2 * MaxZuege + 1, which is all a replay can use
    std::size_t Halbzuege = 0;      // every half-move of the main line, also those not kept
    std::size_t Zeile = 0;          // line of the text where the game begins (1-based)
    std::string Fehler; // why the game's text cannot be read ("Partie 2, Zeile 14: …")
    [[nodiscard]] bool Lesbar() const { return Fehler.empty(); }
};

// A PGN text split into games without reading them: for each game only where
// its reading starts, eight bytes, so that a database of a million games is
// listed at once and a text of nothing but results costs next to nothing.
// Tags and moves are read when a game is asked for. A result with neither tags
// nor moves before it is no game and is passed over.
//
// A byte order mark and Windows line ends are allowed. What makes a game's text
// unreadable (an unclosed comment or variation, a broken tag, a character that
// has no place in the moves) spoils that game only: it is still counted and
// listed, and its message names the game's number and the line, "Partie 2,
// Zeile 14: …". Whether the moves are moves is left to PgnNachspielen. Tags
// after moves begin a new game even when the result before them is missing.
class TPgnDatenbank {
public:
    // Reads the whole text once, in time linear in its length, and keeps it:
    // the games are read from it later.
    explicit TPgnDatenbank(std::string Text);

    // Why the text as a whole holds no game (empty when it holds one): no game
    // in it, or larger than PgnHoechstGroesse.
    [[nodiscard]] const std::string& Fehler() const { return fehler_; }
    [[nodiscard]] bool Ok() const { return fehler_.empty(); }
    [[nodiscard]] std::size_t Anzahl() const { return eintraege_.size(); }

    // Game `Index` (0-based, below Anzahl()) read whole; its messages call it
    // "Partie <Index + 1>".
    [[nodiscard]] TPgnPartie Partie(std::size_t Index) const;
    // Only its tags, as far as they can be read, without its moves: a result
    // that only the end of the moves gives is not in them.
    [[nodiscard]] TPgnTags Tags(std::size_t Index) const;
    // Whether Partie(Index).Fehler is empty, without reading the game.
    [[nodiscard]] bool Lesbar(std::size_t Index) const { return !eintraege_[Index].Kaputt; }

    // Where the reading of a game starts: just after the game before it, so that
    // it starts as the reading of the whole text reached that point.
    struct TEintrag {
        std::uint32_t Anfang;
        std::uint32_t Zeile : 30;
        std::uint32_t Zeilenanfang : 1; // whether a '%' there would begin an escape line
        std::uint32_t Kaputt : 1;
    };

private:
    std::string text_;
    std::deque<TEintrag> eintraege_; // a deque: growing never copies it whole
    std::string fehler_;
};

// Far beyond any archive a person picks a game from; a larger file is not read
// into memory whole. Offsets into a text of this size fit the index's 32 bits.
inline constexpr std::size_t PgnHoechstGroesse = std::size_t{64} << 20;

// A piece of the text as a message quotes it: at most `Hoechstens` characters
// and then "…", every byte that is not valid UTF-8 and every control
// character (the controls that turn the direction of what follows, U+202A to
// U+202E and U+2066 to U+2069, too) shown as U+FFFD.
[[nodiscard]] std::string PgnZitat(std::string_view Text, std::size_t Hoechstens = 40);

// Whether the text starts with one of the controls that turn the direction of
// what follows (U+202A to U+202E, U+2066 to U+2069). The PGN keeps them as
// typed; a message's quote and what the window shows of a game leave them out.
[[nodiscard]] bool IstRichtungszeichen(std::string_view Text);

// A game replayed under the program's rules: the five saved values and the
// check flags after the last move, and the history of its half-moves.
struct TPgnSpiel {
    TSpielstandDatei Spielstand{};
    std::array<TBool, 2> ImSchach{};
    std::string Fehler; // names the game (Nummer), the move number and the move, and why
    TVerlauf Verlauf;
    [[nodiscard]] bool Ok() const { return Fehler.empty(); }
};

// Nummer (1-based) names the game in messages. Refused: a game whose text
// cannot be read (with its Fehler), a tag value longer than
// PgnTagHoechstlaenge, another starting position, a move that is
// not legal under the standard rules, a move the program cannot record (en
// passant, promotion to anything but a queen), more than the record's 279
// moves. A move's message reads "Partie 1, Zug 14 (Schwarz: Nxe5): <why>",
// the move quoted as PgnZitat quotes it.
//
// The game is replayed once, by TVerlauf::Nachspielen on the borrowed live
// `Spiel`, from a new game of a freshly started program (so the third castling
// byte is 0); `Spiel` is put back afterwards, whatever the outcome. The moves'
// text is judged by standard chess alongside, which is what tells a move
// written in SAN from the others.
//
// Under the full rules of chess (Regeln Voll) captures en passant and
// promotions to any piece are played too, and the history keeps them.
[[nodiscard]] TPgnSpiel PgnNachspielen(const TPgnPartie& Partie, int Nummer,
                                       TRegelwerk Regeln = TRegelwerk::Einfach);

// The whole of a PGN file, read the way a game file is read: only a regular
// file, nothing that could block. A file beyond PgnHoechstGroesse gives
// NichtGeoeffnet with EFBIG.
[[nodiscard]] TDateiFehler PgnTextLesen(const std::string& Pfad, std::string& Text);
