// Speed of the check and checkmate tests that move entry runs after every move.

#include "BrettText.h"
#include "Regeln.h"
#include "Spielstand.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string_view>

namespace {

TBrett Brett(std::string_view Text) {
    const auto b = BrettAus(Text);
    if (!b) {
        std::abort();
    }
    return *b;
}

// White's bishop has just checked from b5 in a crowded queen's-gambit middle
// game; Black can block on c6 or d7 with five pieces or step aside.
const TBrett Mittelspiel = Brett("ra8 nb8 bc8 qd8 ke8 bf8 rh8 pa7 pb7 pc7 pf7 pg7 ph7 nf6 pe6 pd5 "
                                 "Ra1 Qd1 Ke1 Rh1 Pa2 Pb2 Pc2 Pf2 Pg2 Ph2 Nc3 Bb5 Nf3 Pd4 Pe3 Bc1");
// Mate with nearly all pieces still on the board: every reply is tried.
const TBrett Matt = Brett("ra8 bc8 qd8 ke8 bf8 rh8 pa7 pb7 pc7 pd7 pg7 ph7 nc6 nf6 pe5 "
                          "Qf7 Bc4 Pe4 Pa2 Pb2 Pc2 Pd2 Pf2 Pg2 Ph2 Ra1 Nb1 Bc1 Ke1 Ng1 Rh1");

void IstMattImMittelspiel(benchmark::State& state) {
    if (!KoenigBedroht(Schwarz, Mittelspiel) || IstMatt(Schwarz, Mittelspiel)) {
        state.SkipWithError("position is not check without mate");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(IstMatt(Schwarz, Mittelspiel));
    }
}
BENCHMARK(IstMattImMittelspiel);

void IstMattImMatt(benchmark::State& state) {
    if (!KoenigBedroht(Schwarz, Matt) || !IstMatt(Schwarz, Matt)) {
        state.SkipWithError("position is not mate");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(IstMatt(Schwarz, Matt));
    }
}
BENCHMARK(IstMattImMatt);

void KoenigBedrohtGrundstellung(benchmark::State& state) {
    const TBrett b = GrundstellungsBrett();
    for (auto _ : state) {
        benchmark::DoNotOptimize(KoenigBedroht(Weiss, b));
    }
}
BENCHMARK(KoenigBedrohtGrundstellung);

} // namespace
