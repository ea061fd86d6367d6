#pragma once
// Games for the PGN tests, written as moves like "e2e4 e7e5".

#include "BrettText.h"
#include "Partie.h"
#include "SpielstandDatei.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

// Test names from the rows' names.
template <class TFall> std::string Zeilenname(const testing::TestParamInfo<TFall>& Zeile) {
    return Zeile.param.Name;
}

inline TZug ZugAus(std::string_view Text) {
    const auto von = KoordAus(Text.substr(0, 2));
    const auto nach = KoordAus(Text.substr(2, 2));
    if (Text.size() != 4 || !von || !nach) {
        throw std::invalid_argument("kein Zug: " + std::string(Text));
    }
    return {von->Spalte, von->Reihe, nach->Spalte, nach->Reihe};
}

// The game file of a game played with these moves from the starting position,
// saved with the next side to move; moves beyond the record's 279 are played
// but not recorded. This builds records, it does not judge them: a record the
// program itself would refuse must be writable too, so the moves are pushed
// without the program's replay.
inline TSpielstandDatei Partie(const std::string& Zuege) {
    TSpielstandDatei s{};
    TPartieStand st = Anfangsstand();
    std::istringstream in(Zuege);
    int halbzug = 0;
    for (std::string z; in >> z; ++halbzug) {
        const TZug zug = ZugAus(z);
        if (TProtokoll::HatEintrag(halbzug / 2 + 1)) {
            s.Protokoll(halbzug / 2 + 1, halbzug % 2) = zug;
        }
        Ziehe(st, zug);
    }
    s.Zugnummer = halbzug / 2 + 1;
    s.Zugfarbe = static_cast<std::uint8_t>(halbzug % 2);
    s.Rochade = {st.Rochade[Weiss], st.Rochade[Schwarz], 0};
    s.Brett = st.Brett;
    return s;
}
