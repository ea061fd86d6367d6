#include "PgnDatei.h"

#include "DateiZugriff.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    if (const TDateiFehler f = PgnTextLesen(pfad, inhalt); f.Art != TDateiFehlerArt::Keiner) {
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
