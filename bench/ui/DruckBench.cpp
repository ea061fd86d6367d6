// The score sheet of a full record, with and without the game's data: the
// data line (here shortened to the page) and the result must not make it
// slower. Printed into a PDF file, and laid out alone with a real font's widths.
#include "Drucken.h"
#include "Druckseite.h"
#include "PartiedatenText.h"
#include "PgnLesen.h"

#include <QFont>
#include <QFontMetrics>
#include <QPrinter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const TPartiedaten Daten{"Offene Vereinsmeisterschaft des Hamburger Schachklubs von 1830",
                         "Hamburg",
                         "2026.03.14",
                         "3",
                         "Anna Albrecht",
                         "Bernd Bauer",
                         "0-1"};

TProtokoll Springertanz() {
    TProtokoll p{};
    for (std::int32_t m = 1; m <= MaxZuege; ++m) {
        p(m, Weiss) = m % 2 != 0 ? TZug{6, 1, 5, 3} : TZug{5, 3, 6, 1};
        p(m, Schwarz) = m % 2 != 0 ? TZug{6, 8, 5, 6} : TZug{5, 6, 6, 8};
    }
    return p;
}

void ScoreSheet279Moves(benchmark::State& state) {
    const bool mitDaten = state.range(0) != 0;
    QTemporaryDir dir;
    const TProtokoll p = Springertanz();
    QPrinter drucker(QPrinter::HighResolution);
    drucker.setOutputFormat(QPrinter::PdfFormat);
    drucker.setOutputFileName(dir.filePath(QStringLiteral("blatt.pdf")));
    for (auto _ : state) {
        if (!DruckeProtokoll(drucker, p, MaxZuege + 1, mitDaten ? &Daten : nullptr).isEmpty()) {
            state.SkipWithError("the page did not go out");
            break;
        }
    }
}
BENCHMARK(ScoreSheet279Moves)->ArgName("data")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The layout alone, on an A4 page at 1200 dpi.
void ScoreSheetLayout279Moves(benchmark::State& state) {
    const bool mitDaten = state.range(0) != 0;
    const TProtokoll p = Springertanz();
    const QFontMetrics masse(QFont(QStringLiteral("Arial"), 10));
    const auto breite = [&masse](const std::string& t) {
        return 1200 / 96 * masse.horizontalAdvance(QString::fromStdString(t));
    };
    for (auto _ : state) {
        const auto seite =
            Druckseite(p, MaxZuege + 1, 9600, 13700, breite, mitDaten ? &Daten : nullptr);
        benchmark::DoNotOptimize(seite.data());
    }
}
BENCHMARK(ScoreSheetLayout279Moves)->ArgName("data")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
