#pragma once
// Move texts as the board shows and the score sheet prints them: E2-E4,
// E2-?? while half entered, ??-?? for none.

#include "Typen.h"

#include <string>

inline constexpr const char* KeinZugText = "??-??";

// Inline, so that the game file's messages can name squares without linking the model.
[[nodiscard]] inline std::string FeldText(TKoord Feld) {
    std::string s(1, static_cast<char>('A' + Feld.Spalte));
    s += std::to_string(Feld.Reihe);
    return s;
}
[[nodiscard]] std::string ZugText(const TZug& Zug);
[[nodiscard]] std::string HalbzugText(TKoord Von);
