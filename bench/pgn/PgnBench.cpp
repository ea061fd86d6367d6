// Speed of reading a PGN game and replaying it under the program's rules, as
// opening a PGN file in the window does, and of telling a game file as PGN;
// time and peak memory of splitting large and hostile texts into games.

#include "Datenbank.h"
#include "Pgn.h"
#include "PgnLesen.h"
#include "Speicher.h"
#include "Zufallspartie.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string_view>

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
    const TPgnDatenbank probe(LangPgn);
    if (!probe.Ok() || probe.Anzahl() != 1 || probe.Partie(0).Zuege.size() != 558 ||
        PgnNachspielen(probe.Partie(0), 1).Spielstand != Lang) {
        state.SkipWithError("the 279-move game does not read back");
        return;
    }
    for (auto _ : state) {
        const TPgnDatenbank gelesen(LangPgn);
        benchmark::DoNotOptimize(PgnNachspielen(gelesen.Partie(0), 1));
    }
}
BENCHMARK(PgnLesenUndNachspielen279)->Unit(benchmark::kMillisecond);

void PgnText279(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(PgnText(Lang));
    }
}
BENCHMARK(PgnText279)->Unit(benchmark::kMillisecond);

// Peak heap while a text is split into games, the text itself included (the
// reader owns it), per byte of text.
void Spitze(benchmark::State& state, std::size_t Bytes, std::size_t Vorher) {
    const auto spitze = static_cast<double>(SpeicherSpitze() - Vorher);
    state.counters["Spitze_MB"] = spitze / 1e6;
    state.counters["Spitze_je_Byte"] = spitze / static_cast<double>(Bytes);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Bytes));
}

// A million short games, as a large archive holds them: listed (every game
// found), then the last one read whole and replayed, as picking it would.
void PgnMillionGames(benchmark::State& state) {
    static const std::string db = Datenbank(1000000);
    std::size_t vorher = 0;
    std::size_t anzahl = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SpeicherSpitzeZuruecksetzen();
        vorher = SpeicherSpitze();
        std::string text = db;
        state.ResumeTiming();
        const TPgnDatenbank gelesen(std::move(text));
        anzahl = gelesen.Anzahl();
        if (anzahl == 0 ||
            !PgnNachspielen(gelesen.Partie(anzahl - 1), static_cast<int>(anzahl)).Ok()) {
            state.SkipWithError("the last game does not replay");
            return;
        }
    }
    state.counters["Partien"] = static_cast<double>(anzahl);
    state.counters["Text_MB"] = static_cast<double>(db.size()) / 1e6;
    Spitze(state, db.size(), vorher);
}
BENCHMARK(PgnMillionGames)->Unit(benchmark::kMillisecond);

// 1 MiB of what a careless or hostile file may hold: results alone (no game at
// all), one endless game, and the shortest games there are.
struct TMuster {
    const char* Name;
    std::string_view Stueck;
};
constexpr std::array Muster{
    TMuster{"stars", "*"},
    TMuster{"results", "1-0 "},
    TMuster{"moves", "a "},
    TMuster{"move_games", "a*"},
    TMuster{"tag_games", "[A\"\"]a"},
    TMuster{"variations", "("},
    TMuster{"foreign_bytes", "\xff"},
};

void PgnHostileText(benchmark::State& state) {
    const TMuster& m = Muster[static_cast<std::size_t>(state.range(0))];
    std::string muster;
    while (muster.size() < (std::size_t{1} << 20)) {
        muster += m.Stueck;
    }
    std::size_t vorher = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SpeicherSpitzeZuruecksetzen();
        vorher = SpeicherSpitze();
        std::string text = muster;
        state.ResumeTiming();
        const TPgnDatenbank gelesen(std::move(text));
        benchmark::DoNotOptimize(gelesen.Anzahl());
        if (gelesen.Anzahl() > 0) {
            benchmark::DoNotOptimize(PgnNachspielen(gelesen.Partie(gelesen.Anzahl() - 1), 1));
        }
    }
    state.SetLabel(m.Name);
    Spitze(state, muster.size(), vorher);
}
BENCHMARK(PgnHostileText)->DenseRange(0, Muster.size() - 1)->Unit(benchmark::kMillisecond);

} // namespace
