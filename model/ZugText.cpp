/*
 * Joins square names into move texts, whole or half entered.
 */
#include "ZugText.h"

std::string ZugText(const TZug& Zug) {
    return FeldText(Zug.Von()) + "-" + FeldText(Zug.Nach());
}

std::string HalbzugText(TKoord Von) {
    return FeldText(Von) + "-??";
}
