/*
 * Decides in two steps what becomes of a drag onto a window: NurLokaleDateien accepts or turns
 * away the payload, then Ablage, which needs a non-null Daten, gives back either one path or a
 * German refusal, never both.
 */
#include "Ablegen.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

bool NurLokaleDateien(const QMimeData* Daten) {
    if (Daten == nullptr || !Daten->hasUrls() || Daten->urls().isEmpty()) {
        return false;
    }
    const QList<QUrl> urls = Daten->urls();
    return std::all_of(urls.begin(), urls.end(), [](const QUrl& u) { return u.isLocalFile(); });
}

TAblage Ablage(const QMimeData* Daten) {
    const QList<QUrl> urls = Daten->urls();
    if (urls.size() != 1) {
        return {{},
                QStringLiteral("Es wurden %1 Dateien abgelegt. Bitte nur eine Spieldatei (.brt) "
                               "oder PGN-Datei (.pgn) auf einmal auf das Fenster ziehen; keine "
                               "wurde geöffnet.")
                    .arg(urls.size())};
    }
    const QString pfad =
        QDir::toNativeSeparators(QFileInfo(urls.front().toLocalFile()).absoluteFilePath());
    // Folders pass NurLokaleDateien, so they are turned away here; suffix and existence play no
    // part in the result.
    if (QFileInfo(pfad).isDir()) {
        return {{},
                QStringLiteral("„%1“ ist ein Ordner. Bitte eine Spieldatei (.brt) oder "
                               "PGN-Datei (.pgn) auf das Fenster ziehen.")
                    .arg(pfad)};
    }
    return {pfad, {}};
}
