#pragma once
// The discarded games: every game the user replaced or ended without saving,
// kept in the state folder so that no move once on the board is lost. The
// user's, not one program's: every running program keeps its games in the
// same folder, and the list survives restarts.
//
// Each game is one file in <state folder>/verworfen, named
// <time kept, ns, 16 hex digits>-<game id, 16 hex digits>-<process id>, so the
// folder's names alone give the order and tell which entries belong to one
// game. A file holds the session's state, opaque here, after a small header
// with what the list shows; the list reads only the headers, and the state
// when a game is opened. The last 50 are kept, older ones are removed.
//
// One game keeps one id from its new game, open or paste on. Keeping it again
// removes an older entry of it only when the older one's moves are all among
// the new one's first moves: corrections do not fill the list, and nothing
// kept is lost by the replacement.
//
// The file (numbers little-endian):
//   8 bytes  "KLADVERW"
//   4 bytes  format version (1)
//   4 bytes  header length H
//   4 bytes  state length S
//   4 bytes  CRC-32 of the version, both lengths and the header
//   4 bytes  CRC-32 of the state
//   H bytes  header: game id (8), move number (4), then result, White, Black
//            and the moves, each as a length (4) and its bytes
//   S bytes  the session's state
//
// Writing runs on a thread of its own, as the journal's does; a game that
// cannot be written stays in memory for the run, and its journal (when it
// came from one) stays on the disk.

#include "Journal.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

inline constexpr std::uint32_t VerworfenFormat = 1;
inline constexpr std::size_t VerworfenHoechstens = 50;

// What the list shows of a game, and what tells its entries apart.
struct TVerworfenKopf {
    std::uint64_t Partie = 0;    // the game's id
    std::uint32_t Zugnummer = 1; // as the status label shows it: "Zug N"
    std::string Ergebnis;        // "*", "1-0", "0-1", "1/2-1/2"
    std::string Weiss;
    std::string Schwarz;
    // Every half-move the game knows (those Ctrl+Y brings back too), the same
    // number of bytes each: the rule for entries of one game compares them.
    std::vector<std::uint8_t> Zuege;
    friend bool operator==(const TVerworfenKopf&, const TVerworfenKopf&) = default;
};

struct TVerworfen {
    TVerworfenKopf Kopf{};
    std::vector<std::uint8_t> Zustand{}; // the session's state
};

// One row of the list.
struct TVerworfenEintrag {
    std::string Name;      // the entry's name in the folder; it names it for Oeffnen
    std::int64_t Zeit = 0; // when it was kept, seconds since 1970 (UTC)
    TVerworfenKopf Kopf;
};

struct TVerworfenListe {
    std::vector<TVerworfenEintrag> Eintraege; // newest first, at most 50
    std::string Meldung; // German, for one box: entries that were damaged; else empty
};

struct TVerworfenGeoeffnet {
    std::vector<std::uint8_t> Zustand{}; // only when Meldung is empty
    std::string Meldung{};               // German, why not
    [[nodiscard]] bool Ok() const { return Meldung.empty(); }
};

// A new game's id: random, so that games of programs running side by side
// never share one, and never 0.
[[nodiscard]] std::uint64_t NeuePartieKennung();

// The bytes of one entry, and back. Dekodieren accepts exactly one whole
// entry; NurKopf reads the header alone from the file's beginning (Bytes may
// end after it).
void VerworfenKodieren(const TVerworfen& Partie, std::vector<std::uint8_t>& Ziel);
struct TVerworfenGelesen {
    TVerworfen Partie{};
    TJournalFehler Fehler{};
    [[nodiscard]] bool Ok() const { return Fehler.Art == TJournalFehlerArt::Keiner; }
};
[[nodiscard]] TVerworfenGelesen VerworfenDekodieren(std::span<const std::uint8_t> Bytes,
                                                    bool NurKopf = false);

class TVerworfene {
public:
    // Called once per run when a game cannot be written, with a German text,
    // on the store's thread (see TJournalSchreiber::TFehlerMeldung).
    using TFehlerMeldung = std::function<void(const std::string& Text)>;

    // Zustandsordner: the state folder (JournalOrdner()); empty keeps the
    // games in memory for the run.
    explicit TVerworfene(const std::string& Zustandsordner, TFehlerMeldung BeiFehler = {});
    TVerworfene(const TVerworfene&) = delete;
    TVerworfene& operator=(const TVerworfene&) = delete;
    // Writes what is still pending.
    ~TVerworfene();

    // Keeps a game. Returns at once: the bytes are moved in, and the file is
    // written on the store's thread. Journal: the place of the journal the
    // game was found in at start; the journal is removed once the entry is on
    // the disk, and its lock held until then.
    void Behalte(TVerworfen Partie, TJournalPlatz Journal = {});
    // Waits until every game handed over is written (or in memory).
    void Abwarten();

    // The kept games, newest first, after everything handed over is written.
    // Reads only the headers; a damaged entry is moved aside to
    // <name>.kaputt-K and named in Meldung, an entry of a newer version left
    // alone and not listed.
    [[nodiscard]] TVerworfenListe Liste();
    // The state of the entry `Name`; a damaged one is moved aside and the
    // message says so.
    [[nodiscard]] TVerworfenGeoeffnet Oeffnen(const std::string& Name);

    // The folder of the entries; empty when they are kept in memory only.
    [[nodiscard]] const std::string& Ordner() const { return ordner_; }

private:
    struct TAuftrag {
        std::string Name;
        TVerworfen Partie;
        TJournalPlatz Journal;
    };
    struct TImSpeicher {
        std::string Name;
        TVerworfen Partie;
    };
    void Arbeite();
    // On the thread: writes one game; false when it has to stay in memory.
    bool Schreibe(const TAuftrag& Auftrag, std::string& Fehler);
    void InDenSpeicher(TAuftrag& Auftrag);

    std::string ordner_;
    TFehlerMeldung beiFehler_;
    bool gemeldet_ = false; // the thread's own
    bool angelegt_ = false; // the thread's own

    std::mutex mutex_;
    std::condition_variable weck_;
    std::condition_variable fertig_;
    std::deque<TAuftrag> auftraege_;
    bool arbeitet_ = false;
    bool ende_ = false;
    std::vector<TImSpeicher> speicher_; // newest last

    std::thread faden_; // started last
};
