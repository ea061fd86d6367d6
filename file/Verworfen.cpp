/*
 * Keeps games that were let go of, one file per game in a folder of its own, or in memory when
 * that is not possible. Behalte queues a game under mutex_, and the thread in Arbeite encodes and
 * writes it, removes its journal and thins out older entries. Liste waits for the queue, then
 * merges memory and folder by name; Oeffnen fetches one game's state by such a name. The names
 * carry the order: they begin with the time in hex of fixed width, so comparing text compares age.
 * Entries that cannot be read are set aside and described to the user.
 */
#include "Verworfen.h"

#include "DateiZugriff.h"
#include "Text.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <exception>
#include <optional>
#include <random>
#include <string_view>
#include <system_error>
#include <utility>

#include <dirent.h>
#include <unistd.h>

namespace {

// The first bytes of each entry; VerworfenDekodieren tells a foreign file by them before it looks
// at anything else.
constexpr std::array<std::uint8_t, 8> Kennung = {'K', 'L', 'A', 'D', 'V', 'E', 'R', 'W'};
// Before the header lie the identification (bytes 0 to 7), the format (8), the header's length
// (12), the state's length (16), the checksum over bytes 8 to 19 and the header (20) and the
// state's checksum (24).
constexpr std::size_t KopfAnfang = 28;
// Far beyond any game's header and state, far below what could hurt to read.
constexpr std::uint32_t KopfHoechstens = 1u << 20;
constexpr std::uint32_t ZustandHoechstens = 16u << 20;
constexpr std::uint32_t TextHoechstens = 1u << 16;
// Enough for the header of every game but one with very long names: the list
// reads this much of each entry, and more only where the header needs it.
constexpr std::size_t ErsterBlick = 16384;

// Little-endian whatever the host is. The caller must have made sure that i + 4 bytes exist;
// nothing is checked here.
std::uint32_t Lies32(std::span<const std::uint8_t> b, std::size_t i) {
    return static_cast<std::uint32_t>(b[i]) | static_cast<std::uint32_t>(b[i + 1]) << 8 |
           static_cast<std::uint32_t>(b[i + 2]) << 16 | static_cast<std::uint32_t>(b[i + 3]) << 24;
}

void Schreib32(std::vector<std::uint8_t>& b, std::uint32_t Wert) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<std::uint8_t>(Wert >> (8 * i)));
}

// Overwrites four bytes that must already be there, for lengths and checksums known only after the
// rest is built.
void Setze32(std::vector<std::uint8_t>& b, std::size_t i, std::uint32_t Wert) {
    for (std::size_t k = 0; k < 4; ++k)
        b[i + k] = static_cast<std::uint8_t>(Wert >> (8 * k));
}

// Length first, then the bytes: the form that `folge` in KopfLesen takes apart again.
void SchreibFolge(std::vector<std::uint8_t>& b, std::span<const std::uint8_t> Folge) {
    Schreib32(b, static_cast<std::uint32_t>(Folge.size()));
    b.insert(b.end(), Folge.begin(), Folge.end());
}

// A view, not a copy: it holds only as long as the string lives and is not changed.
std::span<const std::uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Reads the header's fields; false when they do not fill it exactly.
bool KopfLesen(std::span<const std::uint8_t> k, TVerworfenKopf& Kopf) {
    // The fixed fields take 8 bytes for Partie and 4 for Zugnummer.
    if (k.size() < 12)
        return false;
    Kopf.Partie =
        static_cast<std::uint64_t>(Lies32(k, 0)) | static_cast<std::uint64_t>(Lies32(k, 4)) << 32;
    Kopf.Zugnummer = Lies32(k, 8);
    std::size_t i = 12;
    // Takes one length and its bytes and moves i past them. Since i never passes k.size(), the
    // subtractions cannot wrap, and comparing n with what is left avoids a sum that could
    // overflow.
    auto folge = [&](std::uint32_t Hoechstens) -> std::optional<std::span<const std::uint8_t>> {
        if (k.size() - i < 4)
            return std::nullopt;
        const std::uint32_t n = Lies32(k, i);
        i += 4;
        if (n > Hoechstens || k.size() - i < n)
            return std::nullopt;
        const auto f = k.subspan(i, n);
        i += n;
        return f;
    };
    for (std::string* t : {&Kopf.Ergebnis, &Kopf.Weiss, &Kopf.Schwarz}) {
        const auto f = folge(TextHoechstens);
        if (!f)
            return false;
        t->assign(f->begin(), f->end());
    }
    const auto zuege = folge(KopfHoechstens);
    if (!zuege)
        return false;
    Kopf.Zuege.assign(zuege->begin(), zuege->end());
    // Bytes left over mean that the lengths do not match the header's size, so they count as an
    // error too.
    return i == k.size();
}

