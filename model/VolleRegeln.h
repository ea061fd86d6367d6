#pragma once
// The full rules of chess, beside the program's simplified ones: capture en
// passant, promotion to any piece, castling rights per rook and the draw
// rules. A position here is what the full rules need to know: the board, the
// side to move, which rooks may still castle, the file of a pawn that has
// just moved two squares and the half-moves since the last capture or pawn
// move. Nothing here reads or changes the live game; SpieleZug (Spielzug.h)
// plays on it.

#include "Typen.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// Which rules judge the moves: the program's own, or the full rules of chess.
enum class TRegelwerk : std::uint8_t { Einfach, Voll };

// Castling rights, one bit per rook: that king and that rook have not moved,
// and the rook has not been taken on its square.
enum TRochaderecht : std::uint8_t {
    WeissKurz = 1,
    WeissLang = 2,
    SchwarzKurz = 4,
    SchwarzLang = 8,
    AlleRochaden = 15
};

// What the full rules know of a game beyond its board and side to move.
struct TVollRechte {
    std::uint8_t Rochaden = AlleRochaden; // TRochaderecht bits
    std::int8_t EnPassant = -1;           // file of a pawn that has just moved two squares
    std::uint16_t Halbzuege = 0;          // half-moves since the last capture or pawn move
    friend constexpr bool operator==(const TVollRechte&, const TVollRechte&) = default;
};
static_assert(sizeof(TVollRechte) == 4);

struct TVollStellung {
    TBrett Brett;
    std::uint8_t Zugfarbe = Weiss;
    TVollRechte Rechte;
    friend constexpr bool operator==(const TVollStellung&, const TVollStellung&) = default;
};

// A move with the piece a pawn becomes on the last rank (Leer for every other move).
struct TVollZug {
    TZug Zug{};
    std::uint8_t Umwandlung = Leer;
    friend constexpr bool operator==(const TVollZug&, const TVollZug&) = default;
};

[[nodiscard]] TVollStellung VollGrundstellung();

// Every legal move of the side to move; a promotion comes four times, Dame first.
[[nodiscard]] std::vector<TVollZug> LegaleZuege(const TVollStellung& Stellung);
// Whether the side to move has any legal move.
[[nodiscard]] bool HatLegalenZug(const TVollStellung& Stellung);

// How the full rules judge one move of the side to move.
enum class TVollUrteil : std::uint8_t {
    Erlaubt,
    Regelwidrig,  // no move of that piece, or castling without the right, out of or through check
    SelbstSchach, // the king would be left (or put) in check
};
// A pawn that reaches the last rank with Umwandlung Leer becomes a queen; any
// other piece than Dame, Turm, Laeufer or Springer is refused.
[[nodiscard]] TVollUrteil Beurteile(const TVollStellung& Stellung, TVollZug Zug);
// For the walk of a record (Nachspiel.h): an allowed move is played.
[[nodiscard]] constexpr bool IstGespielt(TVollUrteil Urteil) {
    return Urteil == TVollUrteil::Erlaubt;
}

// What a move did besides moving its piece, for drawing it.
struct TVollWirkung {
    bool Rochade = false;
    TKoord TurmVon{}, TurmNach{}; // castling: where its rook came from and went
    bool EnPassant = false;
    TKoord Geschlagen{};            // en passant: the square of the pawn taken
    std::uint8_t Umwandlung = Leer; // the piece a pawn became, Leer when none
};
// Plays an allowed move: the board, the rights, the clock and the side to move.
TVollWirkung Ziehe(TVollStellung& Stellung, TVollZug Zug);
// The rights after `Zug` was played on `Vorher`, whichever rules allowed it:
// a move from or to a king's or rook's square gives up that castling, a
// pawn's double step opens en passant for one move, a capture or pawn move
// starts the clock again.
[[nodiscard]] TVollRechte RechteNach(const TVollRechte& Rechte, const TBrett& Vorher, TZug Zug);
// The rights of a game whose moves are not known: castling with each rook
// that stands on its square beside its king, where the program's castling
// flag of that side is set; no en passant; the clock at 0.
[[nodiscard]] TVollRechte RechteAus(const TBrett& Brett, const std::array<TBool, 3>& Rochade);

// Whether the side to move stands in check.
[[nodiscard]] bool ImSchach(const TVollStellung& Stellung);

// Move sequences to the given depth: the number a correct move generator is
// checked against.
[[nodiscard]] std::uint64_t Perft(const TVollStellung& Stellung, int Tiefe);

// Forsyth-Edwards Notation: the six fields, the last two may be left out.
// Returns nothing on malformed input.
[[nodiscard]] std::optional<TVollStellung> StellungAusFen(std::string_view Fen);

// What makes two positions the same for the repetition rules: the board, the
// side to move, the castling rights (only where king and rook still stand) and
// the en-passant right only where a capture en passant is really possible.
struct TStellungsSchluessel {
    std::array<std::uint8_t, 34> Bytes{};
    friend constexpr bool operator==(const TStellungsSchluessel&,
                                     const TStellungsSchluessel&) = default;
};
[[nodiscard]] TStellungsSchluessel Schluessel(const TVollStellung& Stellung);

// The draw bookkeeping after one half-move, small enough for a history to keep
// one per half-move.
struct TRemisBuch {
    TStellungsSchluessel Schluessel;
    std::uint16_t Halbzuege = 0; // half-moves since the last capture or pawn move
    std::uint8_t Vorkommen = 1;  // how often this position has stood, this time included
    friend constexpr bool operator==(const TRemisBuch&, const TRemisBuch&) = default;
};
// The bookkeeping for `Stellung`, reached after the positions of `Bisher`
// (oldest first; the game's first position too).
[[nodiscard]] TRemisBuch RemisBuchFuer(const TVollStellung& Stellung,
                                       std::span<const TRemisBuch> Bisher);
// The same for a history kept elsewhere: `Frueher(i)` is the bookkeeping
// i + 1 half-moves back, for i < Anzahl.
[[nodiscard]] TRemisBuch
RemisBuchFuer(const TVollStellung& Stellung, std::size_t Anzahl,
              const std::function<const TRemisBuch&(std::size_t)>& Frueher);

enum class TRemisGrund : std::uint8_t {
    Keiner,
    Dreifach,             // threefold repetition: may be claimed
    FuenfzigZuege,        // fifty moves without capture or pawn move: may be claimed
    Fuenffach,            // fivefold repetition: the game is drawn
    FuenfundsiebzigZuege, // seventy-five moves: the game is drawn (unless the last move mated)
    ToteStellung,         // no mate is possible any more: the game is drawn
};
// What ends the game by itself, Keiner when nothing does.
[[nodiscard]] TRemisGrund RemisEnde(const TRemisBuch& Buch, const TBrett& Brett);
// What a player may claim now, Keiner when nothing (repetition first).
[[nodiscard]] TRemisGrund RemisAnspruch(const TRemisBuch& Buch);
// What arises with this half-move and is told once: the third occurrence of
// a position, the hundredth half-move without capture or pawn move.
[[nodiscard]] constexpr bool DreifachNeu(const TRemisBuch& Buch) {
    return Buch.Vorkommen == 3;
}
[[nodiscard]] constexpr bool FuenfzigNeu(const TRemisBuch& Buch) {
    return Buch.Halbzuege == 100;
}
// No sequence of legal moves can mate: only kings, one minor piece at most,
// or only bishops all on squares of one colour.
[[nodiscard]] bool IstToteStellung(const TBrett& Brett);
