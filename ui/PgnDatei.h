#pragma once
// The window's side of PGN files: the line that names a game in the list to
// pick from.

#include "Sitzung.h"

#include <QString>

// "White – Black, Event, Date, n Züge": how the list names a game.
[[nodiscard]] QString PartieZeile(const TPgnPartie& Partie);
