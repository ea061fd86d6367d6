/*
 * Keeps the unsaved state of a running game in a checksummed file and hands back what earlier
 * programs left behind. The encoder and decoder share one byte layout, and reading goes through
 * DateiLesen so that a damaged file ends as an error value and then as a German sentence.
 * Ownership rests on flock: Sperren wins a descriptor, and a TJournalPlatz carries it until it is
 * moved on or released. JournalStarten claims a free number for this program, then locks and reads
 * the other journals, and sorts them into offers and files set aside. The caller settles each
 * offer through the TJournalStart methods, which work on the same locked places.
 */
#include "Journal.h"

#include "DateiZugriff.h"
#include "Text.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::array<std::uint8_t, 8> Kennung = {'K', 'L', 'A', 'D', 'J', 'R', 'N', 'L'};
// Far more than programs ever run at once; only a folder full of strange
// entries gets this far.
constexpr unsigned HoechstePlatznummer = 1000000;

// Entry i is the CRC of the single byte i, worked out bit by bit, low bit first. For i = 128,
// seven shifts bring the set bit down to 1 and the eighth step gives 0xEDB88320.
constexpr std::array<std::uint32_t, 256> CrcTafel = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}();

// Each byte is widened before its shift, since a promoted int could not hold a high byte shifted
// by 24. The caller must make sure that b[i + 3] exists; JournalDekodieren checks the size before
// each call.
std::uint32_t Lies32(std::span<const std::uint8_t> b, std::size_t i) {
    return static_cast<std::uint32_t>(b[i]) | static_cast<std::uint32_t>(b[i + 1]) << 8 |
           static_cast<std::uint32_t>(b[i + 2]) << 16 | static_cast<std::uint32_t>(b[i + 3]) << 24;
}

// Lowest byte first, whatever the machine's own byte order: 1 becomes 01 00 00 00. Lies32 is the
// inverse.
void Schreib32(std::vector<std::uint8_t>& b, std::uint32_t Wert) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<std::uint8_t>(Wert >> (8 * i)));
}

std::string Pfad(const std::string& Ordner, unsigned Nummer, std::string_view Endung = {}) {
    return Text({Ordner, "/journal-", std::to_string(Nummer), Endung});
}

std::string SperrPfad(const std::string& Ordner, unsigned Nummer) {
    return Pfad(Ordner, Nummer, ".sperre");
}

// An error other than ENOENT counts as present, so a name that cannot be examined is neither taken
// as a free place nor stripped of its lock file. lstat also sees a symbolic link that leads
// nowhere.
bool Vorhanden(const std::string& Pfad) {
    struct stat st {};
    return ::lstat(Pfad.c_str(), &st) == 0 || errno != ENOENT;
}

// Either Fd is an open, locked descriptor that the caller must close or hand to a TJournalPlatz,
// or it is -1 and Fehler says why.
struct TSperrVersuch {
    int Fd = -1;
    int Fehler = 0; // EWOULDBLOCK: another running program holds it
};

// A lock file is removed by its owner when it leaves without a journal. Had we
// opened the file just before and locked it just after, our lock would be on a
// name nobody sees any more: so the lock only counts while the name still
// leads to the file that was locked.
TSperrVersuch Sperren(const std::string& Pfad) {
    // O_NOFOLLOW makes a symbolic link fail with ELOOP, and O_NONBLOCK keeps a pipe under this
    // name from stalling the start. O_CLOEXEC matters for the lock itself: flock belongs to the
    // open file, so a started child program that inherited the descriptor would keep it held.
    constexpr int Art = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    // Each further round means that the name changed between open and lock. The bound keeps the
    // start from looping for ever; after it the place counts as held by someone else.
    for (int versuch = 0; versuch < 100; ++versuch) {
        int fd = ::open(Pfad.c_str(), O_RDWR | O_CREAT | Art, 0600);
        // A folder that may not be written still lets an existing lock be taken.
        if (fd < 0 && (errno == EACCES || errno == EROFS))
            fd = ::open(Pfad.c_str(), O_RDONLY | Art);
        if (fd < 0)
            return {.Fehler = errno};
        struct stat offen {};
        if (::fstat(fd, &offen) != 0 || !S_ISREG(offen.st_mode)) {
            ::close(fd);
            // JournalStarten treats ENXIO as "this number is occupied" and tries the next one.
            return {.Fehler = ENXIO};
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            // Saved first, because close may overwrite errno.
            const int e = errno;
            ::close(fd);
            return {.Fehler = e};
        }
        struct stat jetzt {};
        // Inode and device together identify a file. If they differ, the lock is on a file whose
        // name is gone or was made anew, so it is dropped and the name opened again.
        if (::lstat(Pfad.c_str(), &jetzt) == 0 && jetzt.st_ino == offen.st_ino &&
            jetzt.st_dev == offen.st_dev)
            return {.Fd = fd};
        ::close(fd);
    }
    return {.Fehler = EWOULDBLOCK};
}