// <16 hex>-<16 hex>-<digits>: when, which game.
struct TName {
    std::string Name;
    std::uint64_t Zeit = 0; // ns since 1970
    std::uint64_t Partie = 0;
};

// Capital letters are refused: each number then has one spelling, and names sort as their numbers
// do.
std::optional<std::uint64_t> Hex16(std::string_view s) {
    if (s.size() != 16)
        return std::nullopt;
    std::uint64_t w = 0;
    for (const char c : s) {
        int d = 0;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else
            return std::nullopt;
        w = w << 4 | static_cast<std::uint64_t>(d);
    }
    return w;
}

std::optional<TName> NameLesen(std::string_view Name) {
    // 16 + 1 + 16 + 1 = 34 characters come before the digits, and 1 to 10 digits give 35 to 44. An
    // entry set aside as <Name>.kaputt-K fails here or at the digits and is no longer listed.
    if (Name.size() < 35 || Name.size() > 44 || Name[16] != '-' || Name[33] != '-')
        return std::nullopt;
    const auto zeit = Hex16(Name.substr(0, 16));
    const auto partie = Hex16(Name.substr(17, 16));
    if (!zeit || !partie)
        return std::nullopt;
    for (const char c : Name.substr(34))
        if (c < '0' || c > '9')
            return std::nullopt;
    return TName{std::string(Name), *zeit, *partie};
}

// Fills from the last digit backwards and keeps leading zeros, so 255 becomes 00000000000000ff.
// Without them a text comparison would not follow the numbers.
std::string Hex(std::uint64_t w) {
    std::string s(16, '0');
    for (int i = 15; i >= 0; --i, w >>= 4)
        s[static_cast<std::size_t>(i)] = "0123456789abcdef"[w & 0xF];
    return s;
}

// A name no entry of this program had before: the clock's time, one step on
// when the clock stands still or goes back.
std::string NeuerName(std::uint64_t Partie) {
    static std::atomic<std::uint64_t> letzte{0};
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    std::uint64_t jetzt = static_cast<std::uint64_t>(ts.tv_sec) * 1000000000u +
                          static_cast<std::uint64_t>(ts.tv_nsec);
    std::uint64_t vorher = letzte.load();
    // A failed exchange loads the current value into vorher, and the next turn steps past it. With
    // 500 as the last time and a clock at 480 the result is 501, also when several threads ask at
    // once.
    do {
        jetzt = std::max(jetzt, vorher + 1);
    } while (!letzte.compare_exchange_weak(vorher, jetzt));
    // The process number keeps two running programs apart that pick the same time for the same
    // game.
    return Text({Hex(jetzt), "-", Hex(Partie), "-", std::to_string(::getpid())});
}

// The entries in the folder, newest first.
std::vector<TName> Namen(const std::string& Ordner) {
    // A folder that cannot be opened gives an empty list, just like one without entries. Whatever
    // does not fit the name pattern is skipped, the folder's own dot entries included.
    std::vector<TName> namen;
    if (DIR* d = ::opendir(Ordner.c_str())) {
        while (const dirent* e = ::readdir(d))
            if (auto n = NameLesen(e->d_name))
                namen.push_back(std::move(*n));
        ::closedir(d);
    }
    // The time stands first in the name, so descending text order is newest first; game and
    // process number settle equal times.
    std::sort(namen.begin(), namen.end(),
              [](const TName& a, const TName& b) { return a.Name > b.Name; });
    return namen;
}

// An older entry of the same game goes when the newer one holds all its moves
// as its first ones.
bool Ersetzt(const TVerworfenKopf& Neu, const TVerworfenKopf& Alt) {
    // The size test must come first, because std::equal reads as many bytes from Neu as Alt has.
    // Moves 1 2 are replaced by 1 2 3, but not by 1 3 4.
    return Neu.Partie == Alt.Partie && Alt.Zuege.size() <= Neu.Zuege.size() &&
           std::equal(Alt.Zuege.begin(), Alt.Zuege.end(), Neu.Zuege.begin());
}

