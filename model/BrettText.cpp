/*
 * Turns boards into text and text into boards, with one letter table serving both directions, so a
 * piece written by one is recognised by the other. Reading starts from a board cleared to empty
 * squares and places pieces one by one, parsing each square name separately; any malformed part
 * rejects the whole text.
 */
#include "BrettText.h"

#include <cctype>
#include <ostream>

namespace {
// The position of a letter is the piece code, so the order must follow the codes: R is 0, P is 5.
constexpr std::string_view Buchstaben = "RNBQKP";
}

TBrett LeeresBrett() {
    TBrett b{};
    // Zeroed squares would not be empty, since code 0 is a rook.
    for (auto& spalte : b.Feld) {
        spalte.fill(TFeld{Leer, Keine});
    }
    return b;
}

std::string BrettText(const TBrett& Brett) {
    std::string s;
    for (int r = 8; r >= 1; --r) {
        for (int f = 0; f < 8; ++f) {
            const TFeld feld = Brett(f, r);
            char c = '?';
            if (feld.Figur == Leer && feld.Farbe == Keine) {
                c = '.';
            } else if (feld.Figur < Leer && feld.Farbe == Weiss) {
                c = Buchstaben[feld.Figur];
            } else if (feld.Figur < Leer && feld.Farbe == Schwarz) {
                c = static_cast<char>(std::tolower(Buchstaben[feld.Figur]));
            }
            s += c;
        }
        s += '\n';
    }
    return s;
}

std::ostream& operator<<(std::ostream& os, const TBrett& Brett) {
    return os << '\n' << BrettText(Brett);
}

std::optional<TKoord> KoordAus(std::string_view Feld) {
    if (Feld.size() != 2) {
        return std::nullopt;
    }
    // Files count from 0 but ranks from 1: "e4" gives file 4, rank 4.
    const int f = std::toupper(static_cast<unsigned char>(Feld[0])) - 'A';
    const int r = Feld[1] - '0';
    if (f < 0 || f > 7 || r < 1 || r > 8) {
        return std::nullopt;
    }
    return TKoord{static_cast<std::uint8_t>(f), static_cast<std::uint8_t>(r)};
}

std::optional<TBrett> BrettAus(std::string_view Stellung) {
    TBrett b = LeeresBrett();
    std::size_t i = 0;
    while (i < Stellung.size()) {
        // Spaces are optional, so "Ke1ke8" also yields two pieces; empty text yields an empty
        // board.
        if (Stellung[i] == ' ') {
            ++i;
            continue;
        }
        if (i + 3 > Stellung.size()) {
            return std::nullopt;
        }
        const char c = Stellung[i];
        const auto pos =
            Buchstaben.find(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
        const auto k = KoordAus(Stellung.substr(i + 1, 2));
        if (pos == std::string_view::npos || !k) {
            return std::nullopt;
        }
        // A square named twice keeps the later piece.
        b[*k] = TFeld{static_cast<std::uint8_t>(pos),
                      static_cast<std::uint8_t>(
                          std::isupper(static_cast<unsigned char>(c)) ? Weiss : Schwarz)};
        i += 3;
    }
    return b;
}