using TBeiseite = TJournalStart::TBeiseite;

// A failed rename is not fatal: the entry then has an errno in Fehler, which the messages report.
// Grund is copied because the entry outlives the view passed in.
TBeiseite Beiseite(std::string Pfad, std::string_view Grund, bool Spuelen) {
    auto [ziel, fehler] = Beiseitelegen(Pfad, Spuelen);
    return {std::move(Pfad), std::move(ziel), fehler, std::string(Grund)};
}

std::string BeiseiteText(const TBeiseite& b) {
    const std::string anfang = Text(
        {"Die aufbewahrte Partie in ", b.Pfad, " kann nicht wiederhergestellt werden. ", b.Grund});
    if (b.Fehler != 0)
        return Text(
            {anfang, " Sie kann nicht beiseitegelegt werden: ", SystemFehlerText(b.Fehler), "."});
    return Text({anfang, " Sie bleibt unverändert als ", b.Ziel, " erhalten."});
}

// The blank line goes only between paragraphs, so a message that starts empty has none at its top.
void Anhaengen(std::string& Meldung, std::string_view Absatz) {
    if (!Meldung.empty())
        Meldung += "\n\n";
    Meldung += Absatz;
}

// journal-N exactly as this program names it, N from 1.
std::optional<unsigned> Platznummer(std::string_view Name) {
    constexpr std::string_view vorne = "journal-";
    // Six digits are the most a number below HoechstePlatznummer can have, and the limit also
    // keeps n from overflowing below.
    if (!Name.starts_with(vorne) || Name.size() > vorne.size() + 6)
        return std::nullopt;
    unsigned n = 0;
    for (const char c : Name.substr(vorne.size())) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + static_cast<unsigned>(c - '0');
    }
    // Writing the number back and comparing refuses leading zeros: "journal-007" would give 7, but
    // Pfad would then build "journal-7", another file. A name without digits leaves n at 0 and is
    // refused too.
    if (n == 0 || n >= HoechstePlatznummer || Name != Text({vorne, std::to_string(n)}))
        return std::nullopt;
    return n;
}

// 12345 as German writes it: "12.345".
std::string Zahl(std::size_t n) {
    std::string s = std::to_string(n);
    // Works from the right, so earlier insertions do not shift later positions: for 1234567 the
    // dots go in at 4 and then at 1, giving 1.234.567. Stopping at 3 avoids a leading dot.
    for (std::size_t i = s.size(); i > 3; i -= 3)
        s.insert(i - 3, ".");
    return s;
}

// Journals told one by one in the message; more are told by their number, so
// that the box fits the screen whatever the folder holds.
constexpr std::size_t EinzelnHoechstens = 3;

// Journals read at one start. A program that dies leaves one journal, so this
// is far more than ever pile up; in a folder full of strange files it keeps
// the start quick, and what is left waits for the next start.
constexpr std::size_t PruefHoechstens = 100;