// The header of the entry at Pfad.
TVerworfenGelesen KopfDerDatei(const std::string& Pfad) {
    std::string inhalt;
    TDateiFehler f = DateiLesen(Pfad, inhalt, ErsterBlick);
    // A shorter result is the whole file. A full one may have cut the header: with a header of
    // 20000 bytes, 20028 are needed, so the file is read again up to there.
    if (f.Art == TDateiFehlerArt::Keiner && inhalt.size() == ErsterBlick) {
        const auto b = Bytes(inhalt);
        // Not yet checked at this point. A length above the limit causes no second read and is
        // left for VerworfenDekodieren to refuse.
        const std::uint32_t kopf = Lies32(b, 12);
        if (kopf <= KopfHoechstens && KopfAnfang + kopf > ErsterBlick)
            f = DateiLesen(Pfad, inhalt, KopfAnfang + kopf);
    }
    // The state may be cut off in what was read, so decoding is told to look at the header alone.
    switch (f.Art) {
    case TDateiFehlerArt::Keiner:
        return VerworfenDekodieren(Bytes(inhalt), true);
    case TDateiFehlerArt::KeineGewoehnlicheDatei:
        return {.Fehler = {.Art = TJournalFehlerArt::KeineDatei}};
    default:
        if (f.Fehlernummer == EISDIR)
            return {.Fehler = {.Art = TJournalFehlerArt::Verzeichnis}};
        return {.Fehler = {.Art = TJournalFehlerArt::NichtLesbar,
                           .Wert = static_cast<std::uint64_t>(f.Fehlernummer)}};
    }
}

// Another program may remove an entry between listing the folder and reading it; that is not
// damage and must not be reported as such.
bool Verschwunden(const TJournalFehler& f) {
    return f.Art == TJournalFehlerArt::NichtLesbar && f.Wert == ENOENT;
}

std::string FehlerText(const TJournalFehler& f) {
    if (f.Art == TJournalFehlerArt::FremdeKennung)
        return "Die Datei ist keine verworfene Partie von Kladdenblatt.";
    return JournalFehlerText(f);
}

struct TKaputt {
    std::string Pfad;
    std::string Ziel;
    // 0 when the file now lies at Ziel; otherwise the error number that kept it from being moved.
    int Fehler = 0;
    std::string Grund;
};

// One broken entry is named in full; several are counted, with the first as the example. The
// promise that they are kept under a new name is made only if every move succeeded.
std::string KaputtText(const std::string& Ordner, const std::vector<TKaputt>& Kaputte) {
    if (Kaputte.empty())
        return {};
    const TKaputt& k = Kaputte.front();
    std::string text;
    if (Kaputte.size() == 1) {
        text = Text({"Die verworfene Partie in ", k.Pfad, " kann nicht gelesen werden. ", k.Grund});
        if (k.Fehler == 0)
            return Text({text, " Sie bleibt unverändert als ", k.Ziel, " erhalten."});
    } else {
        // Cutting off the folder and its slash leaves the bare name, so each Pfad must begin with
        // Ordner and a slash.
        text = Text({std::to_string(Kaputte.size()), " verworfene Partien in ", Ordner,
                     " können nicht gelesen werden, zum Beispiel ",
                     k.Pfad.substr(Ordner.size() + 1), ": ", k.Grund});
        if (std::all_of(Kaputte.begin(), Kaputte.end(),
                        [](const TKaputt& x) { return x.Fehler == 0; }))
            return text + " Sie bleiben unverändert als <Name>.kaputt-K erhalten.";
    }
    // The search cannot come up empty: the cases in which all were moved have returned above.
    const auto fehler = std::find_if(Kaputte.begin(), Kaputte.end(),
                                     [](const TKaputt& x) { return x.Fehler != 0; });
    return Text(
        {text, " Sie kann nicht beiseitegelegt werden: ", SystemFehlerText(fehler->Fehler), "."});
}

} // namespace

