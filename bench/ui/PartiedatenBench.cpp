// Opening the dialog "Partiedaten" over the window, as Ctrl+I does: built,
// shown modal, painted once, closed. The goal is well under 50 ms.
#include "KladdenblattGrafikUnit.h"
#include "Partiedaten.h"
#include "hilfe/Daten.h"

#include <QApplication>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

void OpenGameDataDialog(benchmark::State& state) {
    TKladdenblattForm form;
    form.show();
    const TPartiedaten tags = BeispielDaten();
    bool gemalt = false;
    for (auto _ : state) {
        QTimer::singleShot(0, [&gemalt] {
            QWidget* d = QApplication::activeModalWidget();
            gemalt = d != nullptr;
            if (d != nullptr) {
                d->repaint();
                d->close();
            }
        });
        benchmark::DoNotOptimize(ZeigePartiedaten(&form, tags));
    }
    if (!gemalt) {
        state.SkipWithError("the dialog was not shown");
    }
}
BENCHMARK(OpenGameDataDialog)->Unit(benchmark::kMillisecond);

} // namespace