// Builds the whole message anew from the stored parts, so it can be called again after another
// journal was set aside and the wording switches from list to count by itself.
std::string Meldetext(const std::string& Ordner, const std::string& Ordnerfehler,
                      const std::vector<TBeiseite>& Beiseite, std::size_t Uebrig) {
    std::string meldung = Ordnerfehler;
    if (Beiseite.size() <= EinzelnHoechstens) {
        for (const TBeiseite& b : Beiseite)
            Anhaengen(meldung, BeiseiteText(b));
    } else {
        std::size_t fehlgeschlagen = 0;
        // Only the first error is spelled out; the others are just counted.
        const TBeiseite* ersterFehler = nullptr;
        for (const TBeiseite& b : Beiseite) {
            if (b.Fehler != 0) {
                ++fehlgeschlagen;
                if (ersterFehler == nullptr)
                    ersterFehler = &b;
            }
        }
        std::string text = Text({Zahl(Beiseite.size()), " aufbewahrte Partien in ", Ordner,
                                 " können nicht wiederhergestellt werden, zum Beispiel ",
                                 std::filesystem::path(Beiseite.front().Pfad).filename().string(),
                                 ": ", Beiseite.front().Grund});
        // Both sentences can appear: with 5 journals and 2 failed renames, this one speaks for the
        // 3 that were moved and the next for the 2. If every rename failed, this one would be
        // untrue and is left out.
        if (fehlgeschlagen < Beiseite.size())
            text += " Sie bleiben unverändert als journal-N.kaputt-K erhalten.";
        if (ersterFehler != nullptr)
            text += Text({" ", Zahl(fehlgeschlagen), " davon können nicht beiseitegelegt werden: ",
                          SystemFehlerText(ersterFehler->Fehler), "."});
        Anhaengen(meldung, text);
    }
    if (Uebrig > 0)
        Anhaengen(meldung, Text({"Weitere ", Zahl(Uebrig), " Journale in ", Ordner,
                                 " werden bei den nächsten Starts geprüft."}));
    return meldung;
}

} // namespace

// The inversion at the end is undone by the one at the start of the next call, so Crc32(B,
// Crc32(A)) equals the checksum of A followed by B. The encoder and decoder rely on this to skip
// the checksum field between header and payload.
std::uint32_t Crc32(std::span<const std::uint8_t> Bytes, std::uint32_t Crc) {
    Crc = ~Crc;
    for (const std::uint8_t b : Bytes)
        Crc = CrcTafel[(Crc ^ b) & 0xFFu] ^ (Crc >> 8);
    return ~Crc;
}

// Zustand must not be longer than JournalZustandHoechstens, since JournalDekodieren refuses a
// longer payload, and must not point into Ziel, which is cleared first. A state of 100 bytes gives
// a file of 120.
void JournalKodieren(std::span<const std::uint8_t> Zustand, std::vector<std::uint8_t>& Ziel) {
    Ziel.clear();
    Ziel.reserve(JournalKopfGroesse + Zustand.size());
    Ziel.insert(Ziel.end(), Kennung.begin(), Kennung.end());
    Schreib32(Ziel, JournalFormat);
    Schreib32(Ziel, static_cast<std::uint32_t>(Zustand.size()));
    // Bytes 8 to 15 are the version and length just written, so a damaged header field is caught
    // as well as a damaged payload. This has to run after both are in Ziel and before the checksum
    // itself is appended.
    const std::uint32_t crc = Crc32(Zustand, Crc32(std::span(Ziel).subspan(8, 8)));
    Schreib32(Ziel, crc);
    Ziel.insert(Ziel.end(), Zustand.begin(), Zustand.end());
}

// The order of the checks matters: each size check covers the reads that follow it, and the first
// failure decides which message the user gets.
TJournalGelesen JournalDekodieren(std::span<const std::uint8_t> Bytes) {
    using enum TJournalFehlerArt;
    const std::size_t n = Bytes.size();
    auto fehler = [](TJournalFehlerArt Art, std::uint64_t Wert = 0, std::uint64_t Soll = 0) {
        return TJournalGelesen{.Fehler = {.Art = Art, .Wert = Wert, .Soll = Soll}};
    };
    if (n == 0)
        return fehler(Leer);
    // A file shorter than the signature is compared as far as it goes: "KLAD" counts as a journal
    // cut off after 4 bytes, "KLAX" as a foreign file.
    const std::size_t kennung = std::min(n, Kennung.size());
    if (!std::equal(Bytes.begin(), Bytes.begin() + static_cast<std::ptrdiff_t>(kennung),
                    Kennung.begin()))
        return fehler(FremdeKennung);
    // Twelve bytes are enough for the version. It is judged before the full header is demanded, so
    // a newer format is reported as such even if the rest of its header is shaped differently.
    if (n < 12)
        return fehler(Abgeschnitten, n);
    const std::uint32_t format = Lies32(Bytes, 8);
    if (format == 0)
        return fehler(Formatnummer0);
    if (format > JournalFormat)
        return fehler(NeueresFormat, format);
    if (n < JournalKopfGroesse)
        return fehler(Abgeschnitten, n);
    const std::uint32_t laenge = Lies32(Bytes, 12);
    // Checked before the length is used, so that an absurd value is reported as such and not as a
    // file with billions of bytes missing.
    if (laenge > JournalZustandHoechstens)
        return fehler(ZuLang, laenge);
    const std::size_t soll = JournalKopfGroesse + laenge;
    // With a length field of 100 and 110 bytes present, Soll is 120. A nonzero Soll is what tells
    // a cut payload from a cut header in JournalFehlerText.
    if (n < soll)
        return fehler(Abgeschnitten, n, soll);
    if (n > soll)
        return fehler(Ueberhang);
    const auto zustand = Bytes.subspan(JournalKopfGroesse);
    // The same two-part sum as in JournalKodieren; the field at 16 is not part of it.
    if (Crc32(zustand, Crc32(Bytes.subspan(8, 8))) != Lies32(Bytes, 16))
        return fehler(Pruefsumme);
    return {.Zustand = {zustand.begin(), zustand.end()}};
}