std::uint64_t NeuePartieKennung() {
    static std::mutex sperre;
    // Seeded once, on the first call. Process number and time go in as well, so that the seed does
    // not rest on the random device alone.
    static std::mt19937_64 zufall = [] {
        std::random_device quelle;
        std::seed_seq saat{quelle(),
                           quelle(),
                           quelle(),
                           quelle(),
                           static_cast<unsigned>(::getpid()),
                           static_cast<unsigned>(std::time(nullptr))};
        return std::mt19937_64(saat);
    }();
    // The language guards the first initialisation, but not the generator's later steps, which
    // change its state.
    std::lock_guard halt(sperre);
    // 0 stands for a game without an id.
    std::uint64_t kennung = 0;
    while (kennung == 0)
        kennung = zufall();
    return kennung;
}

// Builds the entry front to back, leaving the lengths and checksums open until their values are
// known. Ziel is cleared but keeps its memory, so a buffer can be used again.
void VerworfenKodieren(const TVerworfen& Partie, std::vector<std::uint8_t>& Ziel) {
    const TVerworfenKopf& k = Partie.Kopf;
    Ziel.clear();
    // The 64 spare bytes cover the 12 of the fixed fields and four lengths of 4 each, 28 in all.
    Ziel.reserve(KopfAnfang + 64 + k.Ergebnis.size() + k.Weiss.size() + k.Schwarz.size() +
                 k.Zuege.size() + Partie.Zustand.size());
    Ziel.insert(Ziel.end(), Kennung.begin(), Kennung.end());
    Schreib32(Ziel, VerworfenFormat);
    // Fills bytes 12 to 27 with zeros as places for the two lengths and two checksums.
    Ziel.resize(KopfAnfang);
    Schreib32(Ziel, static_cast<std::uint32_t>(k.Partie));
    Schreib32(Ziel, static_cast<std::uint32_t>(k.Partie >> 32));
    Schreib32(Ziel, k.Zugnummer);
    for (const std::string* t : {&k.Ergebnis, &k.Weiss, &k.Schwarz})
        SchreibFolge(Ziel, Bytes(*t));
    SchreibFolge(Ziel, k.Zuege);
    const std::size_t kopf = Ziel.size() - KopfAnfang;
    Setze32(Ziel, 12, static_cast<std::uint32_t>(kopf));
    Setze32(Ziel, 16, static_cast<std::uint32_t>(Partie.Zustand.size()));
    // The checksum runs over bytes 8 to 19 and goes on over the header. Both lengths must be in
    // place by now, and the state must not be appended yet, because the second part reaches to the
    // end of Ziel.
    const std::uint32_t crc =
        Crc32(std::span(Ziel).subspan(KopfAnfang), Crc32(std::span(Ziel).subspan(8, 12)));
    Setze32(Ziel, 20, crc);
    Setze32(Ziel, 24, Crc32(Partie.Zustand));
    Ziel.insert(Ziel.end(), Partie.Zustand.begin(), Partie.Zustand.end());
}

TVerworfenGelesen VerworfenDekodieren(std::span<const std::uint8_t> Bytes, bool NurKopf) {
    using enum TJournalFehlerArt;
    const std::size_t n = Bytes.size();
    auto fehler = [](TJournalFehlerArt Art, std::uint64_t Wert = 0, std::uint64_t Soll = 0) {
        return TVerworfenGelesen{.Fehler = {.Art = Art, .Wert = Wert, .Soll = Soll}};
    };
    if (n == 0)
        return fehler(Leer);
    // Compares only as many bytes as there are, so a file that ends within the right
    // identification counts as cut off and not as foreign.
    if (!std::equal(Bytes.begin(),
                    Bytes.begin() + static_cast<std::ptrdiff_t>(std::min(n, Kennung.size())),
                    Kennung.begin()))
        return fehler(FremdeKennung);
    if (n < 12)
        return fehler(Abgeschnitten, n);
    // The format is judged before any later field, since a newer format may arrange those
    // differently.
    const std::uint32_t format = Lies32(Bytes, 8);
    if (format == 0)
        return fehler(Formatnummer0);
    if (format > VerworfenFormat)
        return fehler(NeueresFormat, format);
    if (n < KopfAnfang)
        return fehler(Abgeschnitten, n);
    const std::uint32_t kopf = Lies32(Bytes, 12);
    const std::uint32_t zustand = Lies32(Bytes, 16);
    if (kopf > KopfHoechstens)
        return fehler(ZuLang, kopf);
    if (zustand > ZustandHoechstens)
        return fehler(ZuLang, zustand);
    // With a header of 100 and a state of 5000 bytes the whole entry needs 5128, the header alone
    // 128. In the second case bytes beyond that are expected and ignored.
    const std::size_t soll = KopfAnfang + kopf + (NurKopf ? 0 : zustand);
    if (n < soll)
        return fehler(Abgeschnitten, n, soll);
    if (n > soll && !NurKopf)
        return fehler(Ueberhang);
    const auto kopfBytes = Bytes.subspan(KopfAnfang, kopf);
    // The lengths are covered as well, so a changed length is noticed even where the sizes happen
    // to fit.
    if (Crc32(kopfBytes, Crc32(Bytes.subspan(8, 12))) != Lies32(Bytes, 20))
        return fehler(Pruefsumme);
    TVerworfenGelesen g;
    if (!KopfLesen(kopfBytes, g.Partie.Kopf))
        return fehler(Pruefsumme);
    if (!NurKopf) {
        // The size was matched exactly above, so what follows the header is the state and nothing
        // else.
        const auto z = Bytes.subspan(KopfAnfang + kopf);
        if (Crc32(z) != Lies32(Bytes, 24))
            return fehler(Pruefsumme);
        g.Partie.Zustand.assign(z.begin(), z.end());
    }
    return g;
}

