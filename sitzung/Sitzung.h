#pragma once
// The game session: everything about the game in progress beyond its board.
// It owns the take-back history, the game's data (players, event, site, date,
// round) and result, whether the board is open for play, the two-step move
// entry, and loading and saving in both formats. The board itself is the
// program-wide `Spiel`.
//
// Every operation says what happened and leaves the showing to the caller:
// the window draws and asks. Messages come back as
// German UTF-8 text. After every change of the game the session tells its
// listeners once, when the state is whole again, and says what kind of
// change it was, so that a list can append or change one row.

#include "PartiedatenText.h"
#include "Spielzug.h"
#include "Typen.h"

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

class TVerlauf;

// What choosing a square did.
enum class TFeldFolge : std::uint8_t {
    Nichts,       // not an own piece, or the board is closed: nothing happens
    Gewaehlt,     // the piece is picked; its square shows inverted until the next choice
    Regelwidrig,  // the rules refuse the move (the picked square again, too): the pick is dropped
    SelbstSchach, // the move would leave the own king attacked: the game stands as before
    Gezogen,      // the move stands and is recorded
    // Under the full rules: a pawn reaches the last rank and the piece it
    // becomes is asked for; nothing has changed until Umwandeln.
    Umwandlung,
};

struct TFeldAusgang {
    TFeldFolge Folge = TFeldFolge::Nichts;
    TZug Zug{};             // from-square when picked; from and to for the other outcomes
    TZugAusgang Zugausgang; // SelbstSchach and Gezogen: what the move did
    // The box the move brings up: why SelbstSchach refused it, or check and
    // mate after Gezogen; empty when none.
    std::string Meldung;
    // Under the full rules, what the move made claimable, one message box each
    // ("Dreimalige Stellungswiederholung – Remis kann beansprucht werden").
    std::vector<std::string> Remis;
};

// What a typed move did: refused with a short word and its reason, or
// played as the second choice of its square would have played it.
struct TTippFolge {
    bool Gespielt = false;
    TFeldAusgang Feld; // when played: what the move did
    std::string Wort;  // when refused: the short word for the move label
    std::string Grund; // and why, in a sentence
};

enum class TRueckFolge : std::uint8_t {
    Nichts,   // nothing to take back or bring back
    Grenze,   // no take-back, for the reason the message gives
    Erledigt, // the game now stands one half-move earlier or later
};

// What a take-back, a bring-back or a jump did.
struct TZurueckAusgang {
    TRueckFolge Folge = TRueckFolge::Nichts;
    std::string Meldung; // Grenze: why the history goes no further back
    explicit operator bool() const { return Folge == TRueckFolge::Erledigt; }
};

// The answer to a question the session has the window ask.
enum class TFrageAntwort : std::uint8_t { Ja, Nein, Abbrechen };
// Asks a Ja/Nein/Abbrechen question.
using TFrage = std::function<TFrageAntwort(const std::string& Frage)>;
// Asks for a file name, proposing `Vorschlag` (as the system spells names);
// nothing when cancelled.
using TDateiFrage = std::function<std::optional<std::string>(const std::string& Vorschlag)>;

struct TSicherFolge {
    bool Gesichert = false; // false without a message: cancelled
    std::string Fehler;     // why the file could not be written
};

// What the dialog "Partiedaten" is shown.
struct TDatenAngebot {
    TPartiedaten Daten;        // with today's date proposed for a game begun here without one
    bool ErgebnisFest = false; // the board decides the result (mate, stalemate): it stays
};

// The games of a PGN file to pick one from, as the session shows them.
class TPartienAuswahl {
public:
    virtual ~TPartienAuswahl() = default;
    [[nodiscard]] virtual std::size_t Anzahl() const = 0;
    // "White – Black, Event, Date, n Züge, Runde r, result"; see PartieZeile.
    [[nodiscard]] virtual std::string Zeile(std::size_t Partie) const = 0;
    // What a search looks in: White, Black, Event.
    [[nodiscard]] virtual std::array<std::string, 3> Namen(std::size_t Partie) const = 0;
};

// Picks one of several games of a PGN file: its index, nothing to cancel.
using TPartieWahl = std::function<std::optional<std::size_t>(const TPartienAuswahl&)>;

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
    Regeln,    // the rules changed from the next move on; the game stands as it was
};

