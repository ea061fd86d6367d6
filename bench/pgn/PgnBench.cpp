// Speed of reading a PGN game and replaying it under the program's rules, as
// opening a PGN file in the window does, and of telling a game file as PGN.

#include "Pgn.h"
#include "PgnLesen.h"
#include "Zufallspartie.h"

#include <benchmark/benchmark.h>

namespace {

// A full record: 279 moves by each side.
TSpielstandDatei LangePartie() {
    for (std::uint32_t saat = 1;; ++saat) {
        const TSpielstandDatei s = Zufallspartie(saat, MaxZuege);
        if (s.Zugnummer == MaxZuege + 1) {
            return s;
        }
    }
}

const TSpielstandDatei Lang = LangePartie();
const std::string LangPgn = PgnText(Lang);

void PgnLesenUndNachspielen279(benchmark::State& state) {
    const TPgnLeseErgebnis probe = PgnLesen(LangPgn);
    if (!probe.Ok() || probe.Partien.size() != 1 || probe.Partien[0].Zuege.size() != 558 ||
        PgnNachspielen(probe.Partien[0], 1).Stand != Lang) {
        state.SkipWithError("the 279-move game does not read back");
        return;
    }
    for (auto _ : state) {
        const TPgnLeseErgebnis gelesen = PgnLesen(LangPgn);
        benchmark::DoNotOptimize(PgnNachspielen(gelesen.Partien[0], 1));
    }
}
BENCHMARK(PgnLesenUndNachspielen279)->Unit(benchmark::kMillisecond);

void PgnText279(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(PgnText(Lang));
    }
}
BENCHMARK(PgnText279)->Unit(benchmark::kMillisecond);

} // namespace