// An empty state folder leaves ordner_ empty. Schreibe then gives up without an error text, and
// the games stay in memory without a message.
TVerworfene::TVerworfene(const std::string& Zustandsordner, TFehlerMeldung BeiFehler)
    : ordner_(Zustandsordner.empty() ? std::string() : Zustandsordner + "/verworfen"),
      beiFehler_(std::move(BeiFehler)) {
    try {
        faden_ = std::thread([this] { Arbeite(); });
    } catch (const std::system_error&) {
        // Without the thread every game stays in memory (see Behalte).
    }
}

TVerworfene::~TVerworfene() {
    if (!faden_.joinable())
        return;
    {
        // ende_ is set under the lock so that the thread cannot miss it between testing its
        // condition and going to sleep. Games still queued are dealt with before the thread ends.
        std::lock_guard sperre(mutex_);
        ende_ = true;
    }
    weck_.notify_one();
    faden_.join();
}

void TVerworfene::Behalte(TVerworfen Partie, TJournalPlatz Journal) {
    // Braces evaluate from left to right, so the name is made from Partie before Partie is moved
    // away.
    TAuftrag auftrag{NeuerName(Partie.Kopf.Partie), std::move(Partie), std::move(Journal)};
    std::lock_guard sperre(mutex_);
    if (!faden_.joinable()) {
        // Nothing has reached the disk on this path, so the journal is left alone.
        InDenSpeicher(auftrag);
        return;
    }
    auftraege_.push_back(std::move(auftrag));
    weck_.notify_one();
}

void TVerworfene::Abwarten() {
    std::unique_lock sperre(mutex_);
    // An empty queue is not enough: the thread takes an order out before it writes it, and
    // arbeitet_ covers that time.
    fertig_.wait(sperre, [this] { return auftraege_.empty() && !arbeitet_; });
}

void TVerworfene::Arbeite() {
    std::unique_lock sperre(mutex_);
    for (;;) {
        weck_.wait(sperre, [this] { return !auftraege_.empty() || ende_; });
        if (auftraege_.empty())
            return;
        TAuftrag auftrag = std::move(auftraege_.front());
        auftraege_.pop_front();
        arbeitet_ = true;
        sperre.unlock();

        std::string fehler;
        bool geschrieben = false;
        try {
            geschrieben = Schreibe(auftrag, fehler);
        } catch (const std::exception&) {
            // Out of memory for the encoded copy: the game stays where it is.
        }
        // The journal goes only after the entry is written, so the game is on disk in at least one
        // of the two at each moment.
        if (geschrieben && auftrag.Journal)
            (void)auftrag.Journal.JournalEntfernen();
        // A journal not yet replaced by the entry stays for the next start.
        auftrag.Journal = {};
        // One message per run is enough. The flag is set before the call, so a listener that
        // throws is not called again either.
        if (!fehler.empty() && !gemeldet_ && beiFehler_) {
            gemeldet_ = true;
            try {
                beiFehler_(fehler);
            } catch (...) {
                // Whoever listens must not take the program down with it.
            }
        }

        sperre.lock();
        // Must come before arbeitet_ turns false: Liste reads speicher_ right after its wait and
        // would otherwise miss this game.
        if (!geschrieben)
            InDenSpeicher(auftrag);
        arbeitet_ = false;
        fertig_.notify_all();
    }
}

