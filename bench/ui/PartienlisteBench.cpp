// Opening a PGN database of a million games in the window, up to its list of
// games drawn on the screen: the time that takes and the peak memory of the
// whole process. Each run is a fresh process, this program started again, so
// that the peak is that of a window opening the file and nothing else.
#include "Partienliste.h"

#include "Datenbank.h"
#include "KladdenblattGrafikUnit.h"
#include "PgnDatei.h"
#include "SitzungIntern.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

namespace {

using Uhr = std::chrono::steady_clock;

// The real dialogs, except that the list of games is closed as soon as it has
// been drawn.
class TBisZurListe : public TQtDialoge {
public:
    explicit TBisZurListe(QWidget* Eltern) : TQtDialoge(Eltern) {}
    std::optional<int> WaehlePartie(const TPartienListe& Partien) override {
        QTimer::singleShot(0, [this] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                d->repaint();
                Gezeigt = Uhr::now();
                d->reject();
            }
        });
        return TQtDialoge::WaehlePartie(Partien);
    }
    std::optional<Uhr::time_point> Gezeigt;
};

// The database, written once for all runs and removed at the end.
struct TDatei {
    TDatei()
        : Pfad(std::filesystem::temp_directory_path() /
               ("kladde-million-" + std::to_string(::getpid()) + ".pgn")) {
        std::ofstream(Pfad, std::ios::binary) << Datenbank(1000000);
    }
    ~TDatei() { std::filesystem::remove(Pfad); }
    TDatei(const TDatei&) = delete;
    TDatei& operator=(const TDatei&) = delete;
    std::filesystem::path Pfad;
};

const TDatei& Million() {
    static const TDatei datei;
    return datei;
}

void PgnMillionToPickList(benchmark::State& state) {
    const TDatei& datei = Million();
    const std::string befehl = std::filesystem::read_symlink("/proc/self/exe").string();
    double spitzeKiB = 0;
    for (auto _ : state) {
        FILE* p =
            ::popen(("'" + befehl + "' --partienliste '" + datei.Pfad.string() + "'").c_str(), "r");
        double sekunden = 0;
        long kib = 0;
        const bool gelesen = p != nullptr && std::fscanf(p, "%lf %ld", &sekunden, &kib) == 2;
        if (p != nullptr) {
            ::pclose(p);
        }
        if (!gelesen) {
            state.SkipWithError("the list of games was not shown");
            return;
        }
        state.SetIterationTime(sekunden);
        spitzeKiB = std::max(spitzeKiB, static_cast<double>(kib));
    }
    state.counters["Spitze_MB"] = spitzeKiB * 1024 / 1e6;
    state.counters["Datei_MB"] = static_cast<double>(std::filesystem::file_size(datei.Pfad)) / 1e6;
}
BENCHMARK(PgnMillionToPickList)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// One key typed in the list's search field: every game's players and event
// looked at once, in ASCII and with an umlaut.
void PgnMillionSearch(benchmark::State& state) {
    std::string text;
    if (PgnTextLesen(Million().Pfad.string(), text).Art != TDateiFehlerArt::Keiner) {
        state.SkipWithError("the database cannot be read");
        return;
    }
    const TPgnDatenbank datenbank(std::move(text));
    const TPgnAuswahl auswahl(datenbank);
    const TPgnDatei pgn(auswahl);
    const QString suche = state.range(0) == 0 ? QStringLiteral("w12") : QStringLiteral("ö");
    std::size_t treffer = 0;
    for (auto _ : state) {
        treffer = pgn.Suche(suche).size();
    }
    state.counters["Treffer"] = static_cast<double>(treffer);
}
BENCHMARK(PgnMillionSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int PartienlisteMessen(const char* Datei) {
    TKladdenblattForm form;
    form.show();
    auto dialoge = std::make_unique<TBisZurListe>(&form);
    TBisZurListe& bis = *dialoge;
    form.SetzeDialoge(std::move(dialoge));
    const Uhr::time_point anfang = Uhr::now();
    form.LadeSpiel(QFile::encodeName(QString::fromLocal8Bit(Datei)).toStdString());
    if (!bis.Gezeigt) {
        return 1;
    }
    rusage r{};
    ::getrusage(RUSAGE_SELF, &r);
    std::printf("%f %ld\n", std::chrono::duration<double>(*bis.Gezeigt - anfang).count(),
                r.ru_maxrss);
    return 0;
}
