#include "Druckseite.h"

#include "PartiedatenText.h"
#include "ZugText.h"

#include <algorithm>

namespace {

constexpr std::string_view Auslassung = "…";

struct TGekuerzt {
    std::string Text;
    int Breite;
};

// The longest beginning of `Text` that fits `Breite` with "…" after it, cut
// only between characters, never inside one. Measuring a long line costs more
// than laying out the whole page, so the search starts where the full width
// says the cut must be, and widens its steps from there: the widths grow with
// the text, so a few measurements find the exact cut.
TGekuerzt Gekuerzt(const std::string& Text, int Breite,
                   const std::function<int(const std::string&)>& TextWidth) {
    const int voll = TextWidth(Text);
    if (voll <= Breite) {
        return {Text, voll};
    }
    std::vector<std::size_t> grenzen; // where each character begins
    for (std::size_t i = 0; i < Text.size(); ++i) {
        if ((static_cast<unsigned char>(Text[i]) & 0xC0) != 0x80) {
            grenzen.push_back(i);
        }
    }
    if (grenzen.empty()) {
        return {std::string(Auslassung), TextWidth(std::string(Auslassung))};
    }
    const auto anfang = [&](std::size_t Zeichen) {
        std::string s = Text.substr(0, grenzen[Zeichen]);
        while (!s.empty() && s.back() == ' ') {
            s.pop_back();
        }
        return s.append(Auslassung);
    };
    // `passt` characters fit (none always counts as fitting), `zuViel` do not.
    TGekuerzt passt{std::string(Auslassung), 0};
    std::size_t p = 0;
    std::size_t zuViel = grenzen.size();
    const auto probiere = [&](std::size_t Zeichen) {
        std::string s = anfang(Zeichen);
        const int b = TextWidth(s);
        if (b <= Breite) {
            passt = {std::move(s), b};
            p = Zeichen;
            return true;
        }
        zuViel = Zeichen;
        return false;
    };
    const std::size_t schaetzung = std::min(
        grenzen.size() - 1, static_cast<std::size_t>(static_cast<double>(grenzen.size()) *
                                                     std::max(Breite, 0) / std::max(voll, 1)));
    if (schaetzung > 0 && probiere(schaetzung)) {
        for (std::size_t schritt = 1; p + schritt < zuViel && probiere(p + schritt);) {
            schritt *= 2;
        }
    } else {
        for (std::size_t schritt = 1; zuViel > p + schritt && !probiere(zuViel - schritt);) {
            schritt *= 2;
        }
    }
    while (zuViel - p > 1) {
        probiere(p + (zuViel - p) / 2);
    }
    if (p == 0) {
        passt.Breite = TextWidth(passt.Text);
    }
    return passt;
}

} // namespace

std::vector<TDruckText> Druckseite(const TProtokoll& Protokoll, std::int32_t Zugnummer,
                                   int PageWidth, int PageHeight,
                                   const std::function<int(const std::string&)>& TextWidth,
                                   const TPartiedaten* Daten,
                                   std::span<const std::uint8_t> Umwandlungen) {
    const int links = PageWidth / 50;
    const int oben = PageHeight / 50;
    const int spalte = PageWidth / 12;
    const int halb = spalte / 2;
    const int zeile = PageHeight / 75;
    // Line i (1-based, counted through the columns) of the moves.
    const auto x = [&](int i) { return links + 3 * ((i - 1) / ZeilenJeSpalte) * spalte; };
    const auto y = [&](int i) { return oben + ((i - 1) % ZeilenJeSpalte + 3) * zeile; };

    std::vector<TDruckText> seite;
    seite.push_back({(PageWidth - TextWidth(Druckseitentitel)) / 2, oben, Druckseitentitel});
    if (Daten != nullptr) {
        if (const std::string text = PartiedatenZeile(*Daten); !text.empty()) {
            TGekuerzt passend = Gekuerzt(text, PageWidth - 2 * links, TextWidth);
            seite.push_back(
                {(PageWidth - passend.Breite) / 2, oben + zeile, std::move(passend.Text)});
        }
    }

    // The lines run up to the move being played, but a move beyond the record
    // has no entry and prints nothing, so the walk can stop at the record's end.
    const std::int32_t letzter = std::min<std::int32_t>(Zugnummer, MaxZuege);
    int letzteZeile = 0; // the last line that shows a move
    for (std::int32_t m = 1; m <= letzter; ++m) {
        const TZug& weiss = Protokoll(m, Weiss);
        const TZug& schwarz = Protokoll(m, Schwarz);
        const auto text = [&](const TZug& Zug, std::uint8_t Seite) {
            const auto h = static_cast<std::size_t>(2 * (m - 1) + (Seite == Schwarz ? 1 : 0));
            std::string t = ZugText(Zug);
            if (h < Umwandlungen.size()) {
                switch (Umwandlungen[h]) {
                case Turm:
                    return t + "T";
                case Laeufer:
                    return t + "L";
                case Springer:
                    return t + "S";
                default:
                    break;
                }
            }
            return t;
        };
        if (!weiss.IstLeer()) {
            seite.push_back({x(m), y(m), std::to_string(m)});
            seite.push_back({x(m) + halb, y(m), text(weiss, Weiss)});
        }
        if (!schwarz.IstLeer()) {
            seite.push_back({x(m) + halb + spalte, y(m), text(schwarz, Schwarz)});
        }
        if (!weiss.IstLeer() || !schwarz.IstLeer()) {
            letzteZeile = m;
        }
    }

    if (Daten != nullptr && IstEntschieden(Daten->Result)) {
        // After the record's last move, line 280 still lies within the fourth column.
        const int i = letzteZeile + 1;
        seite.push_back({x(i), y(i), "Ergebnis: " + ErgebnisAnzeige(Daten->Result)});
    }
    return seite;
}
