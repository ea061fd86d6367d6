#pragma once
// The window's side of PGN files: reading one whole before anything changes,
// the line that names a game in the list to pick from, and the messages.

#include "PgnLesen.h"

#include <QString>

#include <string>
#include <vector>

// Whether the window treats `Datei` as PGN: by its name's ending, in any case.
[[nodiscard]] bool IstPgnName(const QString& Datei);

struct TPgnDatei {
    std::vector<TPgnPartie> Partien;
    QString Fehler; // the whole message for the error box; empty when read
    [[nodiscard]] bool Ok() const { return Fehler.isEmpty(); }
};

// Reads and splits the whole file; touches no game state.
[[nodiscard]] TPgnDatei PgnDateiLesen(const QString& Datei);

// "Datei <full path> kann nicht geladen werden. <Grund>" for a PGN the program refuses.
[[nodiscard]] QString PgnFehlerText(const QString& Datei, const std::string& Grund);

// "White – Black, Event, Date, n Züge": how the list names a game.
[[nodiscard]] QString PartieZeile(const TPgnPartie& Partie);
