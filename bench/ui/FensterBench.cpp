// Drawing and move entry in the real window, on the offscreen platform.
#include "KladdenblattGrafikUnit.h"
#include "Partienliste.h"

#include "BrettText.h"
#include "Spielstand.h"

#include <QApplication>
#include <QTranslator>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string_view>

namespace {

void Redraw(benchmark::State& state) {
    TKladdenblattForm form;
    Grundstellung();
    for (auto _ : state) {
        form.AusgabeSpeedButtonClick();
        benchmark::DoNotOptimize(form.BrettDrawGrid->Bild().constBits());
    }
}
BENCHMARK(Redraw)->Unit(benchmark::kMicrosecond);

// After 1.e4 e5 2.Nf3 Nc6 3.Bc4 Bc5 4.c3 Nf6 5.d3 d6 6.O-O O-O: every
// piece still on the board, so each move's own-king and check tests have the
// most to look at. The knights go round b1-a3 and c6-b8 and back.
const char* const Mittelspiel = "Kg1 Qd1 Ra1 Rf1 Bc1 Bc4 Nb1 Nf3 Pa2 Pb2 Pc3 Pd3 Pe4 Pf2 Pg2 Ph2 "
                                "kg8 qd8 ra8 rf8 bc8 bc5 nc6 nf6 pa7 pb7 pc7 pd6 pe5 pf7 pg7 ph7";

void AcceptedMove(benchmark::State& state) {
    TKladdenblattForm form;
    form.NeustartSpeedButtonClick();
    Spiel.Brett = *BrettAus(Mittelspiel);
    Spiel.Rochade = {0, 0, 0};
    Spiel.Zugnummer = static_cast<std::int32_t>(state.range(0));
    form.AusgabeSpeedButtonClick();

    auto mitte = [&](const char* feld) {
        const int f = feld[0] - 'a';
        const int r = feld[1] - '0';
        return form.BrettDrawGrid->CellRect(f, 8 - r).center();
    };
    const char* const runde[4][2] = {{"b1", "a3"}, {"c6", "b8"}, {"a3", "b1"}, {"b8", "c6"}};
    int i = 0;
    for (auto _ : state) {
        const auto& zug = runde[i++ % 4];
        form.BrettDrawGridMouseDown(Qt::LeftButton, Qt::NoModifier, mitte(zug[0]));
        form.BrettDrawGridMouseDown(Qt::LeftButton, Qt::NoModifier, mitte(zug[1]));
    }
    if (Spiel.Zugnummer != state.range(0) + i / 2) {
        state.SkipWithError("a move was not accepted");
    }
}
BENCHMARK(AcceptedMove)->Arg(1)->Arg(500)->Unit(benchmark::kMicrosecond);

// One take-back and one bring-back of the last half-move, each with its full
// redraw and labels, at the record's last move.
void TakeBackAndBringBack(benchmark::State& state) {
    TKladdenblattForm form;
    form.NeustartSpeedButtonClick();
    Spiel.Brett = *BrettAus(Mittelspiel);
    Spiel.Rochade = {0, 0, 0};
    Spiel.Zugnummer = MaxZuege;
    form.AusgabeSpeedButtonClick();
    auto klick = [&](const char* feld) {
        const int f = feld[0] - 'a';
        const int r = feld[1] - '0';
        form.BrettDrawGridMouseDown(Qt::LeftButton, Qt::NoModifier,
                                    form.BrettDrawGrid->CellRect(f, 8 - r).center());
    };
    for (const char* feld : {"b1", "a3", "c6", "b8"}) {
        klick(feld);
    }
    if (form.Sitzung.Stehende() != 2) {
        state.SkipWithError("the moves were not accepted");
    }
    for (auto _ : state) {
        form.ZugZuruecknehmen();
        form.ZugWiederholen();
        benchmark::DoNotOptimize(form.BrettDrawGrid->Bild().constBits());
    }
    if (Spiel.Zugnummer != MaxZuege + 1 || Spiel.Protokoll(MaxZuege, Schwarz).IstLeer()) {
        state.SkipWithError("the game did not come back");
    }
}
BENCHMARK(TakeBackAndBringBack)->Unit(benchmark::kMicrosecond);

// What start-up spends on Qt's German: reading the compiled-in translation
// and installing it (the install also tells every widget of the change).
void GermanTranslation(benchmark::State& state) {
    TKladdenblattForm form;
    for (auto _ : state) {
        QTranslator qt;
        if (!qt.load(QStringLiteral(":/uebersetzung/qtbase_de.qm")) ||
            !QCoreApplication::installTranslator(&qt)) {
            state.SkipWithError("the translation is not in the program");
            break;
        }
        QCoreApplication::removeTranslator(&qt);
    }
}
BENCHMARK(GermanTranslation)->Unit(benchmark::kMicrosecond);

void NewWindow(benchmark::State& state) {
    for (auto _ : state) {
        TKladdenblattForm form;
        benchmark::DoNotOptimize(form.BrettDrawGrid);
    }
}
BENCHMARK(NewWindow)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    if (argc == 3 && std::string_view(argv[1]) == "--partienliste") {
        return PartienlisteMessen(argv[2]);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
