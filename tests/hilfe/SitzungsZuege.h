#pragma once
// Moves played on a session as a player clicks them, for the session's tests.

#include "Sitzung.h"
#include "hilfe/Felder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

// Plays "e2e4 e7e5 …" square by square; every move must stand. Returns the
// last move's outcome.
inline TFeldAusgang SpieleZuege(TSitzung& S, const std::string& Zuege) {
    std::istringstream in(Zuege);
    TFeldAusgang e;
    for (std::string z; in >> z;) {
        EXPECT_EQ(S.WaehleFeld(Feld(z.substr(0, 2))).Folge, TFeldFolge::Gewaehlt) << z;
        e = S.WaehleFeld(Feld(z.substr(2, 2)));
        EXPECT_EQ(e.Folge, TFeldFolge::Gezogen) << z;
    }
    return e;
}