// A game the session lets go of, exactly as it was: what the discarded games
// keep of it (see VerworfenePartien.h).
struct TVerworfenePartie {
    std::uint64_t Kennung = 0;   // the game's id, the same from its new game, open or paste on
    std::uint32_t Zugnummer = 1; // as the status label shows it
    std::string Ergebnis;        // "*", "1-0", "0-1", "1/2-1/2"
    std::string Weiss;           // as typed; empty or "?" when not known
    std::string Schwarz;
    // Every half-move the game knows, those a bring-back makes again too,
    // four bytes each (from and to square).
    std::vector<std::uint8_t> Zuege;
    std::vector<std::uint8_t> Zustand; // TSitzung::Zustand()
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
    TFeldAusgang WaehleFeld(TKoord Feld);
    // The square picked for a move, if any.
    [[nodiscard]] std::optional<TKoord> Gewaehlt() const;
    // Drops a pick without a move.
    void Abwaehlen();
    // A move typed as text ("Sf3", "e2e4", "0-0"): refused without a game on
    // an open board or when it names no move; played otherwise, and a pick
    // made by hand is dropped first.
    TTippFolge SpieleEingabe(std::string_view Text);

    // The rules the moves are judged by: the program's own (the default) or
    // the full rules of chess.
    [[nodiscard]] TRegelwerk Regeln() const { return Regeln_; }
    // Changes them from the next move on. The game keeps its board and
    // history; when its half-moves are no moves under the rules chosen, the
    // text that says so, otherwise an empty one.
    std::string SetzeRegeln(TRegelwerk Regeln);
    // After TFeldFolge::Umwandlung: plays the move with the piece chosen
    // (Dame, Turm, Laeufer, Springer), or drops it as never made with Leer
    // (Folge Nichts, the move's squares in Zug).
    TFeldAusgang Umwandeln(std::uint8_t Figur);
    // Whether a half-move of the game made a pawn a rook, bishop or knight,
    // which a game file cannot say.
    [[nodiscard]] bool HatUnterverwandlung() const;
    // The piece each standing half-move made of a pawn (Leer for none), from
    // White's first: what PGN and the printed sheet write of a promotion.
    [[nodiscard]] std::vector<std::uint8_t> Umwandlungen() const;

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
    TZurueckAusgang Zuruecknehmen();
    // Makes the last taken-back half-move again (Nichts when there is none).
    // A result that came after it (a resignation, an agreed draw, one typed
    // in) comes back with it and closes the board again.
    TZurueckAusgang Wiederholen();
    // Goes back or forth to the game after `Halbzuege` of the history's
    // half-moves (0: as far back as it goes), as the take-backs would.
    // Erledigt when the game moved.
    TZurueckAusgang GeheZu(std::size_t Halbzuege);
    // Whether the last change went back or forth in the history: a
    // take-back, a bring-back, a jump, also one that brought back the game a
    // new game replaced. The window draws such a change afresh.
    [[nodiscard]] bool ImVerlaufBewegt() const { return ImVerlaufBewegt_; }

    // Reads, checks and replays a whole game file or PGN file (by the name's
    // ending ".pgn", in any case) before anything changes, then takes it into
    // play on an open board. `Pfad` is a path as the system takes it.
    TLadeFolge Laden(const std::string& Pfad, const TPartieWahl& Waehle);
    // The longest PGN text the session reads (64 MiB); a longer one is refused
    // unread, so a caller may stop gathering it there.
    static constexpr std::size_t PgnTextHoechstens = std::size_t{64} << 20;
    // The same for a PGN text that comes from elsewhere (the clipboard, a
    // drop); `Herkunft` starts the message when it is refused, e.g. "Die
    // Zwischenablage". The text is taken over, not copied.
    TLadeFolge LadenPgnText(std::string Text, const std::string& Herkunft,
                            const TPartieWahl& Waehle);
    // Writes the game, as PGN when the name ends in ".pgn"; the message when it failed.
    [[nodiscard]] std::optional<std::string> Sichern(const std::string& Pfad);
    // "Spielstand sichern" under the name the user chose: a game with data or
    // an under-promotion a game file cannot keep, about to go into one, asks first whether to
    // save as PGN instead (Ja: asks for the name, proposing the same with
    // ".pgn"; Nein: the game file without the data; Abbrechen: nothing).
    TSicherFolge SichernAls(const std::string& Pfad, const TFrage& Frage,
                            const TDateiFrage& NeuerName);
    // The questions SichernAls asks: for data, for a pawn promoted to another
    // piece than a queen (the file's record cannot say which), for both.
    static constexpr std::string_view PgnFrage =
        "Namen und Ergebnis passen nicht in einen Spielstand (*.brt). Als PGN-Partie speichern?";
    static constexpr std::string_view PgnFrageFigur =
        "Eine Umwandlung in Turm, Läufer oder Springer passt nicht in einen Spielstand (*.brt). "
        "Als PGN-Partie speichern?";
    static constexpr std::string_view PgnFrageDatenUndFigur =
        "Namen, Ergebnis und eine Umwandlung in Turm, Läufer oder Springer passen nicht in einen "
        "Spielstand (*.brt). Als PGN-Partie speichern?";
    // The game as PGN, with its data and result.
    [[nodiscard]] std::string PgnText() const;

