#pragma once
// Move texts as the board shows and the score sheet prints them: E2-E4,
// E2-?? while half entered, ??-?? for none.

#include "Typen.h"

#include <string>

inline constexpr const char* KeinZugText = "??-??";

[[nodiscard]] std::string FeldText(TKoord Feld);
[[nodiscard]] std::string ZugText(const TZug& Zug);
[[nodiscard]] std::string HalbzugText(TKoord Von);