TJournalGelesen JournalLesen(const std::string& Pfad) {
    std::string inhalt;
    // One byte more than the largest journal bounds the memory used and still lets an oversized
    // file show: the decoder then sees more bytes than any accepted length allows for.
    const TDateiFehler f = DateiLesen(Pfad, inhalt, JournalHoechstGroesse + 1);
    switch (f.Art) {
    case TDateiFehlerArt::Keiner:
        return JournalDekodieren(
            std::span(reinterpret_cast<const std::uint8_t*>(inhalt.data()), inhalt.size()));
    case TDateiFehlerArt::KeineGewoehnlicheDatei:
        return {.Fehler = {.Art = TJournalFehlerArt::KeineDatei}};
    default:
        if (f.Fehlernummer == EISDIR)
            return {.Fehler = {.Art = TJournalFehlerArt::Verzeichnis}};
        // The errno travels in Wert; JournalStarten looks there for ENOENT to recognise a file
        // that has vanished.
        return {.Fehler = {.Art = TJournalFehlerArt::NichtLesbar,
                           .Wert = static_cast<std::uint64_t>(f.Fehlernummer)}};
    }
}

std::string JournalFehlerText(const TJournalFehler& Fehler) {
    const std::string wert = std::to_string(Fehler.Wert);
    switch (Fehler.Art) {
    case TJournalFehlerArt::Keiner:
        return {};
    case TJournalFehlerArt::Leer:
        return "Die Datei ist leer.";
    case TJournalFehlerArt::FremdeKennung:
        return "Die Datei ist kein Journal von Kladdenblatt.";
    case TJournalFehlerArt::Abgeschnitten:
        // Soll stays 0 when the header itself is cut, as the full size is not known then.
        if (Fehler.Soll == 0)
            return Text({"Die Datei bricht nach ", wert, " Bytes mitten im Kopf ab."});
        return Text({"Die Datei ist unvollständig (", wert, " von ", std::to_string(Fehler.Soll),
                     " Bytes)."});
    case TJournalFehlerArt::NeueresFormat:
        return Text(
            {"Die Datei stammt aus einer neueren Version von Kladdenblatt (Format ", wert, ")."});
    case TJournalFehlerArt::Formatnummer0:
        return "Die Datei nennt das Format 0, das es nicht gibt.";
    case TJournalFehlerArt::ZuLang:
        return Text({"Die Datei gibt eine unmögliche Länge von ", wert, " Bytes an."});
    case TJournalFehlerArt::Pruefsumme:
        return "Die Prüfsumme stimmt nicht; die Datei ist beschädigt.";
    case TJournalFehlerArt::Ueberhang:
        return "Hinter dem Spielstand stehen überzählige Bytes.";
    case TJournalFehlerArt::Verzeichnis:
        return "An ihrer Stelle steht ein Verzeichnis.";
    case TJournalFehlerArt::KeineDatei:
        return "An ihrer Stelle steht keine gewöhnliche Datei.";
    case TJournalFehlerArt::NichtLesbar:
        return Text({"Sie kann nicht gelesen werden: ",
                     SystemFehlerText(static_cast<int>(Fehler.Wert)), "."});
    }
    // Reached only for a value outside the enumeration; each named case returns above.
    return {};
}

