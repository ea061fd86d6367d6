#include "PgnLesen.h"

// Placeholder until the reader lands: refuses every text.
TPgnLeseErgebnis PgnLesen(std::string_view) {
    return {{}, "PGN kann noch nicht gelesen werden."};
}

TPgnSpiel PgnNachspielen(const TPgnPartie&, int) {
    return {{}, {}, "PGN kann noch nicht gelesen werden."};
}
