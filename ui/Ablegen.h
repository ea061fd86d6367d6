#pragma once
// Files dropped on a window: one local game file or PGN file is opened as
// "Spiel laden" opens it; anything else that is local is refused with a
// word, and what is not a local file is not taken at all.

#include <QString>

class QMimeData;

// Whether a drag carries local files and nothing else (folders count).
[[nodiscard]] bool NurLokaleDateien(const QMimeData* Daten);

// What a drop of local files asks for: the one file to open, or why none is opened.
struct TAblage {
    QString Datei;
    QString Fehler;
};
[[nodiscard]] TAblage Ablage(const QMimeData* Daten);
