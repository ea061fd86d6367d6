#pragma once
// The journal of the running game: the session's newest state kept on disk so
// that a crash, a kill or a power cut loses nothing that was on the screen.
//
// Each program keeps one journal file, journal-N, in the state folder and
// replaces it whole with every new state through the safe write of
// DateiZugriff.h (temporary file, flush, rename). A kill at any moment leaves
// the whole old or the whole new journal; a torn file can only come from the
// disk itself, and the checksum catches it. The whole file is rewritten because
// a game's state is small: appending records would need compaction and buys
// nothing at this size.
//
// A journal on disk always holds a game that was not saved: once the session
// reports its state as saved (or the user drops the game), the file is removed.
// So whatever journal a program that is gone has left behind is offered back.
//
// Beside each journal lies its lock file journal-N.sperre, held with flock for
// the program's whole life. A journal whose lock can be taken belongs to no
// running program. A journal that cannot be read is never deleted: it is
// renamed to journal-N.kaputt-K, K the first free number.
//
// The file (all numbers little-endian):
//   8 bytes  "KLADJRNL"
//   4 bytes  format version (1)
//   4 bytes  payload length
//   4 bytes  CRC-32 of the version, the length and the payload
//   payload  the session's state, opaque here

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::uint32_t JournalFormat = 1;
inline constexpr std::size_t JournalKopfGroesse = 20;
// The whole file stays below 1 MiB, whatever the game.
inline constexpr std::size_t JournalHoechstGroesse = (std::size_t{1} << 20) - 1;
inline constexpr std::size_t JournalZustandHoechstens = JournalHoechstGroesse - JournalKopfGroesse;

// CRC-32 as zlib and PNG compute it; a running value goes in as Crc.
[[nodiscard]] std::uint32_t Crc32(std::span<const std::uint8_t> Bytes, std::uint32_t Crc = 0);

// Header and payload into Ziel (its capacity is reused).
void JournalKodieren(std::span<const std::uint8_t> Zustand, std::vector<std::uint8_t>& Ziel);

enum class TJournalFehlerArt : std::uint8_t {
    Keiner,
    Leer,
    FremdeKennung, // not a journal of this program
    Abgeschnitten, // Wert: the bytes present, Soll: the bytes a whole journal has
    NeueresFormat, // Wert: the version
    Formatnummer0, // a version number no journal ever had
    ZuLang,        // Wert: the payload length the header gives
    Pruefsumme,    // the checksum does not match
    Ueberhang,     // Wert: bytes after the payload
    Verzeichnis,   // a folder where the journal belongs
    KeineDatei,    // a pipe, socket or device where the journal belongs
    NichtLesbar,   // Wert: errno
};

struct TJournalFehler {
    TJournalFehlerArt Art = TJournalFehlerArt::Keiner;
    std::uint64_t Wert = 0;
    std::uint64_t Soll = 0;
    friend bool operator==(const TJournalFehler&, const TJournalFehler&) = default;
};

struct TJournalGelesen {
    std::vector<std::uint8_t> Zustand{}; // only when Ok()
    TJournalFehler Fehler{};
    [[nodiscard]] bool Ok() const { return Fehler.Art == TJournalFehlerArt::Keiner; }
};

// Accepts exactly one whole journal and nothing after it.
[[nodiscard]] TJournalGelesen JournalDekodieren(std::span<const std::uint8_t> Bytes);
// The file at Pfad; a folder, a pipe or an unreadable file is an error too.
[[nodiscard]] TJournalGelesen JournalLesen(const std::string& Pfad);

// Why, as a whole German sentence: "Die Prüfsumme stimmt nicht."
[[nodiscard]] std::string JournalFehlerText(const TJournalFehler& Fehler);

// "Der Spielstand kann nicht laufend in <Ordner> gesichert werden: <Grund>.
// Partien werden in diesem Lauf nicht aufbewahrt." Grund from SystemFehlerText.
[[nodiscard]] std::string JournalSchreibFehlerText(const std::string& Ordner, int Fehlernummer);