// An empty Ordner stands for "no home known", and Fehlernummer is then ignored.
std::string JournalSchreibFehlerText(const std::string& Ordner, int Fehlernummer) {
    const std::string ort = Ordner.empty() ? std::string() : Text({" in ", Ordner});
    const std::string grund = Ordner.empty() ? std::string("Es ist kein Heimatverzeichnis bekannt")
                                             : SystemFehlerText(Fehlernummer);
    return Text({"Der Spielstand kann nicht laufend", ort, " gesichert werden: ", grund,
                 ". Partien werden in diesem Lauf nicht aufbewahrt."});
}

std::string JournalOrdner(const char* XdgStateHome, const char* Home) {
    namespace fs = std::filesystem;
    fs::path basis;
    if (XdgStateHome != nullptr && XdgStateHome[0] == '/')
        basis = XdgStateHome;
    else if (Home != nullptr && Home[0] == '/')
        basis = fs::path(Home) / ".local/state";
    else
        return {};
    // Tidies the path by its text alone, without looking at the disk: "/a/./b/" gives
    // "/a/b/kladdenblatt".
    std::string ordner = (basis / "kladdenblatt").lexically_normal().string();
    return ordner;
}

std::string JournalOrdner() {
    const char* home = std::getenv("HOME");
    // Declared out here because home may point into it until the last line of the function.
    std::string ausDatenbank;
    // A relative HOME is treated like a missing one.
    if (home == nullptr || home[0] != '/') {
        passwd eintrag{};
        passwd* gefunden = nullptr;
        std::vector<char> puffer(16384);
        // A return of 0 with gefunden null means that the user has no entry. pw_dir points into
        // puffer, so it is copied before the buffer goes. If nothing is found, home becomes an
        // empty text, which JournalOrdner takes as no home.
        if (::getpwuid_r(::getuid(), &eintrag, puffer.data(), puffer.size(), &gefunden) == 0 &&
            gefunden != nullptr && gefunden->pw_dir != nullptr)
            ausDatenbank = gefunden->pw_dir;
        home = ausDatenbank.c_str();
    }
    return JournalOrdner(std::getenv("XDG_STATE_HOME"), home);
}

// Takes over the descriptor: Sperre must come from a successful Sperren on the lock file of this
// very number, because Freigeben closes it and may remove that file.
TJournalPlatz::TJournalPlatz(std::string Ordner, unsigned Nummer, int Sperre)
    : ordner_(std::move(Ordner)), nummer_(Nummer), sperre_(Sperre) {}

// The source is left with -1, so its destructor neither closes the descriptor nor touches the lock
// file.
TJournalPlatz::TJournalPlatz(TJournalPlatz&& Anderer) noexcept
    : ordner_(std::move(Anderer.ordner_)), nummer_(Anderer.nummer_),
      sperre_(std::exchange(Anderer.sperre_, -1)) {}

TJournalPlatz& TJournalPlatz::operator=(TJournalPlatz&& Anderer) noexcept {
    if (this != &Anderer) {
        // The place held so far is given up first; otherwise its descriptor would be lost and its
        // lock held until the program ends.
        Freigeben();
        ordner_ = std::move(Anderer.ordner_);
        nummer_ = Anderer.nummer_;
        sperre_ = std::exchange(Anderer.sperre_, -1);
    }
    return *this;
}

TJournalPlatz::~TJournalPlatz() {
    Freigeben();
}

void TJournalPlatz::Freigeben() noexcept {
    if (sperre_ < 0)
        return;
    // Removed while still locked: see Sperren for the program that opened it
    // just before.
    try {
        // If the descriptor were closed first, another program could take the lock and then lose
        // the file name to this unlink. While a journal exists the lock file stays, which marks
        // the journal as a crash's leftover for the next start.
        if (!Vorhanden(JournalPfad()))
            (void)::unlink(SperrPfad(ordner_, nummer_).c_str());
    } catch (...) {
        // Out of memory for a path: the empty lock file stays, which is harmless.
    }
    ::close(sperre_);
    sperre_ = -1;
}

std::string TJournalPlatz::JournalPfad() const {
    return Pfad(ordner_, nummer_);
}

// A journal that is already gone counts as success. The lock file is left alone here; Freigeben
// removes it once the journal is missing.
int TJournalPlatz::JournalEntfernen() const {
    if (::unlink(JournalPfad().c_str()) != 0 && errno != ENOENT)
        return errno;
    OrdnerSpuelen(ordner_);
    return 0;
}

