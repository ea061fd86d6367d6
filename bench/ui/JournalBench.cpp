// What the journal costs the window's thread: an accepted move with the
// journal on and off, early in a game and at the record's last move with the
// history that far, and the copy of the whole session that each change hands
// to the writer. The journals go to $KLADDE_BENCH_ORDNER or the temporary
// folder; their writes run on the writer's thread meanwhile, as in play.
#include "KladdenblattGrafikUnit.h"

#include "BrettText.h"
#include "SitzungsJournal.h"
#include "Spielstand.h"
#include "Verlauf.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string BenchOrdner() {
    const char* o = std::getenv("KLADDE_BENCH_ORDNER");
    return (std::filesystem::path(o != nullptr ? o : std::filesystem::temp_directory_path()) /
            "kladde-journal-bench")
        .string();
}

// Every piece on the board; the knights go round b1-a3 and c6-b8 and back.
const char* const Mittelspiel = "Kg1 Qd1 Ra1 Rf1 Bc1 Bc4 Nb1 Nf3 Pa2 Pb2 Pc3 Pd3 Pe4 Pf2 Pg2 Ph2 "
                                "kg8 qd8 ra8 rf8 bc8 bc5 nc6 nf6 pa7 pb7 pc7 pd6 pe5 pf7 pg7 ph7";
const char* const Runde[4][2] = {{"b1", "a3"}, {"c6", "b8"}, {"a3", "b1"}, {"b8", "c6"}};

class TPartie {
public:
    explicit TPartie(bool MitJournal) {
        if (MitJournal) {
            std::filesystem::remove_all(BenchOrdner());
            form_.StarteJournal(BenchOrdner());
        }
        form_.NeustartSpeedButtonClick();
        Spiel.Brett = *BrettAus(Mittelspiel);
        Spiel.Rochade = {0, 0, 0};
        form_.AusgabeSpeedButtonClick();
    }
    ~TPartie() {
        if (form_.Journal) {
            form_.Journal->Verwerfen();
        }
    }
    TPartie(const TPartie&) = delete;
    TPartie& operator=(const TPartie&) = delete;

    // One half-move of the knights' round, by two clicks.
    void Zug() {
        const auto& z = Runde[i_++ % 4];
        for (const char* feld : z) {
            const int f = feld[0] - 'a';
            const int r = feld[1] - '0';
            form_.BrettDrawGridMouseDown(Qt::LeftButton, Qt::NoModifier,
                                         form_.BrettDrawGrid->CellRect(f, 8 - r).center());
        }
    }
    // Plays on until the move number is reached, the history growing all the way.
    bool Bis(std::int32_t Zugnummer) {
        while (Spiel.Zugnummer < Zugnummer) {
            const std::size_t vorher = form_.Sitzung.Stehende();
            Zug();
            if (form_.Sitzung.Stehende() == vorher) {
                return false;
            }
        }
        if (form_.Journal) {
            form_.Journal->Abwarten();
        }
        return true;
    }
    void Zurueck() {
        form_.ZugZuruecknehmen();
        --i_;
    }
    TKladdenblattForm& Form() { return form_; }

private:
    TKladdenblattForm form_;
    int i_ = 0;
};

// Arguments: the move number the game has reached, and the journal (1) or none (0).
void AcceptedMoveWithJournal(benchmark::State& state) {
    TPartie partie(state.range(1) != 0);
    if (!partie.Bis(static_cast<std::int32_t>(state.range(0)))) {
        state.SkipWithError("a move was not accepted");
        return;
    }
    const std::size_t halbzuege = partie.Form().Sitzung.Halbzuege();
    for (auto _ : state) {
        partie.Zug();
        // Back to the same move number and history, off the clock.
        state.PauseTiming();
        partie.Zurueck();
        state.ResumeTiming();
    }
    state.counters["Zustand_Bytes"] = static_cast<double>(partie.Form().Sitzung.Zustand().size());
    state.counters["Halbzuege"] = static_cast<double>(halbzuege);
}
BENCHMARK(AcceptedMoveWithJournal)
    ->ArgsProduct({{1, MaxZuege}, {0, 1}})
    ->ArgNames({"Zug", "Journal"})
    ->Unit(benchmark::kMicrosecond);

// The copy of the whole session alone, with the history as long as it goes.
void SessionStateCopy(benchmark::State& state) {
    TPartie partie(false);
    const auto halbzuege = static_cast<std::size_t>(state.range(0));
    while (partie.Form().Sitzung.Halbzuege() < halbzuege) {
        partie.Zug();
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto z = partie.Form().Sitzung.Zustand();
        bytes = z.size();
        benchmark::DoNotOptimize(z.data());
    }
    state.counters["Zustand_Bytes"] = static_cast<double>(bytes);
}
BENCHMARK(SessionStateCopy)
    ->Arg(2 * MaxZuege - 2)
    ->Arg(TVerlauf::MaxHalbzuege)
    ->Unit(benchmark::kMicrosecond);

} // namespace
