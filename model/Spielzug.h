#pragma once
// One move played on the live game `Spiel`, exactly as the second click of the
// move entry plays it: judged by the rules, applied, taken back when it leaves
// the own king attacked, recorded, the castling right and the check flags kept
// up to date, the turn passed and the move number counted. The window draws
// and speaks around it; replaying a record (a take-back, a PGN game) calls it
// with the display silenced.

#include "BrettAnzeige.h"
#include "Spielstand.h"
#include "Typen.h"
#include "VolleRegeln.h"

#include <cstdint>

enum class TZugFolge : std::uint8_t {
    Regelwidrig,  // the rules refuse it; nothing has changed
    SelbstSchach, // it would leave the mover's king attacked; the game stands as before
    Gezogen,      // played and recorded
};

struct TZugAusgang {
    TZugFolge Folge = TZugFolge::Regelwidrig;
    bool WarImSchach = false;      // SelbstSchach: the mover stood in check (chooses the message)
    TFeld Gezogen{};               // the piece as it stood on its from-square
    bool Umwandlung = false;       // a pawn reached the last rank and became a queen
    bool KoenigGeschlagen = false; // the move took a king: the game is over
    bool Schach = false;           // the side now to move is attacked
    bool Matt = false;             // ... and has no way out
    std::uint8_t NeueFigur = Leer; // what the pawn became on the last rank
    // Only under the full rules:
    TRegelwerk Regeln = TRegelwerk::Einfach;
    bool EnPassant = false; // the pawn taken en passant stood beside the from-square
    bool Patt = false;      // the side now to move is not attacked and has no move
};

// A walk of a record (GeheProtokoll) on the live game goes on while moves are played.
[[nodiscard]] constexpr bool IstGespielt(const TZugAusgang& e) {
    return e.Folge == TZugFolge::Gezogen;
}

// How a game stands: still open, or decided and for whom.
enum class TErgebnis : std::uint8_t { Offen, WeissGewinnt, SchwarzGewinnt, Remis };

// What the board says after a move `e` was played on `Spiel`: a mate or a
// captured king wins for the side that moved, a side to move without a move
// that leaves its king unattacked, while not in check, is stalemated.
// A replay asks without `MitPatt`: only its last move can stalemate, and
// looking for a way out after every move would cost more than the move.
[[nodiscard]] TErgebnis ErgebnisNach(const TZugAusgang& e, bool MitPatt = true);
// What the board of `Spiel` says by itself, for a game that came in.
[[nodiscard]] TErgebnis ErgebnisDerStellung();
// The same under the rules chosen; under the full rules a capture en passant
// can be the way out.
[[nodiscard]] TErgebnis ErgebnisDerStellung(TRegelwerk Regeln, const TVollRechte& Rechte);

// Plays `Zug` for the side to move on `Spiel`. AktZug and Ausgewaehlt are the
// move entry's and stay untouched. A castling draws its rook through
// `BrettAnzeige` (see TStilleAnzeige).
[[nodiscard]] TZugAusgang SpieleZug(TZug Zug);
// The same under the rules chosen. Under the full rules `Umwandlung` is the
// piece a pawn on the last rank becomes (Leer: a queen), castling and en
// passant follow `Rechte`, and a taken pawn's cell is filled through
// `BrettAnzeige` like the castling rook's. Under the program's rules it is
// SpieleZug(Zug) (a pawn always becomes a queen). Either way an accepted move
// brings `Rechte` up to date, so the full rules can take over at any move.
[[nodiscard]] TZugAusgang SpieleZug(TZug Zug, TRegelwerk Regeln, std::uint8_t Umwandlung,
                                    TVollRechte& Rechte);

// While it lives, nothing the rules do reaches the screen.
class TStilleAnzeige {
public:
    TStilleAnzeige() : Alt(BrettAnzeige) { BrettAnzeige = nullptr; }
    ~TStilleAnzeige() { BrettAnzeige = Alt; }
    TStilleAnzeige(const TStilleAnzeige&) = delete;
    TStilleAnzeige& operator=(const TStilleAnzeige&) = delete;

private:
    TBrettAnzeige* Alt;
};

// The one way to play on the live game without showing it: while it lives the
// display is silenced, and when it ends `Spiel` is put back as it was, unless
// the game played on it was kept with Behalten().
class TSpielLeihe {
public:
    TSpielLeihe() : Gesichert(Spiel) {}
    ~TSpielLeihe() {
        if (!Behalten_) {
            Spiel = Gesichert;
        }
    }
    TSpielLeihe(const TSpielLeihe&) = delete;
    TSpielLeihe& operator=(const TSpielLeihe&) = delete;

    void Behalten() { Behalten_ = true; }
    [[nodiscard]] const TSpielstand& Vorher() const { return Gesichert; }

private:
    TSpielstand Gesichert;
    TStilleAnzeige Still;
    bool Behalten_ = false;
};
