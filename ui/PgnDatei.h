#pragma once
// The window's side of PGN files: the line that names a game in the list to
// pick from.

#include "Sitzung.h"

#include <QString>

// "White – Black, Event, Date, n Züge, Runde r, result": how the list names a
// game; the round only when it is known, an open result as "offen".
[[nodiscard]] QString PartieZeile(const TPgnPartie& Partie);
