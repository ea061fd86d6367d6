#pragma once
// The half-moves of the game in progress, as far as they can be taken back and
// made again. For each accepted half-move it keeps the game just before and
// just after it: what a game file holds and the check flags. The record
// changes in one entry per half-move, so only that entry is kept, not the
// whole record; a history of the longest game stays a few hundred kilobytes.

#include "Spielstand.h"
#include "Spielzug.h"
#include "Typen.h"
#include "VolleRegeln.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

// The game at one moment, without its record.
struct TStellung {
    TBrett Brett;
    std::int32_t Zugnummer;
    std::uint8_t Zugfarbe;
    std::array<TBool, 3> Rochade;
    std::array<TBool, 2> ImSchach;
    TErgebnis Ergebnis; // a take-back puts the result back with the position
    friend bool operator==(const TStellung&, const TStellung&) = default;
};

// Why take-backs stop where they do.
enum class TVerlaufGrenze : std::uint8_t {
    Spielbeginn,    // the game began here; there is nothing to say
    ProtokollVoll,  // a loaded game went on past move 279, where its record ends
    FremdeStellung, // a loaded game's record does not lead from the starting position to it
    Obergrenze,     // older half-moves were forgotten to keep the history bounded
};

// How a replay from the starting position ended.
struct TNachspiel {
    std::size_t Gespielt = 0; // half-moves played and recorded
    bool Abgelehnt = false;   // the program's rules refused the next one
};

// Gives the replay its half-move number i (0 = White's first), or nothing
// where the game ends.
using TNaechsterZug = std::function<std::optional<TZug>(std::size_t)>;
// The same with the piece a pawn becomes on the last rank.
using TNaechsterVollZug = std::function<std::optional<TVollZug>(std::size_t)>;

// What the full rules keep of each half-move beyond the position: the rights
// and the draw bookkeeping after it, and the piece a pawn became on the last
// rank (Leer when none), which the game file's record cannot say.
struct TVollSchritt {
    TVollRechte Rechte;
    TRemisBuch Buch;
    std::uint8_t Umwandlung = Leer;
    friend bool operator==(const TVollSchritt&, const TVollSchritt&) = default;
};

enum class TVerlaufFolge : std::uint8_t {
    Nichts,   // nothing to take back or bring back
    Grenze,   // no take-back, for the reason Grenze() gives
    Erledigt, // the game now stands one half-move earlier or later
};

class TVerlauf {
public:
    // A game file records 558 half-moves; play may go on beyond them.
    static constexpr std::size_t MaxHalbzuege = 1000;

    // Forgets every half-move: the game as it stands is as far back as it goes.
    void Beginne(TVerlaufGrenze Grenze = TVerlaufGrenze::Spielbeginn);
    // The one replay of a game that comes in (a game file, a PGN game): puts
    // the starting position on the live `Spiel`, then plays each half-move
    // `Naechster` gives through SpieleZug, exactly as the second click does,
    // and records it here, until the game ends or the program refuses a
    // half-move. The history then leads from the starting position to the
    // game on `Spiel`. `RochadeKeine` is the third castling byte, which only
    // rides along. Call it on borrowed game (TSpielLeihe): nothing is drawn.
    TNachspiel Nachspielen(TBool RochadeKeine, const TNaechsterZug& Naechster);
    // The same under the rules chosen, which the history keeps from then on;
    // under the full rules a game that ends in a draw by rule (fivefold
    // repetition, seventy-five moves, a dead position) gets that result.
    TNachspiel Nachspielen(TBool RochadeKeine, TRegelwerk Regeln,
                           const TNaechsterVollZug& Naechster);
    // After a game file came into `Spiel`: replays its record from the starting
    // position. When that gives exactly the loaded game, its half-moves can be
    // taken back; otherwise nothing can. `Spiel` is as it was afterwards.
    void NachLaden(TRegelwerk Regeln = TRegelwerk::Einfach);

