#include "ZugText.h"

std::string FeldText(TKoord Feld) {
    std::string s(1, static_cast<char>('A' + Feld.Spalte));
    s += std::to_string(Feld.Reihe);
    return s;
}

std::string ZugText(const TZug& Zug) {
    return FeldText(Zug.Von()) + "-" + FeldText(Zug.Nach());
}

std::string HalbzugText(TKoord Von) {
    return FeldText(Von) + "-??";
}