// True once the entry is on disk. On false, or when it throws, Auftrag is unchanged, so Arbeite
// can still move the game into memory. Fehler stays empty when there is no folder at all.
bool TVerworfene::Schreibe(const TAuftrag& Auftrag, std::string& Fehler) {
    if (ordner_.empty())
        return false;
    auto fehlertext = [this](int Fehlernummer) {
        return Text({"Verworfene Partien können nicht in ", ordner_,
                     " aufbewahrt werden: ", SystemFehlerText(Fehlernummer),
                     ". Sie bleiben bis zum Ende dieses Laufs erhalten."});
    };
    // Remembered only on success, so after a failure the next game tries again to create the
    // folder.
    if (!angelegt_) {
        if (const int e = OrdnerAnlegen(ordner_); e != 0) {
            Fehler = fehlertext(e);
            return false;
        }
        angelegt_ = true;
    }
    std::vector<std::uint8_t> bytes;
    VerworfenKodieren(Auftrag.Partie, bytes);
    // Older entries are touched only after this write has succeeded; a failed one costs no game
    // already kept.
    const TSpeicherAusgang e = DateiSicherSchreiben(ordner_ + "/" + Auftrag.Name, bytes);
    if (!e.Ok()) {
        Fehler = fehlertext(e.Fehler.Fehlernummer != 0 ? e.Fehler.Fehlernummer : EIO);
        return false;
    }

    bool entfernt = false;
    std::size_t behalten = 0;
    for (const TName& n : Namen(ordner_)) {
        // Only entries that stay are counted. With a limit of three and the entries D (new), C, B
        // and A, where D replaces B, B goes and A still fits.
        bool weg = behalten >= VerworfenHoechstens;
        if (!weg && n.Partie == Auftrag.Partie.Kopf.Partie && n.Name < Auftrag.Name) {
            const TVerworfenGelesen alt = KopfDerDatei(Text({ordner_, "/", n.Name}));
            weg = alt.Ok() && Ersetzt(Auftrag.Partie.Kopf, alt.Partie.Kopf);
        }
        // The unlink stands before the ||, so it runs even when an earlier entry has already set
        // entfernt.
        if (weg)
            entfernt = ::unlink(Text({ordner_, "/", n.Name}).c_str()) == 0 || entfernt;
        else
            ++behalten;
    }
    if (entfernt)
        OrdnerSpuelen(ordner_);
    return true;
}

// The caller holds mutex_. Auftrag is emptied, so the comparison with older games has to come
// before the move. New games go to the back, and those over the limit leave from the front.
void TVerworfene::InDenSpeicher(TAuftrag& Auftrag) {
    std::erase_if(speicher_, [&Auftrag](const TImSpeicher& alt) {
        return Ersetzt(Auftrag.Partie.Kopf, alt.Partie.Kopf);
    });
    speicher_.push_back({std::move(Auftrag.Name), std::move(Auftrag.Partie)});
    if (speicher_.size() > VerworfenHoechstens)
        speicher_.erase(speicher_.begin(),
                        speicher_.begin() +
                            static_cast<std::ptrdiff_t>(speicher_.size() - VerworfenHoechstens));
}

