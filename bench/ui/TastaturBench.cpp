// A typed move in the real window, on the offscreen platform: the keys of
// "Sa3" and Enter, through the parser and the two square choices to the
// board drawn.
#include "KladdenblattGrafikUnit.h"

#include "BrettText.h"
#include "Spielstand.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <benchmark/benchmark.h>

namespace {

// Every piece of a quiet middle game on the board, so that reading the move
// has the most candidates to look at; the knights go round and back.
const char* const Mittelspiel = "Kg1 Qd1 Ra1 Rf1 Bc1 Bc4 Nb1 Nf3 Pa2 Pb2 Pc3 Pd3 Pe4 Pf2 Pg2 Ph2 "
                                "kg8 qd8 ra8 rf8 bc8 bc5 nc6 nf6 pa7 pb7 pc7 pd6 pe5 pf7 pg7 ph7";

void Tippe(TKladdenblattForm& Form, const QString& Text) {
    for (const QChar c : Text) {
        QKeyEvent taste(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(&Form, &taste);
    }
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(&Form, &enter);
}

void TypedMove(benchmark::State& state) {
    TKladdenblattForm form;
    form.NeustartSpeedButtonClick();
    Spiel.Brett = *BrettAus(Mittelspiel);
    Spiel.Rochade = {0, 0, 0};
    form.AusgabeSpeedButtonClick();
    const QString runde[] = {QStringLiteral("Sa3"), QStringLiteral("Sb8"), QStringLiteral("Sb1"),
                             QStringLiteral("Sc6")};
    int i = 0;
    for (auto _ : state) {
        Tippe(form, runde[i++ % 4]);
        benchmark::DoNotOptimize(form.BrettDrawGrid->Bild().constBits());
    }
    if (Spiel.Zugnummer != 1 + i / 2) {
        state.SkipWithError("a typed move was not played");
    }
}
BENCHMARK(TypedMove)->Unit(benchmark::kMicrosecond);

} // namespace
