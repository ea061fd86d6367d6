#include "DateiZugriff.h"

#include "Text.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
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

std::string VollerPfad(const std::string& Pfad) {
    std::error_code ec;
    auto p = std::filesystem::absolute(Pfad, ec);
    return ec ? Pfad : p.lexically_normal().string();
}

// Six letters that differ between calls and processes; O_EXCL settles clashes.
std::string Zufallsendung() {
    static std::uint64_t zaehler = 0;
    std::uint64_t x =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        (static_cast<std::uint64_t>(::getpid()) << 32) ^ (++zaehler * 0x9E3779B97F4A7C15ull);
    x ^= x >> 31;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 29;
    static constexpr char Zeichen[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string s;
    for (int i = 0; i < 6; ++i, x /= 62)
        s += Zeichen[x % 62];
    return s;
}

int AllesSchreiben(int fd, const std::uint8_t* p, std::size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (w == 0)
            return ENOSPC; // no progress and no reason given: the disk takes no more
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return 0;
}

} // namespace

TSpeicherErgebnis DateiSicherSchreiben(const std::string& Pfad,
                                       std::span<const std::uint8_t> Bytes) {
    namespace fs = std::filesystem;
    std::string ziel = Pfad;
    if (char* echt = ::realpath(Pfad.c_str(), nullptr)) {
        ziel = echt;
        std::free(echt);
    }

    bool vorhanden = false;
    mode_t modus = 0;
    struct stat st {};
    if (::stat(ziel.c_str(), &st) == 0) {
        // Renaming over a device or a pipe would replace the node itself.
        if (S_ISDIR(st.st_mode))
            return {SystemFehler(TDateiFehlerArt::NichtErstellt, EISDIR)};
        if (!S_ISREG(st.st_mode))
            return {SystemFehler(TDateiFehlerArt::NichtErstellt, EINVAL)};
        if (::access(ziel.c_str(), W_OK) != 0)
            return {SystemFehler(TDateiFehlerArt::NichtErstellt, errno)};
        vorhanden = true;
        modus = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        return {SystemFehler(TDateiFehlerArt::NichtErstellt, errno)};
    }

    // Same folder as the target, so that the rename stays on one file system.
    const fs::path zielPfad(ziel);
    fs::path ordner = zielPfad.parent_path();
    if (ordner.empty())
        ordner = ".";
    const std::string stamm = Text({".", zielPfad.filename().string().substr(0, 100), "."});

    std::string temp;
    int fd = -1;
    for (int versuch = 0; versuch < 100 && fd < 0; ++versuch) {
        temp = (ordner / (stamm + Zufallsendung())).string();
        // 0666 lets the umask decide, as for any new file.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return {SystemFehler(TDateiFehlerArt::NichtErstellt, errno)};

    TDatei datei(fd);
    auto aufgeben = [&](TDateiFehlerArt Art, int Fehlernummer) {
        if (datei.fd() >= 0)
            datei.Schliessen();
        ::unlink(temp.c_str());
        return TSpeicherErgebnis{SystemFehler(Art, Fehlernummer)};
    };

    if (vorhanden)
        (void)::fchmod(fd, modus); // best effort: some file systems keep no modes
    if (int e = AllesSchreiben(fd, Bytes.data(), Bytes.size()); e != 0)
        return aufgeben(TDateiFehlerArt::NichtGeschrieben, e);
    if (::fsync(fd) != 0 && errno != EINVAL)
        return aufgeben(TDateiFehlerArt::NichtGeschrieben, errno);
    if (int e = datei.Schliessen(); e != 0)
        return aufgeben(TDateiFehlerArt::NichtGeschrieben, e);
    if (::rename(temp.c_str(), ziel.c_str()) != 0)
        return aufgeben(TDateiFehlerArt::NichtErstellt, errno);

    // Makes the rename itself last through a power cut; the game is safe
    // either way, so a failure here is no reason to report one.
    if (int dfd = ::open(ordner.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
        (void)::fsync(dfd);
        ::close(dfd);
    }
    return {};
}

TLadeErgebnis SpielstandLesen(const std::string& Pfad) {
    // Non-blocking only for the open, so a pipe without a writer cannot hang us.
    const int fd = ::open(Pfad.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return {.Fehler = SystemFehler(TDateiFehlerArt::NichtGeoeffnet, errno)};
    TDatei datei(fd);
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode))
        return {.Fehler = SystemFehler(TDateiFehlerArt::NichtGeoeffnet, EISDIR)};
    if (const int flags = ::fcntl(fd, F_GETFL); flags >= 0)
        (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);

    TSpielstandBytes puffer{};
    std::size_t gelesen = 0;
    while (gelesen < puffer.size()) {
        const ssize_t r = ::read(fd, puffer.data() + gelesen, puffer.size() - gelesen);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return {.Fehler = SystemFehler(TDateiFehlerArt::NichtGeoeffnet, errno)};
        }
        if (r == 0)
            break;
        gelesen += static_cast<std::size_t>(r);
    }

    auto d = SpielstandDekodieren(std::span(puffer.data(), gelesen));
    if (!d.Ok())
        return {.Fehler = {.Art = TDateiFehlerArt::Ungueltig, .Format = d.Fehler}};
    return {.Stand = d.Stand};
}

TSpeicherErgebnis SpielstandSchreiben(const std::string& Pfad, const TSpielstandDatei& Stand) {
    const auto bytes = SpielstandKodieren(Stand);
    return DateiSicherSchreiben(Pfad, bytes);
}

std::string SystemFehlerText(int Fehlernummer) {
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
    default:
        return std::strerror(Fehlernummer);
    }
}

std::string OeffnenFehlerText(const std::string& Pfad, const std::string& Grund) {
    return Text({"Datei ", VollerPfad(Pfad), " kann nicht geöffnet werden. ", Grund, "."});
}

std::string ErstellenFehlerText(const std::string& Pfad, const std::string& Grund) {
    return Text({"Datei \"", VollerPfad(Pfad), "\" kann nicht erstellt werden. ", Grund, "."});
}

std::string DateiFehlerText(const std::string& Pfad, const TDateiFehler& Fehler) {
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
    }
    return {};
}
