// What the journal costs: the calling thread's share of reporting a state
// (the window's, which must stay far below 0.2 ms), the time until a state is
// on the disk, and the journal's size there. States of 3 KB stand for the first
// move, 300 KB for a full record with its take-back history.
//
// The journal goes to $KLADDE_BENCH_ORDNER, else to the temporary folder; only
// a folder on a real disk shows the flush (on tmpfs it costs nothing).
#include "Journal.h"
#include "JournalSchreiber.h"

#include "BenchOrdner.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

void AufDerPlatte(benchmark::State& state, const std::string& Pfad) {
    struct stat st {};
    if (::stat(Pfad.c_str(), &st) == 0) {
        state.counters["Dateigroesse"] = static_cast<double>(st.st_size);
        state.counters["Platzbedarf"] = static_cast<double>(st.st_blocks) * 512;
    }
}

// One new state after another, faster than any player moves, so the writer
// is always busy and most states are overtaken: the caller's worst case.
void MeldeAufDemAufrufendenFaden(benchmark::State& state) {
    const TBenchOrdner bench;
    auto start = JournalStarten(bench.Ordner());
    if (!start.Eigener) {
        state.SkipWithError(start.Meldung.c_str());
        return;
    }
    const std::string pfad = start.Eigener.JournalPfad();
    TJournalSchreiber schreiber(std::move(start.Eigener));
    const auto vorlage = Zufallsbytes(static_cast<std::size_t>(state.range(0)), 1);
    std::uint32_t n = 0;
    for (auto _ : state) {
        auto zustand = vorlage; // the session builds its state before it reports it
        zustand[0] = static_cast<std::uint8_t>(++n);
        const auto anfang = std::chrono::steady_clock::now();
        schreiber.Melde(std::move(zustand));
        const auto ende = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(ende - anfang).count());
    }
    schreiber.Abwarten();
    state.counters["Geschrieben"] = static_cast<double>(schreiber.Schreibvorgaenge());
    AufDerPlatte(state, pfad);
    if (!schreiber.Fehlertext().empty())
        state.SkipWithError(schreiber.Fehlertext().c_str());
}
BENCHMARK(MeldeAufDemAufrufendenFaden)
    ->Arg(3 * 1024)
    ->Arg(300 * 1024)
    ->Iterations(3000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// From the report until the state is flushed: the journal's promise is 200 ms.
void VonMeldeBisAufDerPlatte(benchmark::State& state) {
    const TBenchOrdner bench;
    auto start = JournalStarten(bench.Ordner());
    if (!start.Eigener) {
        state.SkipWithError(start.Meldung.c_str());
        return;
    }
    const std::string pfad = start.Eigener.JournalPfad();
    TJournalSchreiber schreiber(std::move(start.Eigener));
    const auto vorlage = Zufallsbytes(static_cast<std::size_t>(state.range(0)), 2);
    std::uint32_t n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto zustand = vorlage;
        zustand[0] = static_cast<std::uint8_t>(++n);
        state.ResumeTiming();
        schreiber.Melde(std::move(zustand));
        schreiber.Abwarten();
    }
    AufDerPlatte(state, pfad);
    if (!schreiber.Fehlertext().empty())
        state.SkipWithError(schreiber.Fehlertext().c_str());
}
BENCHMARK(VonMeldeBisAufDerPlatte)
    ->Arg(3 * 1024)
    ->Arg(300 * 1024)
    ->Arg(static_cast<std::int64_t>(JournalZustandHoechstens))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