    // The game's data; Result is the result.
    [[nodiscard]] TPartiedaten Daten() const;
    // The data as the dialog "Partiedaten" shows them.
    [[nodiscard]] TDatenAngebot DatenAngebot() const;
    // Takes the data and result (already checked). A result decided here
    // closes the board, an open one opens it again; it belongs to the
    // half-move the game stands after, so a take-back clears it and a
    // bring-back restores it. While the board decides the result (mate,
    // stalemate), the board's result stays whatever `Daten` say.
    void SetzeDaten(const TPartiedaten& Daten);
    // Whether the game holds what a game file cannot keep: a name, event,
    // site or round, or a result the board does not show.
    [[nodiscard]] bool HatDaten() const;
    // The data the score sheet prints; nothing for a game without data,
    // which prints the page it always did.
    [[nodiscard]] std::optional<TPartiedaten> BlattDaten() const;
    // Whether the game began with "(neues) Spiel starten", so that today's
    // date is the natural proposal for it.
    [[nodiscard]] bool NeuGestartet() const { return NeuGestartet_; }
    [[nodiscard]] TErgebnis Ergebnis() const { return Ergebnis_; }

    [[nodiscard]] bool Offen() const { return Offen_; }
    // The history: how many half-moves it holds, and how many of them stand
    // (the others a bring-back makes again).
    [[nodiscard]] std::size_t Halbzuege() const;
    [[nodiscard]] std::size_t Stehende() const;
    // The half-move (0 = White's first) the history's first step plays: the
    // game goes back no further than to just before it.
    [[nodiscard]] std::size_t Anfang() const;
    // The history's half-move `i` in German notation ("Sf3").
    [[nodiscard]] std::string HalbzugDeutsch(std::size_t i) const;
    // Every half-move known in German notation, from White's first: those
    // before the history from the record, then the history's.
    [[nodiscard]] std::vector<std::string> Zugtexte() const;
    // The last half-move that stands, when the history knows it; and as the
    // label "letzter Zug" shows it ("E2-E4"), empty when the history knows none.
    [[nodiscard]] std::optional<TZug> LetzterZug() const;
    [[nodiscard]] std::string LetzterZugText() const;
    // The position as FEN.
    [[nodiscard]] std::string Fen() const;
    // Changed since it was last loaded or saved.
    [[nodiscard]] bool Ungesichert() const { return Ungesichert_; }
    // The file the game was last loaded from or saved to; empty when none.
    [[nodiscard]] const std::string& Datei() const { return Datei_; }

    // The whole session as bytes, and back: the game, its history, data,
    // result and open board, where it came from and whether it was saved.
    // Wiederherstellen checks everything and changes nothing when it refuses.
    [[nodiscard]] std::vector<std::uint8_t> Zustand() const;
    [[nodiscard]] bool Wiederherstellen(std::span<const std::uint8_t> Bytes);

    // Whether the game holds anything that is in no file: moves or data not
    // saved since it was loaded or saved, or a pasted game. A new game
    // without a move or data holds nothing.
    [[nodiscard]] bool Verlierbar() const;
    // The game as the discarded games keep it.
    [[nodiscard]] TVerworfenePartie Abbild() const;
    // Called with the game as it is, before the session lets go of a game
    // that holds anything unsaved (Verlierbar): it is replaced by a new game,
    // a game opened, pasted or restored, or a move cuts off later ones (then
    // the game as it stood before that move). One such receiver at a time;
    // the number returned ends it with VerwerfenAbmelden.
    std::size_t BeimVerwerfen(std::function<void(TVerworfenePartie)> Empfaenger);
    void VerwerfenAbmelden(std::size_t Nummer);
    // The game's id (0 for a game restored from a journal of an older version).
    [[nodiscard]] std::uint64_t PartieKennung() const { return Kennung_; }

    // Called once after every change of the game; listeners only read.
    // The number returned ends the subscription with Abmelden, which a
    // listener that goes away before the session calls.
    std::size_t BeiAenderung(std::function<void(TAenderung)> Hoerer);
    void Abmelden(std::size_t Nummer);

