// Opening "Verworfene Partien" with the 50 games the list keeps, each of 279
// moves with its whole take-back history (about 160 KB): from reading the
// folder to the list drawn. The promise is below 100 ms.
//
// The games go to $KLADDE_BENCH_ORDNER, else to the temporary folder.
#include "Partienwahl.h"
#include "Verworfen.h"

#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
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
    for (auto _ : state) {
        TVerworfene ablage(muster);
        const TVerworfenListe liste = ablage.Liste();
        std::vector<TPartieZeile> partien;
        partien.reserve(liste.Eintraege.size());
        for (const TVerworfenEintrag& e : liste.Eintraege) {
            partien.push_back(
                {QString::fromStdString(e.Kopf.Weiss), QString::fromStdString(e.Kopf.Schwarz),
                 static_cast<int>(e.Kopf.Zugnummer), QString::fromStdString(e.Kopf.Ergebnis),
                 QDateTime::fromSecsSinceEpoch(e.Zeit)});
        }
        const auto fenster = TPartienwahl::Verworfene(partien, nullptr);
        fenster->show();
        fenster->repaint();
        zeilen = static_cast<std::size_t>(fenster->Liste()->topLevelItemCount());
    }
    state.counters["Zeilen"] = static_cast<double>(zeilen);
    std::error_code ec;
    fs::remove_all(muster, ec);
}
BENCHMARK(VerworfenePartienOeffnen)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
