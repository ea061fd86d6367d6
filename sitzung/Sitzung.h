#pragma once
// The game session: everything about the game in progress beyond its board.
// It owns the take-back history, the game's PGN tags and the game as opened,
// whether the board is open for play, the two-step move entry, and loading
// and saving in both formats. The board itself is the program-wide `Spiel`.
//
// Every operation says what happened and leaves the showing to the caller:
// the window draws and asks, the PGN tool writes. Messages come back as
// German UTF-8 text. After every change of the game the session tells its
// listeners once, when the state is whole again.

#include "PgnLesen.h"
#include "PgnTags.h"
#include "Spielzug.h"
#include "Typen.h"
#include "Verlauf.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// What choosing a square did.
enum class TFeldFolge : std::uint8_t {
    Nichts,       // not an own piece, or the board is closed: nothing happens
    Gewaehlt,     // the piece is picked; its square shows inverted until the next choice
    Regelwidrig,  // the rules refuse the move (the picked square again, too): the pick is dropped
    SelbstSchach, // the move would leave the own king attacked: the game stands as before
    Gezogen,      // the move stands and is recorded
};

struct TFeldErgebnis {
    TFeldFolge Folge = TFeldFolge::Nichts;
    TZug Zug{};            // from-square when picked; from and to for the other outcomes
    TZugErgebnis Ergebnis; // SelbstSchach and Gezogen: what the move did
};

// Why a take-back did not happen, or that it did.
struct TZurueckErgebnis {
    TVerlaufFolge Folge = TVerlaufFolge::Nichts;
    std::string Meldung; // Grenze: why the history goes no further back
};

// Picks one of several games of a PGN file: their index, nothing to cancel.
using TPartieWahl = std::function<std::optional<std::size_t>(const std::vector<TPgnPartie>&)>;

struct TLadeFolge {
    bool Geladen = false; // false: nothing changed
    std::string Fehler;   // why not; empty when the pick was cancelled
};

class TSitzung {
public:
    // Chooses a square of the board, by a click or a key: the first choice
    // picks an own piece, the second plays the move to the square chosen.
    TFeldErgebnis WaehleFeld(TKoord Feld);
    // The square picked for a move, if any.
    [[nodiscard]] std::optional<TKoord> Gewaehlt() const;

    // The starting position on an open board, with no history and no tags.
    void Neu();
    // Closes the board; the game stands as it is.
    void Aufgeben();
    // Takes back the last half-move (the board opens again), or says why not.
    TZurueckErgebnis Zuruecknehmen();
    // Makes the last taken-back half-move again; false when there is none.
    bool Wiederholen();

    // Reads, checks and replays a whole game file or PGN file (by the name's
    // ending ".pgn", in any case) before anything changes, then takes it into
    // play on an open board. `Pfad` is a path as the system takes it.
    TLadeFolge Laden(const std::string& Pfad, const TPartieWahl& Waehle);
    // Writes the game, as PGN when the name ends in ".pgn"; the message when it failed.
    [[nodiscard]] std::optional<std::string> Sichern(const std::string& Pfad) const;
    // The game as PGN, with the tags of a game opened from PGN.
    [[nodiscard]] std::string PgnText() const;

    [[nodiscard]] bool Offen() const { return Offen_; }
    [[nodiscard]] const TVerlauf& Verlauf() const { return Verlauf_; }
    // The last half-move that stands, when the history knows it.
    [[nodiscard]] std::optional<TZug> LetzterZug() const { return Verlauf_.LetzterZug(); }

    // Called once after every change of the game; listeners only read.
    void BeiAenderung(std::function<void()> Hoerer);

private:
    void Gemeldet() const;

    TVerlauf Verlauf_;
    bool Offen_ = false;
    // The tags of a game opened from PGN, and that game as opened: its Result
    // tag holds only for it.
    std::optional<TPgnTags> Tags_;
    TSpielstandDatei Geoeffnet_{};
    std::vector<std::function<void()>> Hoerer_;
};

// Whether a file is taken as PGN: by its name's ending, in any case.
[[nodiscard]] bool IstPgnPfad(const std::string& Pfad);
