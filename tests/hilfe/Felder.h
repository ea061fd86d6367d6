#pragma once
// Squares and moves as the tests write them ("e2", "e2e4"), and the game as a
// failing comparison prints it. For every test folder; only the model's types.

#include "BrettText.h"
#include "Spielstand.h"
#include "Typen.h"

#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

// "e2" as a square; a test that writes anything else is wrong, not the program.
inline TKoord Feld(std::string_view Text) {
    const auto k = KoordAus(Text);
    if (!k) {
        throw std::invalid_argument("kein Feld: " + std::string(Text));
    }
    return *k;
}

// "e2e4" as a move.
inline TZug ZugAus(std::string_view Text) {
    if (Text.size() != 4) {
        throw std::invalid_argument("kein Zug: " + std::string(Text));
    }
    const TKoord von = Feld(Text.substr(0, 2));
    const TKoord nach = Feld(Text.substr(2, 2));
    return {von.Spalte, von.Reihe, nach.Spalte, nach.Reihe};
}

// A game that differs is shown as its board and the values beside it, not as
// 2,400 bytes; games are compared with operator==.
inline void PrintTo(const TSpielstand& s, std::ostream* os) {
    *os << "\n"
        << BrettText(s.Brett) << "Zugnummer " << s.Zugnummer << ", Zugfarbe " << int{s.Zugfarbe}
        << ", Rochade " << int{s.Rochade[0]} << int{s.Rochade[1]} << int{s.Rochade[2]}
        << ", ImSchach " << int{s.ImSchach[0]} << int{s.ImSchach[1]} << ", Ausgewaehlt "
        << int{s.Ausgewaehlt} << ", AktZug " << int{s.AktZug.VonSpalte} << int{s.AktZug.VonReihe}
        << int{s.AktZug.NachSpalte} << int{s.AktZug.NachReihe} << ", Protokoll "
        << (s.Protokoll == LeerProtokoll ? "leer" : "mit Zügen");
}
