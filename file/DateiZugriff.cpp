#include "DateiZugriff.h"

#include "Text.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TDateiFehler SystemFehler(TDateiFehlerArt Art, int Fehlernummer) {
    return {.Art = Art, .Fehlernummer = Fehlernummer};
}

// Closes on every path out of a function.
class TDatei {
public:
    explicit TDatei(int fd) : fd_(fd) {}
    TDatei(const TDatei&) = delete;
    TDatei& operator=(const TDatei&) = delete;
    ~TDatei() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    [[nodiscard]] int fd() const { return fd_; }
    // Returns 0 or the errno of a failed close. EINTR still closes the file on
    // Linux and loses nothing that fsync has not already put on the disk.
    int Schliessen() {
        const int r = ::close(fd_);
        fd_ = -1;
        return r == 0 || errno == EINTR ? 0 : errno;
    }

private:
    int fd_;
};

int AllesSchreiben(int fd, const std::uint8_t* p, std::size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            // A descriptor the shell handed over may be non-blocking.
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                pollfd warte{.fd = fd, .events = POLLOUT, .revents = 0};
                (void)::poll(&warte, 1, -1);
                continue;
            }
            return errno;
        }
        if (w == 0)
            return ENOSPC; // no progress and no reason given: the disk takes no more
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return 0;
}

// The open descriptor a path stands for, when it names one: "-" for standard
// output, /dev/stdout and its kin, and any symbolic link that leads to them.
// Such a path must never be resolved to the file behind the descriptor: that is
// where the shell redirected, and replacing it would lose what was there.
std::optional<int> OffenerDeskriptor(const std::string& Pfad) {
    namespace fs = std::filesystem;
    if (Pfad == "-")
        return 1;
    const std::string eigene = Text({"/proc/", std::to_string(::getpid()), "/fd/"});
    std::string p = Pfad;
    for (int glied = 0; glied < 40; ++glied) { // as many links as the system follows
        p = fs::path(p).lexically_normal().string();
        if (p == "/dev/stdin")
            return 0;
        if (p == "/dev/stdout")
            return 1;
        if (p == "/dev/stderr")
            return 2;
        for (const std::string_view vorne :
             {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/"),
              std::string_view("/proc/thread-self/fd/"), std::string_view(eigene)}) {
            if (!p.starts_with(vorne))
                continue;
            const std::string_view zahl = std::string_view(p).substr(vorne.size());
            int fd = 0;
            const auto [ende, fehler] = std::from_chars(zahl.data(), zahl.data() + zahl.size(), fd);
            if (fehler == std::errc() && ende == zahl.data() + zahl.size() && !zahl.empty())
                return fd;
        }
        char ziel[4096];
        const ssize_t n = ::readlink(p.c_str(), ziel, sizeof ziel);
        if (n < 0 || static_cast<std::size_t>(n) >= sizeof ziel)
            return std::nullopt;
        const fs::path weiter(std::string(ziel, static_cast<std::size_t>(n)));
        p = (weiter.is_absolute() ? weiter : fs::path(p).parent_path() / weiter).string();
    }
    return std::nullopt;
}

enum class TZwischenArt : std::uint8_t { Unbenannt, Benannt };

struct TZiel {
    std::string Pfad{};   // symbolic links resolved
    std::string Ordner{}; // where the temporary file goes, on the target's file system
    std::string Name{};   // the target's name, as far as it goes into a temporary name
    bool Vorhanden = false;
    mode_t Modus = 0;
};

// Temporary files are named ".<target>.kladde-N" beside the target, N one of a
// few places, so that what a crash left is found without reading the folder.
constexpr int Zwischenplaetze = 16;

std::string Zwischenname(const TZiel& Ziel, int Platz) {
    return Text({Ziel.Ordner, "/.", Ziel.Name, ".kladde-", std::to_string(Platz)});
}

