// The discarded games as the window meets them. Opening "Verworfene Partien"
// with the 50 games the list keeps, each of 279 moves with its whole
// take-back history (about 160 KB): from the session's call that reads the
// folder to the list drawn (the promise is below 100 ms). And what keeping a
// game costs the window's thread: "(neues) Spiel starten" on a game of 279
// moves, with the discarded games and without (the promise is below 1 ms
// for the difference; the write runs on the store's thread).
//
// The games go to $KLADDE_BENCH_ORDNER, else to the temporary folder.
#include "BrettText.h"
#include "Journal.h"
#include "Partienwahl.h"
#include "SitzungsJournal.h"
#include "Spielstand.h"
#include "Verworfen.h"
#include "VerworfenePartien.h"

#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> Zufall(std::size_t Groesse, std::uint32_t Saat) {
    std::vector<std::uint8_t> z(Groesse);
    std::mt19937 zufall(Saat);
    for (auto& b : z) {
        b = static_cast<std::uint8_t>(zufall());
    }
    return z;
}

void VerworfenePartienOeffnen(benchmark::State& state) {
    const char* wo = std::getenv("KLADDE_BENCH_ORDNER");
    std::string muster =
        ((wo != nullptr && wo[0] != '\0') ? fs::path(wo) : fs::temp_directory_path()) /
        "kladde-verworfen-bench-XXXXXX";
    if (::mkdtemp(muster.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    {
        TVerworfene ablage(muster);
        for (std::uint32_t k = 1; k <= VerworfenHoechstens; ++k) {
            TVerworfen p;
            p.Kopf = {.Partie = k,
                      .Zugnummer = 280,
                      .Ergebnis = "1/2-1/2",
                      .Weiss = "Anna Weiß " + std::to_string(k),
                      .Schwarz = "Bernd Schwarz",
                      .Zuege = Zufall(558 * 4, k)};
            p.Zustand = Zufall(163 * 1024, k + 1000);
            ablage.Behalte(std::move(p));
        }
    }
    std::size_t zeilen = 0;
    TSitzung sitzung;
    for (auto _ : state) {
        TVerworfenePartien verworfene(sitzung, muster);
        const TVerworfeneListe liste = verworfene.Liste();
        const auto fenster = TPartienwahl::Verworfene(AlsPartieZeilen(liste.Zeilen), nullptr);
        fenster->show();
        fenster->repaint();
        zeilen = static_cast<std::size_t>(fenster->Liste()->topLevelItemCount());
    }
    state.counters["Zeilen"] = static_cast<double>(zeilen);
    std::error_code ec;
    fs::remove_all(muster, ec);
}
BENCHMARK(VerworfenePartienOeffnen)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every piece on the board; the knights go round b1-a3 and c6-b8 and back, so
// that the game reaches the record's last move with its whole history.
const char* const Mittelspiel = "Kg1 Qd1 Ra1 Rf1 Bc1 Bc4 Nb1 Nf3 Pa2 Pb2 Pc3 Pd3 Pe4 Pf2 Pg2 Ph2 "
                                "kg8 qd8 ra8 rf8 bc8 bc5 nc6 nf6 pa7 pb7 pc7 pd6 pe5 pf7 pg7 ph7";

// Arg 1: with the discarded games; 0: without.
void NeuesSpielBehaeltDiePartie(benchmark::State& state) {
    const char* wo = std::getenv("KLADDE_BENCH_ORDNER");
    std::string muster =
        ((wo != nullptr && wo[0] != '\0') ? fs::path(wo) : fs::temp_directory_path()) /
        "kladde-verworfen-bench-XXXXXX";
    if (::mkdtemp(muster.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    Spiel = TSpielstand{};
    Startwerte(49);
    BrettAnzeige = nullptr;
    TSitzung sitzung;
    std::unique_ptr<TVerworfenePartien> verworfene;
    if (state.range(0) != 0) {
        verworfene = std::make_unique<TVerworfenePartien>(sitzung, muster);
    }
    sitzung.Neu();
    Spiel.Brett = *BrettAus(Mittelspiel);
    Spiel.Rochade = {0, 0, 0};
    const char* const runde[4][2] = {{"b1", "a3"}, {"c6", "b8"}, {"a3", "b1"}, {"b8", "c6"}};
    for (int i = 0; Spiel.Zugnummer < MaxZuege; ++i) {
        for (const char* feld : runde[i % 4]) {
            (void)sitzung.WaehleFeld({static_cast<std::uint8_t>(feld[0] - 'a'),
                                      static_cast<std::uint8_t>(feld[1] - '0')});
        }
    }
    for (auto _ : state) {
        sitzung.Neu();
        // The game back, off the clock.
        state.PauseTiming();
        (void)sitzung.Zuruecknehmen();
        state.ResumeTiming();
    }
    if (verworfene) {
        verworfene->Abwarten();
    }
    state.counters["Halbzuege"] = static_cast<double>(sitzung.Halbzuege());
    state.counters["Zustand_Bytes"] = static_cast<double>(sitzung.Zustand().size());
    verworfene.reset();
    std::error_code ec;
    fs::remove_all(muster, ec);
}
BENCHMARK(NeuesSpielBehaeltDiePartie)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("Verworfene")
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);

// A start in a state folder of ten thousand damaged journals and 40 unsaved
// games of programs that died, through the session's start as the window
// calls it: the 40 offered in one list (closed without a choice) and handed
// to the discarded games. Until the start returns; the writing of the
// discarded games goes on on the store's thread. The folder is laid out
// again off the clock before every start.
void StartMitVierzigUngesicherten(benchmark::State& state) {
    const char* wo = std::getenv("KLADDE_BENCH_ORDNER");
    std::string muster =
        ((wo != nullptr && wo[0] != '\0') ? fs::path(wo) : fs::temp_directory_path()) /
        "kladde-verworfen-bench-XXXXXX";
    if (::mkdtemp(muster.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    Spiel = TSpielstand{};
    Startwerte(49);
    BrettAnzeige = nullptr;
    std::vector<std::vector<std::uint8_t>> journale;
    {
        const TSpielLeihe leihe;
        TSitzung s;
        for (int k = 0; k < 40; ++k) {
            s.Neu();
            (void)s.WaehleFeld({4, 2});
            (void)s.WaehleFeld({4, 4});
            std::vector<std::uint8_t> j;
            JournalKodieren(s.Zustand(), j);
            journale.push_back(std::move(j));
        }
    }
    const std::string ordner = muster + "/zustand";
    const auto anlegen = [&] {
        std::error_code ec;
        fs::remove_all(ordner, ec);
        fs::create_directories(ordner);
        for (unsigned n = 1; n <= 10040; ++n) {
            const std::string pfad = ordner + "/journal-" + std::to_string(n);
            if (n % 251 == 0) {
                const auto& j = journale[n / 251 - 1];
                std::ofstream(pfad, std::ios::binary)
                    .write(reinterpret_cast<const char*>(j.data()),
                           static_cast<std::streamsize>(j.size()));
                std::ofstream(pfad + ".sperre");
            } else {
                std::ofstream(pfad) << 'x';
            }
        }
    };
    std::size_t zeilen = 0;
    for (auto _ : state) {
        state.PauseTiming();
        anlegen();
        TSitzung sitzung;
        state.ResumeTiming();
        TJournalBeginn beginn = BeginneJournal(
            sitzung, ordner, [](const std::string&) { return false; }, {},
            [&zeilen](const std::vector<TPartieZeileText>& z) -> std::optional<std::size_t> {
                zeilen = z.size();
                return std::nullopt;
            });
        state.PauseTiming();
        beginn.Journal.reset();
        beginn.Verworfene.reset();
        state.ResumeTiming();
    }
    state.counters["Angeboten"] = static_cast<double>(zeilen);
    std::error_code ec;
    fs::remove_all(muster, ec);
}
BENCHMARK(StartMitVierzigUngesicherten)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
