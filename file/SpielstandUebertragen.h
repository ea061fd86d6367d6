#pragma once
// Between the live game and the game file: the five saved values, nothing else.
// A load must leave ImSchach, AktZug and Ausgewaehlt as they were.

#include "Spielstand.h"
#include "SpielstandDatei.h"

[[nodiscard]] inline TSpielstandDatei AusSpiel(const TSpielstand& Spielstand) {
    return {Spielstand.Zugnummer, Spielstand.Zugfarbe, Spielstand.Rochade, Spielstand.Brett,
            Spielstand.Protokoll};
}

inline void InsSpiel(const TSpielstandDatei& Stand, TSpielstand& Spielstand) {
    Spielstand.Zugnummer = Stand.Zugnummer;
    Spielstand.Zugfarbe = Stand.Zugfarbe;
    Spielstand.Rochade = Stand.Rochade;
    Spielstand.Brett = Stand.Brett;
    Spielstand.Protokoll = Stand.Protokoll;
}