// A saver locks its temporary file before it has a name and keeps the lock
// until the rename, and a dead process holds no lock: a temporary file that can
// be locked is what a crash left, one that cannot belongs to a save in progress.
bool VerwaistEntfernen(const std::string& Name) {
    const int fd = ::open(Name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    TDatei datei(fd);
    struct stat offen {};
    struct stat jetzt {};
    if (::fstat(fd, &offen) != 0 || !S_ISREG(offen.st_mode) || ::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return false;
    // Still that file under that name, not one a save has put there since.
    if (::lstat(Name.c_str(), &jetzt) != 0 || jetzt.st_ino != offen.st_ino ||
        jetzt.st_dev != offen.st_dev)
        return false;
    return ::unlink(Name.c_str()) == 0;
}

void ResteEntfernen(const TZiel& Ziel) {
    for (int platz = 0; platz < Zwischenplaetze; ++platz)
        (void)VerwaistEntfernen(Zwischenname(Ziel, platz));
}

// Gives a new temporary file the first free place's name; Anlegen makes the
// file under a name and returns 0 or the errno. Returns the name, or an empty
// one and the errno.
template <class TAnlegen>
std::pair<std::string, int> NameBelegen(const TZiel& Ziel, TAnlegen Anlegen) {
    for (int platz = 0; platz < Zwischenplaetze; ++platz) {
        const std::string name = Zwischenname(Ziel, platz);
        int e = Anlegen(name);
        if (e == EEXIST && VerwaistEntfernen(name))
            e = Anlegen(name);
        if (e == 0)
            return {name, 0};
        if (e != EEXIST)
            return {{}, e};
    }
    return {{}, EEXIST};
}

// One attempt at the safe replace. Returns nullopt when an unnamed file cannot
// be made or named here: then the caller tries again with a named one.
std::optional<TSpeicherAusgang> Ersetzen(const TZiel& Ziel, std::span<const std::uint8_t> Bytes,
                                         TZwischenArt Art) {
    std::string temp; // the temporary file's name, once it has one
    int fd = -1;
    if (Art == TZwischenArt::Unbenannt) {
        // 0666 lets the umask decide, as for any new file. Whatever the reason
        // for a failure, the named attempt meets it again and reports it.
        fd = ::open(Ziel.Ordner.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd < 0)
            return std::nullopt;
    } else {
        int e = 0;
        std::tie(temp, e) = NameBelegen(Ziel, [&fd](const std::string& Name) {
            fd = ::open(Name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            return fd < 0 ? errno : 0;
        });
        if (e != 0)
            return TSpeicherAusgang{SystemFehler(TDateiFehlerArt::NichtErstellt, e)};
    }
    TDatei datei(fd);
    (void)::flock(fd, LOCK_EX); // see VerwaistEntfernen; a new file is ours alone, so no wait

    auto aufgeben = [&](TDateiFehlerArt FArt, int Fehlernummer) {
        if (!temp.empty())
            ::unlink(temp.c_str());
        return TSpeicherAusgang{SystemFehler(FArt, Fehlernummer)};
    };

    if (Ziel.Vorhanden)
        (void)::fchmod(fd, Ziel.Modus); // best effort: some file systems keep no modes
    if (int e = AllesSchreiben(fd, Bytes.data(), Bytes.size()); e != 0)
        return aufgeben(TDateiFehlerArt::NichtGeschrieben, e);
    if (::fsync(fd) != 0 && errno != EINVAL)
        return aufgeben(TDateiFehlerArt::NichtGeschrieben, errno);
    // A network file system may report a failed write as late as the close. A
    // duplicate keeps the lock until the rename.
    TDatei sperre(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
    if (int e = datei.Schliessen(); e != 0)
        return aufgeben(TDateiFehlerArt::NichtGeschrieben, e);

    if (Art == TZwischenArt::Unbenannt) {
        if (sperre.fd() < 0)
            return std::nullopt;
        // The file gets a name only now, and loses it to the target at once.
        const std::string quelle = Text({"/proc/self/fd/", std::to_string(sperre.fd())});
        int e = 0;
        std::tie(temp, e) = NameBelegen(Ziel, [&quelle](const std::string& Name) {
            return ::linkat(AT_FDCWD, quelle.c_str(), AT_FDCWD, Name.c_str(), AT_SYMLINK_FOLLOW) ==
                           0
                       ? 0
                       : errno;
        });
        // No /proc to name it by, or a reason the named attempt meets and reports.
        if (e != 0)
            return std::nullopt;
    }
    if (::rename(temp.c_str(), Ziel.Pfad.c_str()) != 0)
        return aufgeben(TDateiFehlerArt::NichtErstellt, errno);
    return TSpeicherAusgang{};
}

} // namespace

std::string VollerPfad(const std::string& Pfad) {
    std::error_code ec;
    auto p = std::filesystem::absolute(Pfad, ec);
    return ec ? Pfad : p.lexically_normal().string();
}

TSpeicherAusgang DateiSicherSchreiben(const std::string& Pfad,
                                      std::span<const std::uint8_t> Bytes) {
    namespace fs = std::filesystem;
    if (Pfad.empty())
        return {SystemFehler(TDateiFehlerArt::NichtErstellt, ENOENT)};
    if (OffenerDeskriptor(Pfad))
        return {{.Art = TDateiFehlerArt::KeineGewoehnlicheDatei}};

    TZiel ziel{.Pfad = Pfad};
    if (char* echt = ::realpath(Pfad.c_str(), nullptr)) {
        ziel.Pfad = echt;
        std::free(echt);
    }
    struct stat st {};
    if (::stat(ziel.Pfad.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return {SystemFehler(TDateiFehlerArt::NichtErstellt, EISDIR)};
        // Renaming over a device or a pipe would replace the node itself.
        if (!S_ISREG(st.st_mode))
            return {{.Art = TDateiFehlerArt::KeineGewoehnlicheDatei}};
        if (::access(ziel.Pfad.c_str(), W_OK) != 0)
            return {SystemFehler(TDateiFehlerArt::NichtErstellt, errno)};
        ziel.Vorhanden = true;
        ziel.Modus = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        return {SystemFehler(TDateiFehlerArt::NichtErstellt, errno)};
    }

    // Same folder as the target, so that the rename stays on one file system.
    const fs::path zielPfad(ziel.Pfad);
    ziel.Ordner = zielPfad.parent_path().string();
    if (ziel.Ordner.empty())
        ziel.Ordner = ".";
    ziel.Name = zielPfad.filename().string().substr(0, 100);

    auto ergebnis = Ersetzen(ziel, Bytes, TZwischenArt::Unbenannt);
    if (!ergebnis)
        ergebnis = Ersetzen(ziel, Bytes, TZwischenArt::Benannt);
    if (!ergebnis->Ok())
        return *ergebnis;

    // Makes the rename itself last through a power cut; the game is safe
    // either way, so a failure here is no reason to report one.
    if (int dfd = ::open(ziel.Ordner.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
        (void)::fsync(dfd);
        ::close(dfd);
    }
    ResteEntfernen(ziel);
    return {};
}

TSpeicherAusgang AusgabeSchreiben(const std::string& Pfad, std::span<const std::uint8_t> Bytes) {
    if (Pfad.empty())
        return {SystemFehler(TDateiFehlerArt::NichtErstellt, ENOENT)};
    if (const auto fd = OffenerDeskriptor(Pfad)) {
        if (int e = AllesSchreiben(*fd, Bytes.data(), Bytes.size()); e != 0)
            return {SystemFehler(TDateiFehlerArt::NichtBeschrieben, e)};
        return {};
    }
    struct stat st {};
    if (::stat(Pfad.c_str(), &st) != 0 || !(S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)))
        return DateiSicherSchreiben(Pfad, Bytes);

    // Without O_NONBLOCK the open of a pipe waits for a reader; with it, a pipe
    // without one fails at once with ENXIO.
    const int fd = ::open(Pfad.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return {SystemFehler(TDateiFehlerArt::NichtBeschrieben, errno)};
    TDatei datei(fd);
    // Replaced by a regular file since the look above: never write into one in place.
    if (::fstat(fd, &st) != 0 || !(S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)))
        return {{.Art = TDateiFehlerArt::KeineGewoehnlicheDatei}};
    if (int e = AllesSchreiben(fd, Bytes.data(), Bytes.size()); e != 0)
        return {SystemFehler(TDateiFehlerArt::NichtBeschrieben, e)};
    if (int e = datei.Schliessen(); e != 0)
        return {SystemFehler(TDateiFehlerArt::NichtBeschrieben, e)};
    return {};
}

TDateiFehler DateiLesen(const std::string& Pfad, std::string& Inhalt, std::size_t Hoechstens) {
    Inhalt.clear();
    if (Pfad.empty())
        return SystemFehler(TDateiFehlerArt::NichtGeoeffnet, ENOENT);
    // Looked at before the open: opening a device can do things of its own, a
    // socket cannot be opened at all.
    struct stat st {};
    if (::stat(Pfad.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
        return {.Art = TDateiFehlerArt::KeineGewoehnlicheDatei};
    // Non-blocking, so a pipe put there since cannot hang the open; fstat then
    // refuses it before a read could wait on a writer that never writes.
    const int fd = ::open(Pfad.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return SystemFehler(TDateiFehlerArt::NichtGeoeffnet, errno);
    TDatei datei(fd);
    if (::fstat(fd, &st) != 0)
        return SystemFehler(TDateiFehlerArt::NichtGeoeffnet, errno);
    if (S_ISDIR(st.st_mode))
        return SystemFehler(TDateiFehlerArt::NichtGeoeffnet, EISDIR);
    if (!S_ISREG(st.st_mode))
        return {.Art = TDateiFehlerArt::KeineGewoehnlicheDatei};

    // Room for the whole file at once: growing the text while reading would
    // briefly hold it twice over.
    Inhalt.reserve(std::min(static_cast<std::size_t>(st.st_size), Hoechstens));
    // O_NONBLOCK means nothing to a regular file's reads.
    char puffer[65536];
    while (Inhalt.size() < Hoechstens) {
        const ssize_t r = ::read(fd, puffer, std::min(sizeof puffer, Hoechstens - Inhalt.size()));
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return SystemFehler(TDateiFehlerArt::NichtGeoeffnet, errno);
        }
        if (r == 0)
            break;
        Inhalt.append(puffer, static_cast<std::size_t>(r));
    }
    return {};
}

TLadeAusgang SpielstandLesen(const std::string& Pfad) {
    // Only the first 2368 bytes count; the rest of a longer file is ignored.
    std::string inhalt;
    if (const TDateiFehler f = DateiLesen(Pfad, inhalt, SpielstandGroesse);
        f.Art != TDateiFehlerArt::Keiner)
        return {.Fehler = f};
    auto d = SpielstandDekodieren(
        std::span(reinterpret_cast<const std::uint8_t*>(inhalt.data()), inhalt.size()));
    if (!d.Ok())
        return {.Fehler = {.Art = TDateiFehlerArt::Ungueltig, .Format = d.Fehler}};
    return {.Spielstand = d.Spielstand};
}

TSpeicherAusgang SpielstandSchreiben(const std::string& Pfad, const TSpielstandDatei& Stand) {
    const auto bytes = SpielstandKodieren(Stand);
    return DateiSicherSchreiben(Pfad, bytes);
}

std::string SystemFehlerText(int Fehlernummer) {
    // Our own wording, not the C library's catalogue: that may be missing, and
    // outside a German locale it speaks English.
    switch (Fehlernummer) {
    case ENOENT:
        return "Datei oder Verzeichnis nicht gefunden";
    case EACCES:
        return "Keine Berechtigung";
    case EPERM:
        return "Die Operation ist nicht erlaubt";
    case ENOSPC:
        return "Auf dem Gerät ist kein Speicherplatz mehr verfügbar";
    case EFBIG:
        return "Datei zu groß";
    case EISDIR:
        return "Ist ein Verzeichnis";
    case ENOTDIR:
        return "Ist kein Verzeichnis";
    case EROFS:
        return "Dateisystem ist nur lesbar";
    case EDQUOT:
        return "Der zugewiesene Plattenplatz (Quota) ist überschritten";
    case EIO:
        return "Eingabe-/Ausgabefehler";
    case ENAMETOOLONG:
        return "Der Dateiname ist zu lang";
    case ELOOP:
        return "Zu viele Ebenen aus symbolischen Links";
    case EMFILE:
        return "Zu viele offene Dateien";
    case ENFILE:
        return "Zu viele offene Dateien im System";
    case EBUSY:
        return "Das Gerät oder die Ressource ist belegt";
    case EEXIST:
        return "Die Datei existiert bereits";
    case EINVAL:
        return "Das Argument ist ungültig";
    case ENOMEM:
        return "Nicht genügend Hauptspeicher verfügbar";
    case ETXTBSY:
        return "Das Textsegment ist belegt";
    case ENXIO:
        return "Kein solches Gerät und keine solche Adresse (etwa eine Pipe ohne Leser)";
    case ENODEV:
        return "Kein solches Gerät";
    case EBADF:
        return "Ungültiger Dateideskriptor";
    case EPIPE:
        return "Die Gegenseite der Pipe ist geschlossen";
    case EAGAIN:
        return "Die Ressource ist zur Zeit nicht verfügbar";
    case EINTR:
        return "Der Systemaufruf wurde unterbrochen";
    case EFAULT:
        return "Ungültige Adresse";
    case EOPNOTSUPP:
        return "Die Operation wird nicht unterstützt";
    case EOVERFLOW:
        return "Der Wert ist für den Datentyp zu groß";
    case EDESTADDRREQ:
        return "Keine Zieladresse angegeben";
    case EMLINK:
        return "Zu viele Verknüpfungen";
    case ENOTEMPTY:
        return "Das Verzeichnis ist nicht leer";
    case EXDEV:
        return "Verknüpfung über Dateisystemgrenzen hinweg";
    case ESTALE:
        return "Die Datei auf dem Netzlaufwerk ist nicht mehr gültig";
    case ENOLCK:
        return "Keine Sperren verfügbar";
    default:
        return Text({"Systemfehler ", std::to_string(Fehlernummer)});
    }
}

std::string OeffnenFehlerText(const std::string& Pfad, const std::string& Grund) {
    return Text({"Datei ", VollerPfad(Pfad), " kann nicht geöffnet werden. ", Grund, "."});
}

std::string ErstellenFehlerText(const std::string& Pfad, const std::string& Grund) {
    return Text({"Datei \"", VollerPfad(Pfad), "\" kann nicht erstellt werden. ", Grund, "."});
}

std::string DateiFehlerText(const std::string& Pfad, const TDateiFehler& Fehler) {
    if (Fehler.Art == TDateiFehlerArt::Keiner)
        return {};
    if (Pfad.empty())
        return "Es wurde kein Dateiname angegeben.";
    switch (Fehler.Art) {
    case TDateiFehlerArt::Keiner:
        return {};
    case TDateiFehlerArt::NichtGeoeffnet:
        return OeffnenFehlerText(Pfad, SystemFehlerText(Fehler.Fehlernummer));
    case TDateiFehlerArt::Ungueltig:
        return Text({"Datei ", VollerPfad(Pfad), " ist kein gültiger Spielstand. ",
                     FormatFehlerText(Fehler.Format)});
    case TDateiFehlerArt::NichtErstellt:
    case TDateiFehlerArt::NichtGeschrieben:
        return ErstellenFehlerText(Pfad, SystemFehlerText(Fehler.Fehlernummer));
    case TDateiFehlerArt::KeineGewoehnlicheDatei:
        return Text({"Datei ", VollerPfad(Pfad), " ist keine gewöhnliche Datei."});
    case TDateiFehlerArt::NichtBeschrieben:
        return Text({Pfad == "-" ? std::string("Die Standardausgabe")
                                 : Text({"Datei \"", VollerPfad(Pfad), "\""}),
                     " kann nicht beschrieben werden. ", SystemFehlerText(Fehler.Fehlernummer),
                     "."});
    }
    return {};
}

int OrdnerAnlegen(const std::string& Ordner) {
    for (std::size_t ende = 1; ende <= Ordner.size(); ++ende) {
        if (ende < Ordner.size() && Ordner[ende] != '/')
            continue;
        const std::string teil = Ordner.substr(0, ende);
        struct stat st {};
        if (::stat(teil.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode))
                return ENOTDIR;
            continue;
        }
        if (errno != ENOENT)
            return errno;
        if (::mkdir(teil.c_str(), 0700) != 0 && errno != EEXIST)
            return errno;
    }
    return 0;
}

void OrdnerSpuelen(const std::string& Ordner) {
    if (const int fd = ::open(Ordner.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); fd >= 0) {
        (void)::fsync(fd);
        ::close(fd);
    }
}

std::pair<std::string, int> Beiseitelegen(const std::string& Pfad, bool Spuelen) {
    // Far more than a file is ever set aside; only a folder full of strange
    // entries gets this far.
    constexpr unsigned Hoechstens = 10000;
    for (unsigned k = 1; k < Hoechstens; ++k) {
        const std::string ziel = Text({Pfad, ".kaputt-", std::to_string(k)});
        int r = ::renameat2(AT_FDCWD, Pfad.c_str(), AT_FDCWD, ziel.c_str(), RENAME_NOREPLACE);
        // File systems without the flag: look first, then rename.
        if (r != 0 && (errno == EINVAL || errno == ENOSYS)) {
            struct stat st {};
            if (::lstat(ziel.c_str(), &st) == 0 || errno != ENOENT)
                continue;
            r = ::rename(Pfad.c_str(), ziel.c_str());
        }
        if (r == 0) {
            if (Spuelen)
                OrdnerSpuelen(std::filesystem::path(Pfad).parent_path().string());
            return {ziel, 0};
        }
        if (errno != EEXIST && errno != ENOTEMPTY)
            return {{}, errno};
    }
    return {{}, EEXIST};
}