    // The last change in words, the mover's side first, as a screen reader
    // announces it: "Weiß: Springer f3", "Zurückgenommen: Schwarz Springer
    // f6", "Schachmatt, Weiß gewinnt"; empty when it changed nothing worth
    // saying (a save, the players' names). Worked out only when asked.
    [[nodiscard]] std::string Ansage() const;
    // Where the game stands, in one text: the side to move, the move number,
    // the last move in German notation, check, and the result once there is one.
    [[nodiscard]] std::string StandInWorten() const;

private:
    // Everything a new game drops, so that a take-back can bring it back.
    struct TAbbild;
    [[nodiscard]] std::unique_ptr<TAbbild> Jetzt() const;
    void Setze(TAbbild Abbild);
    void Gemeldet(TAenderung Art, bool Geaendert = true, bool ImVerlauf = false);
    bool ZurueckStill();
    bool VorStill();
    // The result the board decides where the game stands: the mover's win
    // after a mate or a captured king, a draw on stalemate; Offen otherwise.
    [[nodiscard]] TErgebnis ErgebnisDesBretts() const;
    // After the history moved: the result it keeps for this half-move, and
    // the board open unless the game was decided here.
    void NachVerlauf();
    TLadeFolge LadePgn(std::string Text, const std::string& Herkunft, const TPartieWahl& Waehle,
                       const std::string& Datei);
    // Every game that comes in ends here, once it stands on `Spiel` with its
    // history: its result, data and origin, an open board, one notification.
    TLadeFolge Angekommen(TPartiedaten Daten, const std::string& Datei);
    void Spiele(TFeldAusgang& e, std::uint8_t Umwandlung = Leer);
    // Hands the game to the receiver of BeimVerwerfen when it holds anything unsaved.
    void Verwirf();
    // Drops the new game a take-back stepped back from, keeping it when it held anything unsaved.
    void VergissNachNeu();
    // The full rules' part of a move (SitzungRegeln.cpp): whether the move the
    // pick makes needs its piece asked for; the rights the move is played
    // with; after it, a draw by rule and what became claimable.
    [[nodiscard]] bool BrauchtUmwandlung(TZug Zug) const;
    [[nodiscard]] TVollRechte Rechte() const;
    void NachVollZug(TFeldAusgang& e, bool& Ende);
    // What the board says of the game: mate, stalemate, and under the full
    // rules a draw by rule.
    [[nodiscard]] TErgebnis BrettErgebnis() const;
    // The rules the game's record is told by (PGN, the move list): the full
    // rules also for a game they played before the switch went off.
    [[nodiscard]] TRegelwerk Erzaehlregeln() const;
    // The history's half-move `i` as the full rules write it, where that is
    // not what the program's rules write; nothing otherwise.
    [[nodiscard]] std::optional<std::string> VollHalbzugText(std::size_t i) const;
    // The history's half-move `i` in words, without and with its side.
    [[nodiscard]] std::string HalbzugInWorten(std::size_t i) const;
    [[nodiscard]] std::string HalbzugMitSeite(std::size_t i) const;

    // Behind a pointer, so that users of the session need not know the model's history.
    std::unique_ptr<TVerlauf> Verlauf_;
    TRegelwerk Regeln_ = TRegelwerk::Einfach;
    // The move waiting for its promotion piece.
    std::optional<TZug> Umwandlung_;
    bool Offen_ = false;
    TPartiedaten Daten_;
    TErgebnis Ergebnis_ = TErgebnis::Offen;
    bool NeuGestartet_ = false;
    bool Ungesichert_ = false;
    std::string Datei_;
    std::uint64_t Kennung_ = 0;
    std::function<void(TVerworfenePartie)> Verwerfen_;
    std::size_t VerwerfenNummer_ = 0;
    // The game a new game replaced, and the new game once that came back.
    std::unique_ptr<TAbbild> VorNeu_;
    std::unique_ptr<TAbbild> NachNeu_;
    // The new game as the discarded games would keep it, while the old one
    // it replaced stands again: dropped with it unless a bring-back returns.
    std::unique_ptr<TVerworfenePartie> NachNeuAbbild_;
    // By the number BeiAenderung gave; a listener that left stays as an empty slot.
    std::vector<std::function<void(TAenderung)>> Hoerer_;
    // What the last change was, for Ansage: its kind, where the history and
    // the result stood at the notification before, and whether it was a
    // resignation.
    struct TLetzte {
        TAenderung Art = TAenderung::Gesichert;
        std::size_t StehendeVorher = 0;
        TErgebnis ErgebnisVorher = TErgebnis::Offen;
        bool Aufgegeben = false;
    };
    TLetzte Letzte_;
    std::size_t StehendeGemeldet_ = 0;
    TErgebnis ErgebnisGemeldet_ = TErgebnis::Offen;
    bool Aufgegeben_ = false;
    bool ImVerlaufBewegt_ = false;
};

// Whether a file is taken as PGN: by its name's ending, in any case.
[[nodiscard]] bool IstPgnPfad(const std::string& Pfad);
