#pragma once
// The game session: everything about the game in progress beyond its board.
// It owns the take-back history, the game's data (players, event, site, date,
// round) and result, whether the board is open for play, the two-step move
// entry, and loading and saving in both formats. The board itself is the
// program-wide `Spiel`.
//
// Every operation says what happened and leaves the showing to the caller:
// the window draws and asks, the PGN tool writes. Messages come back as
// German UTF-8 text. After every change of the game the session tells its
// listeners once, when the state is whole again, and says what kind of
// change it was, so that a list can append or change one row.

#include "PgnLesen.h"
#include "PgnTags.h"
#include "SpielstandDatei.h"
#include "Spielzug.h"
#include "Typen.h"
#include "Verlauf.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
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

// Picks one of several games of a PGN file: its index, nothing to cancel.
using TPartieWahl = std::function<std::optional<std::size_t>(const TPgnDatenbank&)>;

struct TLadeFolge {
    bool Geladen = false; // false: nothing changed
    std::string Fehler;   // why not; empty when the pick was cancelled
};

// What kind of change the listeners are told about.
enum class TAenderung : std::uint8_t {
    Zug,       // a half-move was played at the end of the standing ones
    Zurueck,   // the game went back or forth in its history (take-back, bring-back, a jump)
    Neu,       // another game altogether: new, loaded, restored, a dropped game brought back
    Ende,      // the board was closed by resigning or an agreed draw
    Daten,     // the game's data or result changed
    Gesichert, // the game was saved; nothing about it changed
};

// The result as PGN writes it: "*", "1-0", "0-1", "1/2-1/2".
[[nodiscard]] std::string_view ErgebnisText(TErgebnis Ergebnis);
[[nodiscard]] TErgebnis ErgebnisAus(std::string_view Text);

class TSitzung {
public:
    TSitzung();
    ~TSitzung();
    TSitzung(const TSitzung&) = delete;
    TSitzung& operator=(const TSitzung&) = delete;

    // Chooses a square of the board, by a click or a key: the first choice
    // picks an own piece, the second plays the move to the square chosen.
    TFeldErgebnis WaehleFeld(TKoord Feld);
    // The square picked for a move, if any.
    [[nodiscard]] std::optional<TKoord> Gewaehlt() const;
    // Drops a pick without a move.
    void Abwaehlen();

    // The starting position on an open board, with no history and no data.
    // The game it replaces can be brought back by a take-back right after.
    void Neu();
    // The side to move resigns: the result is recorded and the board closes.
    void Aufgeben();
    // A draw by agreement: recorded, and the board closes; a game already
    // decided, or a board not open, stays as it is.
    void Remis();
    // Takes back the last half-move (the board opens again), or says why not;
    // right after a new game, brings back the game it replaced.
    TZurueckErgebnis Zuruecknehmen();
    // Makes the last taken-back half-move again; false when there is none.
    bool Wiederholen();
    // Goes back or forth to the game after `Halbzuege` of the history's
    // half-moves (0: as far back as it goes), as the take-backs would.
    void GeheZu(std::size_t Halbzuege);

    // Reads, checks and replays a whole game file or PGN file (by the name's
    // ending ".pgn", in any case) before anything changes, then takes it into
    // play on an open board. `Pfad` is a path as the system takes it.
    TLadeFolge Laden(const std::string& Pfad, const TPartieWahl& Waehle);
    // The same for a PGN text that comes from elsewhere (the clipboard, a
    // drop); `Herkunft` starts the message when it is refused, e.g. "Die
    // Zwischenablage".
    TLadeFolge LadenPgnText(std::string_view Text, const std::string& Herkunft,
                            const TPartieWahl& Waehle);
    // Writes the game, as PGN when the name ends in ".pgn"; the message when it failed.
    [[nodiscard]] std::optional<std::string> Sichern(const std::string& Pfad);
    // The game as PGN, with its data and result.
    [[nodiscard]] std::string PgnText() const;

    // The game's data; Result is the result.
    [[nodiscard]] TPgnTags Daten() const;
    // Takes the data and result (already checked). A result decided here
    // closes the board, an open one opens it again.
    void SetzeDaten(const TPgnTags& Daten);
    // Whether the game holds what a game file cannot keep: a name, event,
    // site or round, or a result the board does not show.
    [[nodiscard]] bool HatDaten() const;
    // Whether the game began with "(neues) Spiel starten", so that today's
    // date is the natural proposal for it.
    [[nodiscard]] bool NeuGestartet() const { return NeuGestartet_; }
    [[nodiscard]] TErgebnis Ergebnis() const { return Ergebnis_; }

    [[nodiscard]] bool Offen() const { return Offen_; }
    [[nodiscard]] const TVerlauf& Verlauf() const { return Verlauf_; }
    // The last half-move that stands, when the history knows it.
    [[nodiscard]] std::optional<TZug> LetzterZug() const { return Verlauf_.LetzterZug(); }
    // Changed since it was last loaded or saved.
    [[nodiscard]] bool Ungesichert() const { return Ungesichert_; }
    // The file the game was last loaded from or saved to; empty when none.
    [[nodiscard]] const std::string& Datei() const { return Datei_; }

    // The whole session as bytes, and back: the game, its history, data,
    // result and open board, where it came from and whether it was saved.
    // Wiederherstellen checks everything and changes nothing when it refuses.
    [[nodiscard]] std::vector<std::uint8_t> Zustand() const;
    [[nodiscard]] bool Wiederherstellen(std::span<const std::uint8_t> Bytes);

    // Called once after every change of the game; listeners only read.
    void BeiAenderung(std::function<void(TAenderung)> Hoerer);

private:
    // Everything a new game drops, so that a take-back can bring it back.
    struct TStand {
        TSpielstandDatei Spiel{};
        std::array<TBool, 2> ImSchach{};
        TVerlauf Verlauf;
        bool Offen = false;
        TPgnTags Daten;
        TErgebnis Ergebnis = TErgebnis::Offen;
        bool NeuGestartet = false;
        std::string Datei;
    };
    [[nodiscard]] TStand Jetzt() const;
    void Setze(TStand Stand);
    void Gemeldet(TAenderung Art, bool Geaendert = true);
    bool ZurueckStill();
    bool VorStill();
    TLadeFolge LadePgn(std::string Text, const std::string& Herkunft, const TPartieWahl& Waehle,
                       const std::string& Datei);
    // Every game that comes in ends here, once it stands on `Spiel` with its
    // history: its result, data and origin, an open board, one notification.
    TLadeFolge Angekommen(TPgnTags Daten, const std::string& Datei);
    TLadeFolge Uebernimm(TPgnSpiel Spiel, const TPgnPartie& Partie, const std::string& Datei);

    TVerlauf Verlauf_;
    bool Offen_ = false;
    TPgnTags Daten_;
    TErgebnis Ergebnis_ = TErgebnis::Offen;
    bool NeuGestartet_ = false;
    bool Ungesichert_ = false;
    std::string Datei_;
    // The game a new game replaced, and the new game once that came back.
    std::unique_ptr<TStand> VorNeu_;
    std::unique_ptr<TStand> NachNeu_;
    std::vector<std::function<void(TAenderung)>> Hoerer_;
};

// Whether a file is taken as PGN: by its name's ending, in any case.
[[nodiscard]] bool IstPgnPfad(const std::string& Pfad);
