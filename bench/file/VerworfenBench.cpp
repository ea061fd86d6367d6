// The discarded games and a crowded state folder: what keeping a game costs
// the window's thread (the promise is below 1 ms; the write runs on the
// store's thread), and a start in a folder of ten thousand damaged journals
// and 40 unsaved games against an empty one (the promise is below 100 ms
// more).
//
// The files go to $KLADDE_BENCH_ORDNER, else to the temporary folder.
#include "Journal.h"
#include "Verworfen.h"

#include "BenchOrdner.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

void Schreibe(const std::string& Pfad, const std::vector<std::uint8_t>& b) {
    std::ofstream(Pfad, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// A game of 279 moves: its session state with the whole take-back history
// (about 160 KB) and its 558 half-moves.
TVerworfen LangePartie(std::uint32_t Saat) {
    TVerworfen p;
    p.Kopf = {.Partie = Saat,
              .Zugnummer = 280,
              .Ergebnis = "1/2-1/2",
              .Weiss = "Anna Weiß",
              .Schwarz = "Bernd Schwarz",
              .Zuege = Zufallsbytes(558 * 4, Saat)};
    p.Zustand = Zufallsbytes(163 * 1024, Saat + 1);
    return p;
}

void BehalteAufDemAufrufendenFaden(benchmark::State& state) {
    const TBenchOrdner bench;
    TVerworfene ablage(bench.Ordner());
    const TVerworfen vorlage = LangePartie(1);
    std::uint64_t n = 0;
    for (auto _ : state) {
        TVerworfen p = vorlage; // the session's copy, made before it is handed over
        p.Kopf.Partie = ++n;
        const auto anfang = std::chrono::steady_clock::now();
        ablage.Behalte(std::move(p));
        const auto ende = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(ende - anfang).count());
    }
    ablage.Abwarten();
}
BENCHMARK(BehalteAufDemAufrufendenFaden)
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Arg 0: an empty state folder; 1: ten thousand damaged journals and 40
// unsaved games of programs that died (3 KB each, a game's first moves); 2:
// ten thousand journals set aside before; 3: 40 unsaved games of 279 moves
// (160 KB each) alone. The journals a start sets aside are
// put back before the next one, so every start meets the whole crowd.
void StartImOrdner(benchmark::State& state) {
    const TBenchOrdner bench;
    const std::string ordner = bench.Ordner();
    fs::create_directories(ordner);
    if (state.range(0) != 0) {
        for (unsigned n = 1; n <= 10040; ++n) {
            const std::string pfad = ordner + "/journal-" + std::to_string(n);
            if (state.range(0) == 2) {
                Schreibe(pfad + ".kaputt-1", {'x'});
            } else if (n % 251 == 0) {
                std::vector<std::uint8_t> j;
                JournalKodieren(Zufallsbytes(state.range(0) == 3 ? 160 * 1024 : 3 * 1024, n), j);
                Schreibe(pfad, j);
                Schreibe(pfad + ".sperre", {});
            } else if (state.range(0) == 1) {
                Schreibe(pfad, {'x'});
            }
        }
    }
    std::size_t funde = 0;
    for (auto _ : state) {
        {
            const TJournalStart start = JournalStarten(ordner);
            funde = start.Funde.size();
            benchmark::DoNotOptimize(start.Meldung.data());
        }
        state.PauseTiming();
        for (const auto& e : fs::directory_iterator(ordner)) {
            const std::string name = e.path().filename().string();
            if (name.ends_with(".kaputt-1"))
                fs::rename(e.path(), e.path().parent_path() / name.substr(0, name.size() - 9));
        }
        state.ResumeTiming();
    }
    state.counters["Funde"] = static_cast<double>(funde);
}
BENCHMARK(StartImOrdner)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