void TJournalStart::Annehmen(std::size_t i) {
    // A place that was already decided is empty, so a second answer does nothing. Entries are not
    // erased from Funde, which keeps the caller's indices valid.
    if (i >= Funde.size() || !Funde[i].Platz)
        return;
    // Without a place of our own the folder cannot be written: the journal
    // stays where it is and is offered again.
    if (Eigener)
        Eigener = std::move(Funde[i].Platz);
    else
        Funde[i].Platz = {};
}

// The removal comes before the release, so that Freigeben finds no journal and takes the lock file
// along. If the removal fails, both files stay and a later start can find the game again.
void TJournalStart::Ablehnen(std::size_t i) {
    if (i >= Funde.size() || !Funde[i].Platz)
        return;
    (void)Funde[i].Platz.JournalEntfernen();
    Funde[i].Platz = {};
}

std::string TJournalStart::Beiseitelegen(std::size_t i, std::string_view Grund) {
    if (i >= Funde.size() || !Funde[i].Platz)
        return {};
    // Renamed while the place is still locked, so no other program can pick the journal up in
    // between. The release after it then removes the lock file, unless the rename failed.
    beiseite_.push_back(Beiseite(Funde[i].Platz.JournalPfad(), Grund, true));
    Funde[i].Platz = {};
    Meldung = Meldetext(ordner_, ordnerfehler_, beiseite_, uebrig_);
    return BeiseiteText(beiseite_.back());
}

