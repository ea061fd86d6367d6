#pragma once
// The sample of a game's data as the session hands it out, for the tests of
// the session and the window.

#include "PartiedatenText.h"
#include "hilfe/Partien.h"

// A game's data with every field filled in, the same as BeispielTags.
inline TPartiedaten BeispielDaten(const char* Ergebnis = "1/2-1/2") {
    const TPgnTags t = BeispielTags(Ergebnis);
    return {t.Event, t.Site, t.Date, t.Round, t.White, t.Black, t.Result};
}
