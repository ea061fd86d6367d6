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

// Far beyond any archive a person picks a game from; it keeps a device such
// as /dev/zero, chosen by mistake, from filling the memory.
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

// The file's bytes, or the errno why they cannot be read (EFBIG: too large).
int LiesGanz(const std::string& Pfad, std::string& Inhalt) {
    // Non-blocking only for the open, so a pipe without a writer cannot hang us.
    const int fd = ::open(Pfad.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return errno;
    }
    const TOffen datei(fd);
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        return EISDIR;
    }
    if (const int flags = ::fcntl(fd, F_GETFL); flags >= 0) {
        (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    char puffer[65536];
    for (;;) {
        const ssize_t r = ::read(fd, puffer, sizeof puffer);
        if (r < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (r == 0) {
            return 0;
        }
        if (Inhalt.size() + static_cast<std::size_t>(r) > HoechstGroesse) {
            return EFBIG;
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
    if (const int e = LiesGanz(pfad, inhalt); e != 0) {
        return {{}, QString::fromStdString(OeffnenFehlerText(pfad, SystemFehlerText(e)))};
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