TJournalStart JournalStarten(const std::string& Ordner) {
    TJournalStart start;
    start.ordner_ = Ordner;
    if (Ordner.empty()) {
        start.Meldung = JournalSchreibFehlerText(Ordner, ENOENT);
        return start;
    }
    if (const int e = OrdnerAnlegen(Ordner); e != 0) {
        start.Meldung = JournalSchreibFehlerText(Ordner, e);
        return start;
    }

    // One look at the folder; every step below works from these names, so
    // that a start costs the same whatever else lies there.
    std::vector<unsigned> journale;
    std::vector<unsigned> sperren;
    // If the folder cannot be listed, both lists stay empty; the search for a free place still
    // checks each number on the disk itself.
    if (DIR* d = ::opendir(Ordner.c_str())) {
        while (const dirent* e = ::readdir(d)) {
            const std::string_view name = e->d_name;
            // Only the numbers are kept, since the name is valid just until the next readdir.
            // "journal-4.sperre" loses its last 7 characters and gives 4; a journal already set
            // aside matches neither pattern.
            if (const auto n = Platznummer(name))
                journale.push_back(*n);
            else if (name.ends_with(".sperre"))
                if (const auto m = Platznummer(name.substr(0, name.size() - 7)))
                    sperren.push_back(*m);
        }
        ::closedir(d);
    }
    // hat searches by halves and needs both lists sorted.
    std::sort(journale.begin(), journale.end());
    std::sort(sperren.begin(), sperren.end());
    auto hat = [](const std::vector<unsigned>& v, unsigned n) {
        return std::binary_search(v.begin(), v.end(), n);
    };

    std::string& fehler = start.ordnerfehler_;
    // New names need both write and search permission. Without them there is no place of our own,
    // but the journals found are still examined below.
    if (::access(Ordner.c_str(), W_OK | X_OK) != 0) {
        fehler = JournalSchreibFehlerText(Ordner, errno);
    } else {
        // Takes the lowest number that has neither a journal nor a foreign lock. With journals 1
        // and 3 and a running program holding lock 2, this program gets 4.
        for (unsigned n = 1; n < HoechstePlatznummer && !start.Eigener; ++n) {
            if (hat(journale, n))
                continue;
            const TSperrVersuch v = Sperren(SperrPfad(Ordner, n));
            if (v.Fd >= 0) {
                // From here the object owns the descriptor, so each way out of this block either
                // keeps the lock in Eigener or releases it.
                TJournalPlatz platz(Ordner, n, v.Fd);
                // Its program wrote a journal and died between our look and our
                // lock: that journal is found below, not overwritten.
                if (!Vorhanden(platz.JournalPfad()))
                    start.Eigener = std::move(platz);
                else
                    journale.insert(std::upper_bound(journale.begin(), journale.end(), n), n);
                continue;
            }
            // These errors concern one number only: a running program, a folder, a symbolic link
            // or a special file occupies it. Anything else, such as a full disk, would meet every
            // number alike, so the search stops with that reason.
            if (v.Fehler == EWOULDBLOCK || v.Fehler == EISDIR || v.Fehler == ELOOP ||
                v.Fehler == ENXIO)
                continue;
            fehler = JournalSchreibFehlerText(Ordner, v.Fehler);
            break;
        }
        if (!start.Eigener && fehler.empty())
            fehler = JournalSchreibFehlerText(Ordner, EMFILE);
    }

    // Journals beside their lock file first: every program leaves its lock
    // file behind with its journal, so those are the games left by a crash.
    std::vector<unsigned> reihe;
    // Without a place of our own Nummer() is 0, which no journal has, so nothing is left out then.
    for (const unsigned n : journale)
        if (n != start.Eigener.Nummer() && hat(sperren, n))
            reihe.push_back(n);
    for (const unsigned n : journale)
        if (n != start.Eigener.Nummer() && !hat(sperren, n))
            reihe.push_back(n);
    if (reihe.size() > PruefHoechstens) {
        // Counted before the list is cut: of 250 journals, 100 are read and 150 are reported as
        // waiting.
        start.uebrig_ = reihe.size() - PruefHoechstens;
        reihe.resize(PruefHoechstens);
    }

    // The full time stamp is kept beside each find for sorting, because TJournalFund holds whole
    // seconds only.
    std::vector<std::pair<timespec, TJournalFund>> funde;
    bool verschoben = false;
    for (const unsigned n : reihe) {
        const std::string pfad = Pfad(Ordner, n);
        // Without a lock file no program holds the journal: a damaged one is
        // set aside without making one, and only a sound one is locked.
        if (!hat(sperren, n)) {
            const TJournalGelesen vorab = JournalLesen(pfad);
            if (!vorab.Ok()) {
                if (vorab.Fehler.Art == TJournalFehlerArt::NichtLesbar &&
                    vorab.Fehler.Wert == ENOENT)
                    continue;
                TBeiseite b = Beiseite(pfad, JournalFehlerText(vorab.Fehler), false);
                // Gone meanwhile: another program starting set it aside.
                if (b.Fehler == ENOENT)
                    continue;
                verschoben = verschoben || b.Fehler == 0;
                start.beiseite_.push_back(std::move(b));
                continue;
            }
        }
        // Makes the lock file if there was none. The journal is read again below even if it was
        // sound a moment ago, since only under the lock is it certain that no other program is
        // deciding it.
        const TSperrVersuch v = Sperren(SperrPfad(Ordner, n));
        if (v.Fd < 0)
            continue; // its program runs, or the lock cannot be made here
        // On each path that does not keep the journal, the destructor releases the lock at the end
        // of the round and removes the lock file if the journal is gone.
        TJournalPlatz platz(Ordner, n, v.Fd);
        struct stat st {};
        const bool da = ::lstat(pfad.c_str(), &st) == 0;
        TJournalGelesen gelesen = JournalLesen(pfad);
        if (gelesen.Ok()) {
            // The lock moves into the find and so outlasts the loop, until the caller decides or
            // drops the result.
            TJournalFund fund{std::move(platz), std::move(gelesen.Zustand), st.st_mtim.tv_sec};
            funde.emplace_back(st.st_mtim, std::move(fund));
            continue;
        }
        // Gone since the folder was read: another program decided it.
        if (!da ||
            (gelesen.Fehler.Art == TJournalFehlerArt::NichtLesbar && gelesen.Fehler.Wert == ENOENT))
            continue;
        TBeiseite b = Beiseite(pfad, JournalFehlerText(gelesen.Fehler), false);
        verschoben = verschoben || b.Fehler == 0;
        start.beiseite_.push_back(std::move(b));
    }
    // Once for all the journals set aside, not once each.
    if (verschoben)
        OrdnerSpuelen(Ordner);
    // Seconds are compared first and nanoseconds only on a tie. Journals with equal stamps keep
    // the order of reihe.
    std::stable_sort(funde.begin(), funde.end(), [](const auto& a, const auto& b) {
        return std::pair(a.first.tv_sec, a.first.tv_nsec) >
               std::pair(b.first.tv_sec, b.first.tv_nsec);
    });
    for (auto& [zeit, fund] : funde)
        start.Funde.push_back(std::move(fund));
    // Comes last because it needs the final list of journals set aside and the folder's error, to
    // which fehler refers inside start.
    start.Meldung = Meldetext(Ordner, fehler, start.beiseite_, start.uebrig_);
    return start;
}
