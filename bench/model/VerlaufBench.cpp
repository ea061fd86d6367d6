// What a loaded game costs the history: its whole record replayed from the
// starting position.
#include "Spielstand.h"
#include "Spielzug.h"
#include "Verlauf.h"

#include <benchmark/benchmark.h>

namespace {

void ReplayAFullRecord(benchmark::State& state) {
    Spiel = {};
    Startwerte(49);
    // The knights go out and home again until the record is full.
    const TZug runde[4] = {{6, 1, 5, 3}, {6, 8, 5, 6}, {5, 3, 6, 1}, {5, 6, 6, 8}};
    for (int i = 0; i < 2 * MaxZuege; ++i) {
        if (SpieleZug(runde[i % 4]).Folge != TZugFolge::Gezogen) {
            state.SkipWithError("a move was refused");
            return;
        }
    }
    TVerlauf verlauf;
    for (auto _ : state) {
        verlauf.NachLaden();
        benchmark::DoNotOptimize(verlauf.Zurueckzunehmen());
    }
    if (verlauf.Zurueckzunehmen() != 2 * MaxZuege) {
        state.SkipWithError("the record did not replay");
    }
}
BENCHMARK(ReplayAFullRecord)->Unit(benchmark::kMicrosecond);

} // namespace
