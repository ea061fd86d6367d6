// The full rules: perft from the well-known positions to the depths that are
// too slow for a test, the same count by the program's own rules, and one
// accepted move at move 279 with the draw bookkeeping.
#include "Regeln.h"
#include "Spielstand.h"
#include "Spielzug.h"
#include "VolleRegeln.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

TVollStellung Fen(std::string_view Text) {
    const auto st = StellungAusFen(Text);
    if (!st) {
        std::abort();
    }
    return *st;
}

void PerftVoll(benchmark::State& state, std::string_view Text, int Tiefe, std::uint64_t Soll) {
    const TVollStellung st = Fen(Text);
    std::uint64_t n = 0;
    for (auto _ : state) {
        n = Perft(st, Tiefe);
        benchmark::DoNotOptimize(n);
    }
    if (n != Soll) {
        state.SkipWithError("wrong node count");
    }
    state.counters["Knoten"] = static_cast<double>(n);
    state.counters["Knoten/s"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK_CAPTURE(PerftVoll, Start5, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 5,
                  4865609)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PerftVoll, Kiwipete4,
                  "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 4,
                  4085603)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PerftVoll, Position3_5, "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 5, 674624)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PerftVoll, Position4_4,
                  "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 4, 422333)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PerftVoll, Position5_4,
                  "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 4, 2103487)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PerftVoll, Position6_4,
                  "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 4,
                  3894594)
    ->Unit(benchmark::kMillisecond);

// The same count by the program's own rules, asked as they can be asked: every
// square is tried as a destination with ZugGueltig, the move is played on a
// copy (a pawn on the last rank becomes a queen) and KoenigBedroht judges it.
// From the start to depth 5 it differs from the full rules only by the 258
// captures en passant.
std::uint64_t PerftEinfach(const TBrett& b, std::uint8_t Seite, int Tiefe) {
    std::uint64_t n = 0;
    for (std::uint8_t f = 0; f < 8; ++f) {
        for (std::uint8_t r = 1; r <= 8; ++r) {
            if (b(f, r).Farbe != Seite) {
                continue;
            }
            for (std::uint8_t nf = 0; nf < 8; ++nf) {
                for (std::uint8_t nr = 1; nr <= 8; ++nr) {
                    if (!ZugGueltig({f, r}, {nf, nr}, b, true)) {
                        continue;
                    }
                    TBrett danach = b;
                    danach(nf, nr) = danach(f, r);
                    danach(f, r) = {Leer, Keine};
                    if (danach(nf, nr).Figur == Bauer && (nr == 8 || nr == 1)) {
                        danach(nf, nr).Figur = Dame;
                    }
                    if (KoenigBedroht(Seite, danach)) {
                        continue;
                    }
                    n += Tiefe == 1 ? 1 : PerftEinfach(danach, Gegner(Seite), Tiefe - 1);
                }
            }
        }
    }
    return n;
}

void PerftEinfachStart5(benchmark::State& state) {
    const TBrett b = GrundstellungsBrett();
    std::uint64_t n = 0;
    for (auto _ : state) {
        n = PerftEinfach(b, Weiss, 5);
        benchmark::DoNotOptimize(n);
    }
    if (n != 4865609 - 258) {
        state.SkipWithError("wrong node count");
    }
    state.counters["Knoten"] = static_cast<double>(n);
}
BENCHMARK(PerftEinfachStart5)->Unit(benchmark::kMillisecond);

// Knights out and home again until move 279: every position repeats, and the
// clock has run since the first move, so the repetition search looks at every
// half-move the game holds.
void VollerZugBeiZug279(benchmark::State& state) {
    Spiel = {};
    Startwerte(49);
    const TZug runde[4] = {{6, 1, 5, 3}, {6, 8, 5, 6}, {5, 3, 6, 1}, {5, 6, 6, 8}};
    TVollRechte rechte;
    std::vector<TRemisBuch> buecher;
    buecher.reserve(2 * MaxZuege + 1);
    buecher.push_back(RemisBuchFuer(VollGrundstellung(), {}));
    for (int i = 0; i < 2 * MaxZuege - 1; ++i) {
        if (SpieleZug(runde[i % 4], TRegelwerk::Voll, Leer, rechte).Folge != TZugFolge::Gezogen) {
            state.SkipWithError("a move was refused");
            return;
        }
        buecher.push_back(RemisBuchFuer({Spiel.Brett, Spiel.Zugfarbe, rechte}, buecher));
    }
    if (Spiel.Zugnummer != MaxZuege || Spiel.Zugfarbe != Schwarz) {
        state.SkipWithError("not at Black's move 279");
        return;
    }
    const TSpielstand vorher = Spiel;
    const TVollRechte rechteVorher = rechte;
    for (auto _ : state) {
        const TZugAusgang e =
            SpieleZug(runde[(2 * MaxZuege - 1) % 4], TRegelwerk::Voll, Leer, rechte);
        const TRemisBuch buch = RemisBuchFuer({Spiel.Brett, Spiel.Zugfarbe, rechte}, buecher);
        benchmark::DoNotOptimize(ErgebnisNach(e));
        benchmark::DoNotOptimize(RemisEnde(buch, Spiel.Brett));
        state.PauseTiming();
        Spiel = vorher;
        rechte = rechteVorher;
        state.ResumeTiming();
    }
}
BENCHMARK(VollerZugBeiZug279)->Unit(benchmark::kMicrosecond);

} // namespace
