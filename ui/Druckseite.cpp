#include "Druckseite.h"

#include "ZugText.h"

#include <algorithm>

std::vector<TDruckText> Druckseite(const TProtokoll& Protokoll, std::int32_t Zugnummer,
                                   int PageWidth, int PageHeight,
                                   const std::function<int(const std::string&)>& TextWidth) {
    const int links = PageWidth / 50;
    const int oben = PageHeight / 50;
    const int spalte = PageWidth / 12;
    const int halb = spalte / 2;
    const int zeile = PageHeight / 75;

    std::vector<TDruckText> seite;
    seite.push_back({(PageWidth - TextWidth(Druckseitentitel)) / 2, oben, Druckseitentitel});

    // The lines run up to the move being played, but a move beyond the record
    // has no entry and prints nothing, so the walk can stop at the record's end.
    const std::int32_t letzter = std::min<std::int32_t>(Zugnummer, MaxZuege);
    for (std::int32_t m = 1; m <= letzter; ++m) {
        const int a = (m - 1) / ZeilenJeSpalte;
        const int i = (m - 1) % ZeilenJeSpalte + 1;
        const int x = links + 3 * a * spalte;
        const int y = oben + (i + 2) * zeile;
        const TZug& weiss = Protokoll(m, Weiss);
        const TZug& schwarz = Protokoll(m, Schwarz);
        if (!weiss.IstLeer()) {
            seite.push_back({x, y, std::to_string(m)});
            seite.push_back({x + halb, y, ZugText(weiss)});
        }
        if (!schwarz.IstLeer()) {
            seite.push_back({x + halb + spalte, y, ZugText(schwarz)});
        }
    }
    return seite;
}