// Merges two sequences that both run newest first. The headers from memory are copied under the
// lock; the files are read without it, so a slow disk does not hold up Behalte.
TVerworfenListe TVerworfene::Liste() {
    Abwarten();
    std::vector<TVerworfenEintrag> imSpeicher;
    {
        std::lock_guard sperre(mutex_);
        for (auto it = speicher_.rbegin(); it != speicher_.rend(); ++it)
            imSpeicher.push_back({it->Name, 0, it->Partie.Kopf});
    }
    // Reading the name cannot fail here, as names in speicher_ come from NeuerName. Nanoseconds
    // become whole seconds.
    for (TVerworfenEintrag& e : imSpeicher)
        e.Zeit = static_cast<std::int64_t>(NameLesen(e.Name)->Zeit / 1000000000u);

    TVerworfenListe liste;
    std::vector<TKaputt> kaputte;
    auto speicher = imSpeicher.begin();
    const std::vector<TName> namen = ordner_.empty() ? std::vector<TName>{} : Namen(ordner_);
    auto name = namen.begin();
    while (liste.Eintraege.size() < VerworfenHoechstens &&
           (speicher != imSpeicher.end() || name != namen.end())) {
        // Takes from memory when the folder is used up or the game in memory has the greater,
        // hence newer, name.
        if (name == namen.end() || (speicher != imSpeicher.end() && speicher->Name > name->Name)) {
            liste.Eintraege.push_back(std::move(*speicher++));
            continue;
        }
        const TName& n = *name++;
        const std::string pfad = Text({ordner_, "/", n.Name});
        TVerworfenGelesen g = KopfDerDatei(pfad);
        if (g.Ok()) {
            liste.Eintraege.push_back({n.Name, static_cast<std::int64_t>(n.Zeit / 1000000000u),
                                       std::move(g.Partie.Kopf)});
            continue;
        }
        // A newer program's entry is its own business; one gone meanwhile was
        // dropped by another program.
        if (g.Fehler.Art == TJournalFehlerArt::NeueresFormat || Verschwunden(g.Fehler))
            continue;
        auto [ziel, fehler] = Beiseitelegen(pfad, false);
        // An entry that vanished before it could be moved is passed over in silence. Broken ones
        // take no place in the list, so older readable ones move up.
        if (fehler != ENOENT)
            kaputte.push_back({pfad, std::move(ziel), fehler, FehlerText(g.Fehler)});
    }
    if (!kaputte.empty())
        OrdnerSpuelen(ordner_);
    liste.Meldung = KaputtText(ordner_, kaputte);
    return liste;
}

TVerworfenGeoeffnet TVerworfene::Oeffnen(const std::string& Name) {
    {
        // Memory is searched first, and the state is copied out, so the game stays there and can
        // be opened again.
        std::lock_guard sperre(mutex_);
        for (const TImSpeicher& s : speicher_)
            if (s.Name == Name)
                return {.Zustand = s.Partie.Zustand};
    }
    const std::string pfad = Text({ordner_, "/", Name});
    // A name outside the pattern is never looked up on disk, so neither foreign files nor entries
    // set aside can be opened here.
    if (ordner_.empty() || !NameLesen(Name))
        return {.Meldung = Text({"Die verworfene Partie ", Name, " gibt es nicht."})};
    std::string inhalt;
    // One byte more than the largest entry allowed, so that a file longer than that shows its
    // surplus and does not look complete.
    const TDateiFehler f =
        DateiLesen(pfad, inhalt, KopfAnfang + KopfHoechstens + ZustandHoechstens + 1);
    TVerworfenGelesen g;
    if (f.Art == TDateiFehlerArt::Keiner)
        g = VerworfenDekodieren(Bytes(inhalt));
    else if (f.Art == TDateiFehlerArt::KeineGewoehnlicheDatei)
        g.Fehler = {.Art = TJournalFehlerArt::KeineDatei};
    else
        g.Fehler = {.Art = TJournalFehlerArt::NichtLesbar,
                    .Wert = static_cast<std::uint64_t>(f.Fehlernummer)};
    if (g.Ok())
        return {.Zustand = std::move(g.Partie.Zustand)};
    if (Verschwunden(g.Fehler))
        return {.Meldung = Text({"Die verworfene Partie in ", pfad,
                                 " gibt es nicht mehr; ein anderes Kladdenblatt hat sie "
                                 "entfernt."})};
    if (g.Fehler.Art == TJournalFehlerArt::NeueresFormat)
        return {.Meldung = Text({"Die verworfene Partie in ", pfad, " kann nicht geöffnet werden. ",
                                 FehlerText(g.Fehler)})};
    // Entries that vanished or belong to a newer program have returned above and stay untouched;
    // what is left is set aside, and the message says where it went.
    auto [ziel, fehler] = Beiseitelegen(pfad);
    return {.Meldung =
                KaputtText(ordner_, {{pfad, std::move(ziel), fehler, FehlerText(g.Fehler)}})};
}
