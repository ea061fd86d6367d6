#pragma once
// What must hold for any text given to the PGN reader, whatever its bytes:
// the reading of the whole text and of each game alone agree, every message
// is short and valid UTF-8, a replay leaves the live game as it was, and a
// game that replays is written as PGN and read back to the same game file.
// The libFuzzer target (fuzz/PgnFuzz.cpp) checks it for each input; the PGN
// tests check it for the inputs kept in fuzz/korpus/ and for mutations of them.

#include "Pgn.h"
#include "PgnLesen.h"
#include "Spielstand.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include <iconv.h>

// Checked by the C library's own decoder, not by the reader's.
[[nodiscard]] inline bool PgnGueltigesUtf8(const std::string& s) {
    const iconv_t cd = ::iconv_open("UTF-32LE", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return false;
    }
    std::string ein = s;
    std::string aus(4 * s.size() + 4, '\0');
    char* e = ein.data();
    char* a = aus.data();
    std::size_t eRest = ein.size();
    std::size_t aRest = aus.size();
    const bool gut = ::iconv(cd, &e, &eRest, &a, &aRest) != static_cast<std::size_t>(-1);
    ::iconv_close(cd);
    return gut && eRest == 0;
}

// Empty when everything holds, else what did not. Looks at the first few games
// and the last, which is where a text's trouble gathers.
[[nodiscard]] inline std::string PgnPruefen(std::string_view Text) {
    const auto meldung = [](const std::string& m, std::size_t hoechstens) {
        return m.size() <= hoechstens && PgnGueltigesUtf8(m);
    };
    const TSpielstand vorher = Spiel;
    const TPgnDatenbank db{std::string(Text)};
    if (db.Ok() != (db.Anzahl() > 0) || !meldung(db.Fehler(), 200)) {
        return "whole text: " + db.Fehler();
    }
    for (std::size_t i = 0; i < db.Anzahl(); i = i < 4 ? i + 1 : std::max(i + 1, db.Anzahl() - 1)) {
        const std::string n = "game " + std::to_string(i + 1) + ": ";
        const TPgnPartie p = db.Partie(i);
        if (p.Lesbar() != db.Lesbar(i) || !meldung(p.Fehler, 300)) {
            return n + "read alone, not as in the whole text: " + p.Fehler;
        }
        const TPgnTags t = db.Tags(i);
        if (t.White != p.Tags.White || t.Black != p.Tags.Black || t.Event != p.Tags.Event) {
            return n + "tags alone differ";
        }
        if (p.Zuege.size() != std::min(p.Halbzuege, 2 * std::size_t{MaxZuege} + 1)) {
            return n + "moves kept and counted differ";
        }
        const TPgnSpiel s = PgnNachspielen(p, static_cast<int>(i) + 1);
        if (Spiel != vorher) {
            return n + "the live game changed";
        }
        if (!meldung(s.Fehler, 400)) {
            return n + "message: " + s.Fehler;
        }
        if (s.Ok()) {
            const TPgnDatenbank wieder(PgnText(s.Spielstand, p.Tags));
            if (wieder.Anzahl() != 1) {
                return n + "written as PGN, not read back as one game";
            }
            const TPgnSpiel w = PgnNachspielen(wieder.Partie(0), 1);
            if (!w.Ok() || w.Spielstand != s.Spielstand) {
                return n + "written as PGN, not read back the same: " + w.Fehler;
            }
        }
    }
    return {};
}
