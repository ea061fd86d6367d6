/*
 * Puts half-moves, sides and results into German words. Both move functions end in one parser that
 * takes German notation apart from its end to its front; one of them first builds that notation
 * from the board, the other is handed it. Text the parser cannot place as a move to a square comes
 * back without a piece name. The result functions are lookups, and the one for a game's end is put
 * together from the words for the side and the winner. Nothing is kept between calls.
 */
#include "Worte.h"

#include "Notation.h"
#include "ZugText.h"

#include <cctype>

namespace {

// An empty view means "not a piece letter", and InWorten uses it as that test. Only capitals
// match, so the file letters a to h are never taken for a piece.
[[nodiscard]] std::string_view Figur(char Buchstabe) {
    switch (Buchstabe) {
    case 'K':
        return "König";
    case 'D':
        return "Dame";
    case 'T':
        return "Turm";
    case 'L':
        return "Läufer";
    case 'S':
        return "Springer";
    default:
        return {};
    }
}

[[nodiscard]] bool IstSpalte(char c) {
    return c >= 'a' && c <= 'h';
}

[[nodiscard]] bool IstReihe(char c) {
    return c >= '1' && c <= '8';
}

// German notation ("Sbxd2+", "exd5", "e8D#") read back into its parts and
// said in words; the notation already knows which from-file or -rank a reader
// needs.
[[nodiscard]] std::string InWorten(std::string_view San) {
    // The check or mate mark comes off first, because the steps below look at the last character
    // for a promotion and a square.
    std::string_view zusatz;
    if (San.ends_with('#')) {
        zusatz = ", Schachmatt";
        San.remove_suffix(1);
    } else if (San.ends_with('+')) {
        zusatz = ", Schach";
        San.remove_suffix(1);
    }
    std::string s;
    if (San == "0-0" || San == "0-0-0") {
        s = San.size() == 3 ? "kurze Rochade" : "lange Rochade";
        return s.append(zusatz);
    }
    std::string_view umwandlung;
    // A plain move now ends in its rank digit, so a piece letter here is a promotion: "e8D" leaves
    // "e8" and "Dame".
    if (!San.empty() && !Figur(San.back()).empty()) {
        umwandlung = Figur(San.back());
        San.remove_suffix(1);
    }
    // The length test comes first and keeps the index size() - 2 from wrapping.
    if (San.size() < 2 || !IstSpalte(San[San.size() - 2]) || !IstReihe(San.back())) {
        return std::string(San).append(zusatz); // not notation: said as it stands
    }
    const std::string_view ziel = San.substr(San.size() - 2);
    San.remove_suffix(2);
    const bool schlaegt = San.ends_with('x');
    if (schlaegt) {
        San.remove_suffix(1);
    }
    // What is left is the piece letter and the from-part. "Sbxd2+" has become "Sb" here and ends
    // as "Springer von b schlägt d2, Schach"; "exd5" has become "e", no piece letter, so "Bauer
    // von e schlägt d5".
    const std::string_view figur = San.empty() ? std::string_view() : Figur(San.front());
    if (!figur.empty()) {
        San.remove_prefix(1);
    }
    s = figur.empty() ? "Bauer" : figur;
    if (!San.empty()) {
        s.append(" von ").append(San).append(schlaegt ? " schlägt " : " nach ");
    } else {
        s.append(schlaegt ? " schlägt " : " ");
    }
    s.append(ziel);
    if (!umwandlung.empty()) {
        s.append(", wird ").append(umwandlung);
    }
    return s.append(zusatz);
}

} // namespace

std::string_view SeiteInWorten(std::uint8_t Seite) {
    return Seite == Schwarz ? "Schwarz" : "Weiß";
}

std::string ZugInWorten(const TBrett& Vorher, std::uint8_t Seite, TZug Zug) {
    std::string text = DeutscherSanText(Vorher, Seite, Zug);
    // Equality with the plain move text shows that no notation came of the move, so there is
    // nothing to take apart.
    if (text == ZugText(Zug)) {
        // The program's own move text: small letters, as a reader says squares.
        for (char& c : text) {
            // tolower is undefined for negative values, hence the step through unsigned char.
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return text;
    }
    return InWorten(text);
}

std::string SanInWorten(std::string_view San) {
    return InWorten(San);
}

std::string_view SiegerInWorten(TErgebnis Ergebnis) {
    switch (Ergebnis) {
    case TErgebnis::WeissGewinnt:
        return "Weiß gewinnt";
    case TErgebnis::SchwarzGewinnt:
        return "Schwarz gewinnt";
    case TErgebnis::Remis:
        return "Remis";
    case TErgebnis::Offen:
        break;
    }
    return "offen";
}

// Seite is heard only for Aufgabe; Matt, KoenigGeschlagen and Eingetragen speak Ergebnis, so an
// entered open result gives "Ergebnis: offen".
std::string EndeInWorten(TEnde Ende, std::uint8_t Seite, TErgebnis Ergebnis) {
    const std::string seite(SeiteInWorten(Seite));
    const std::string sieger(SiegerInWorten(Ergebnis));
    switch (Ende) {
    case TEnde::Matt:
        return "Schachmatt, " + sieger;
    case TEnde::Patt:
        return "Patt, Remis";
    case TEnde::KoenigGeschlagen:
        return "König geschlagen, " + sieger;
    case TEnde::Aufgabe:
        return seite + " gibt auf";
    case TEnde::Vereinbart:
        return "Remis vereinbart";
    case TEnde::Eingetragen:
        break;
    }
    return "Ergebnis: " + sieger;
}