    // The rules the history keeps its half-moves for. Under the full rules
    // each half-move also keeps a TVollSchritt; choosing them works it out for
    // the half-moves already kept (the first one's rights from its board).
    void SetzeRegeln(TRegelwerk Regeln);
    [[nodiscard]] TRegelwerk Regeln() const { return Regeln_; }
    // The full rules' state where the game now stands; `Jetzt` is the game on
    // the board, for a history without half-moves or under the program's rules.
    [[nodiscard]] TVollSchritt VollStand(const TSpielstand& Jetzt) const;
    // Whether every half-move the history holds is a move under `Regeln`: the
    // program's rules know no capture en passant and no promotion but to a queen.
    [[nodiscard]] bool Spielbar(TRegelwerk Regeln) const;
    // An accepted half-move `Zug` that turned `Vorher` into `Nachher`; `Ende`
    // when it ended the game; the results before and after it. Forgets
    // whatever could have been made again.
    void Gezogen(const TSpielstand& Vorher, const TSpielstand& Nachher, TZug Zug, bool Ende,
                 TErgebnis ErgebnisVorher = TErgebnis::Offen,
                 TErgebnis ErgebnisNachher = TErgebnis::Offen);

    // Puts `s` back to just before the last half-move that stands.
    [[nodiscard]] TVerlaufFolge Zurueck(TSpielstand& s);
    // Makes the last taken-back half-move again on `s`.
    [[nodiscard]] TVerlaufFolge Vor(TSpielstand& s);
    // The result where the game now stands, as the history knows it; `Sonst`
    // when it knows no half-move.
    [[nodiscard]] TErgebnis Ergebnis(TErgebnis Sonst) const;
    // Forgets the half-moves that could be made again, as a new move does.
    void VergissWiederzumachende() { Schritte_.resize(Stehende_); }
    // The result where the game now stands came from off the board (a
    // resignation, an agreed draw, a PGN game's tag): it is kept with the
    // position, so that going back clears it and coming back here restores it.
    void SetzeLetztesErgebnis(TErgebnis Ergebnis);
    // The last half-move that stands ended the game with `Ergebnis` after all
    // (a draw the full rules call once its bookkeeping is known).
    void LetzterBeendet(TErgebnis Ergebnis);
    // Under the full rules: the rights just before the history's half-move i.
    [[nodiscard]] TVollRechte RechteVor(std::size_t i) const;

    struct TSchritt {
        TStellung Vorher;
        TStellung Nachher;
        TZug Zug;
        bool Eingetragen; // the record entry of Vorher's move number and side changed
        TZug AltEintrag;
        TZug NeuEintrag;
        bool Ende;
        TVollSchritt Voll{}; // kept under the full rules only
        friend bool operator==(const TSchritt&, const TSchritt&) = default;
    };
    // Every half-move the history holds, those that stand and those that can
    // be made again; Schritt(i) for i < Laenge().
    [[nodiscard]] std::size_t Laenge() const { return Schritte_.size(); }
    [[nodiscard]] const TSchritt& Schritt(std::size_t i) const { return Schritte_[i]; }
    // The whole history as it is, and back (for keeping it on disk).
    [[nodiscard]] std::size_t Stehende() const { return Stehende_; }
    void Setze(std::deque<TSchritt> Neu, std::size_t NeuStand, TVerlaufGrenze Grenze);

    // The last half-move that stands in the game, when the history knows it.
    [[nodiscard]] std::optional<TZug> LetzterZug() const;
    // Whether that half-move ended the game (checkmate or a captured king).
    [[nodiscard]] bool LetzterZugBeendete() const;
    [[nodiscard]] TVerlaufGrenze Grenze() const { return Anfang_; }
    [[nodiscard]] std::size_t Zurueckzunehmen() const { return Stehende_; }
    [[nodiscard]] std::size_t Wiederzumachen() const { return Schritte_.size() - Stehende_; }

    // The same half-moves, standing as far, stopping for the same reason.
    friend bool operator==(const TVerlauf&, const TVerlauf&) = default;

private:
    void VollNachrechnen();
    // The full rules' state before the first half-move kept, worked out once.
    [[nodiscard]] const TVollSchritt& AnfangVoll(const TStellung& Erste);
    [[nodiscard]] TVollSchritt VollNach(std::size_t Index);

    std::deque<TSchritt> Schritte_;
    std::size_t Stehende_ = 0; // how many of Schritte_ stand in the game
    TVerlaufGrenze Anfang_ = TVerlaufGrenze::Spielbeginn;
    TRegelwerk Regeln_ = TRegelwerk::Einfach;
    std::optional<TVollSchritt> AnfangVoll_;
};