// $XDG_STATE_HOME/kladdenblatt, else <Home>/.local/state/kladdenblatt. A
// relative or empty XDG_STATE_HOME is ignored, since a relative one would
// depend on the folder the program was started in; without an absolute home
// the result is empty.
[[nodiscard]] std::string JournalOrdner(const char* XdgStateHome, const char* Home);
// The same from the environment, with the password database's home when HOME
// is not set.
[[nodiscard]] std::string JournalOrdner();

// One numbered place in the state folder: journal-N and its lock file, locked
// for as long as the object lives. Empty (false) when it holds no place.
class TJournalPlatz {
public:
    TJournalPlatz() = default;
    TJournalPlatz(std::string Ordner, unsigned Nummer, int Sperre);
    TJournalPlatz(TJournalPlatz&& Anderer) noexcept;
    TJournalPlatz& operator=(TJournalPlatz&& Anderer) noexcept;
    TJournalPlatz(const TJournalPlatz&) = delete;
    TJournalPlatz& operator=(const TJournalPlatz&) = delete;
    // Gives up the lock; a place without a journal takes its lock file along.
    ~TJournalPlatz();

    [[nodiscard]] explicit operator bool() const { return sperre_ >= 0; }
    [[nodiscard]] unsigned Nummer() const { return nummer_; }
    [[nodiscard]] const std::string& Ordner() const { return ordner_; }
    [[nodiscard]] std::string JournalPfad() const;

    // Removes the journal (the removal flushed to the disk); 0 or the errno.
    int JournalEntfernen() const;

private:
    void Freigeben() noexcept;

    std::string ordner_{};
    unsigned nummer_ = 0;
    int sperre_ = -1;
};

// A game that a program which is gone did not save.
struct TJournalFund {
    TJournalPlatz Platz{};
    std::vector<std::uint8_t> Zustand{};
    std::int64_t Zeit = 0; // when it was last written, seconds since 1970 (UTC)
};

// What the state folder held at start. Until the user has answered, the
// places found stay locked, so that a second program starting meanwhile does
// not offer the same game; those left undecided are offered again at the next
// start. Decide before handing Eigener to the writer.
struct TJournalStart {
    TJournalPlatz Eigener{};         // empty when the folder cannot be used
    std::vector<TJournalFund> Funde; // newest first
    // German, for one message box; empty when all is well. However many
    // journals were damaged, it stays a few lines: beyond three they are
    // counted, not listed.
    std::string Meldung{};

    // The user took Funde[i]'s game back: this program's journal goes on in
    // that file, which keeps the game until the writer replaces it.
    void Annehmen(std::size_t i);
    // The user declined: the journal is removed.
    void Ablehnen(std::size_t i);
    // The session could not use the payload: the journal is moved aside like a
    // damaged one and counted into Meldung. Returns the German message about
    // this one; Grund is a whole sentence.
    std::string Beiseitelegen(std::size_t i, std::string_view Grund);

    // How the start went, kept for Meldung.
    struct TBeiseite {
        std::string Pfad;
        std::string Ziel;
        int Fehler = 0;
        std::string Grund;
    };
    std::string ordner_{};
    std::string ordnerfehler_{};
    std::vector<TBeiseite> beiseite_{};
    std::size_t uebrig_ = 0; // journals left for a later start
};

// Creates the folder (0700) where missing, takes a place for this program,
// collects the unsaved games of programs that are gone, and moves damaged
// journals aside. The folder is read once; at most 100 journals are read per
// start (those beside a lock file first), so a start stays quick in a folder
// of ten thousand files, and the rest wait for the next start. Never fails: a folder that cannot be
// written leaves Eigener empty and says so in Meldung, and the program goes on without a journal.
[[nodiscard]] TJournalStart JournalStarten(const std::string& Ordner);
