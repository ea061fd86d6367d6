#pragma once
// Games and game data as the tests (and the PGN benchmarks) build them: a game
// file from moves like "e2e4 e7e5", and one sample of the game's data. For
// every folder that links the PGN library; no test framework inside.

#include "Felder.h"
#include "Partie.h"
#include "PgnTags.h"
#include "SpielstandDatei.h"

#include <cstdint>
#include <sstream>
#include <string>

// The game file of a game that stands at `Stand` after `Halbzuege` half-moves
// from the starting position, recorded in `Protokoll`, saved with the next
// side to move.
inline TSpielstandDatei DateiNach(const TPartieStand& Stand, const TProtokoll& Protokoll,
                                  int Halbzuege) {
    TSpielstandDatei s{};
    s.Zugnummer = Halbzuege / 2 + 1;
    s.Zugfarbe = static_cast<std::uint8_t>(Halbzuege % 2);
    s.Rochade = {Stand.Rochade[Weiss], Stand.Rochade[Schwarz], 0};
    s.Brett = Stand.Brett;
    s.Protokoll = Protokoll;
    return s;
}

// The game file of a game played with these moves from the starting position;
// moves beyond the record's 279 are played but not recorded. This builds
// records, it does not judge them: a record the program itself would refuse
// must be writable too, so the moves are pushed without the program's replay.
inline TSpielstandDatei Partie(const std::string& Zuege) {
    TProtokoll p{};
    TPartieStand st = Anfangsstand();
    std::istringstream in(Zuege);
    int halbzug = 0;
    for (std::string z; in >> z; ++halbzug) {
        const TZug zug = ZugAus(z);
        if (TProtokoll::HatEintrag(halbzug / 2 + 1)) {
            p(halbzug / 2 + 1, halbzug % 2) = zug;
        }
        Ziehe(st, zug);
    }
    return DateiNach(st, p, halbzug);
}

// A game's data with every tag filled in.
inline TPgnTags BeispielTags(const char* Ergebnis = "1/2-1/2") {
    return {"Vereinsmeisterschaft 2026",
            "Hamburg",
            "2026.03.14",
            "3",
            "Anna Albrecht",
            "Bernd Bauer",
            Ergebnis};
}
