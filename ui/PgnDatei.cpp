#include "PgnDatei.h"

#include "DateiZugriff.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstddef>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Far beyond any archive a person picks a game from; what is larger is no
// file to read into the memory whole.
constexpr std::size_t HoechstGroesse = std::size_t{64} << 20;

class TOffen {
public:
    explicit TOffen(int fd) : Fd(fd) {}
    TOffen(const TOffen&) = delete;
    TOffen& operator=(const TOffen&) = delete;
    ~TOffen() {
        if (Fd >= 0) {
            ::close(Fd);
        }
    }
    const int Fd;
};

// The whole file, read the way a game file is read: only a regular file,
// nothing that could block.
TDateiFehler LiesGanz(const std::string& Pfad, std::string& Inhalt) {
    const auto fehler = [](int Fehlernummer) {
        return TDateiFehler{.Art = TDateiFehlerArt::NichtGeoeffnet, .Fehlernummer = Fehlernummer};
    };
    struct stat st {};
    if (::stat(Pfad.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
        return {.Art = TDateiFehlerArt::KeineGewoehnlicheDatei};
    }
    const int fd = ::open(Pfad.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return fehler(errno);
    }
    const TOffen datei(fd);
    if (::fstat(fd, &st) != 0) {
        return fehler(errno);
    }
    if (S_ISDIR(st.st_mode)) {
        return fehler(EISDIR);
    }
    if (!S_ISREG(st.st_mode)) {
        return {.Art = TDateiFehlerArt::KeineGewoehnlicheDatei};
    }
    char puffer[65536];
    for (;;) {
        const ssize_t r = ::read(fd, puffer, sizeof puffer);
        if (r < 0) {
            if (errno == EINTR) {
                continue;
            }
            return fehler(errno);
        }
        if (r == 0) {
            return {};
        }
        if (Inhalt.size() + static_cast<std::size_t>(r) > HoechstGroesse) {
            return fehler(EFBIG);
        }
        Inhalt.append(puffer, static_cast<std::size_t>(r));
    }
}

} // namespace

bool IstPgnName(const QString& Datei) {
    return Datei.endsWith(QStringLiteral(".pgn"), Qt::CaseInsensitive);
}

QString PgnFehlerText(const QString& Datei, const std::string& Grund) {
    return QStringLiteral("Datei %1 kann nicht geladen werden. %2")
        .arg(QDir::cleanPath(QFileInfo(Datei).absoluteFilePath()), QString::fromStdString(Grund));
}

TPgnDatei PgnDateiLesen(const QString& Datei) {
    const std::string pfad = QFile::encodeName(Datei).toStdString();
    std::string inhalt;
    if (const TDateiFehler f = LiesGanz(pfad, inhalt); f.Art != TDateiFehlerArt::Keiner) {
        return {{}, QString::fromStdString(DateiFehlerText(pfad, f))};
    }
    TPgnLeseErgebnis gelesen = PgnLesen(inhalt);
    if (!gelesen.Ok()) {
        return {{}, PgnFehlerText(Datei, gelesen.Fehler)};
    }
    return {std::move(gelesen.Partien), {}};
}

QString PartieZeile(const TPgnPartie& Partie) {
    const auto t = [](const std::string& s) { return QString::fromStdString(s); };
    const auto zuege = static_cast<qsizetype>((Partie.Zuege.size() + 1) / 2);
    return QStringLiteral("%1 – %2, %3, %4, %5")
        .arg(t(Partie.Tags.White), t(Partie.Tags.Black), t(Partie.Tags.Event), t(Partie.Tags.Date),
             zuege == 1 ? QStringLiteral("1 Zug") : QStringLiteral("%1 Züge").arg(zuege));
}
