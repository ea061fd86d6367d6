// An accepted move with a screen reader listening and without. With one, the
// session's change is put into words and set as the description of the
// cursor's cell, and the text is read back and packed as the bridge to AT-SPI
// reads and sends it. On the offscreen platform Qt has no bridge, so the
// announcer is told that someone listens; run under Xvfb with
// QT_QPA_PLATFORM=xcb on an AT-SPI bus (QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1),
// Qt's own bridge does the sending as well.
#include "Ansage.h"
#include "KladdenblattGrafikUnit.h"

#include "BrettText.h"
#include "Spielstand.h"

#include <QAccessible>
#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

const char* const Mittelspiel = "Kg1 Qd1 Ra1 Rf1 Bc1 Bc4 Nb1 Nf3 Pa2 Pb2 Pc3 Pd3 Pe4 Pf2 Pg2 Ph2 "
                                "kg8 qd8 ra8 rf8 bc8 bc5 nc6 nf6 pa7 pb7 pc7 pd6 pe5 pf7 pg7 ph7";

// What the bridge reads of a description change: the focused cell's text, as UTF-8.
qsizetype LiesWieDieBruecke(const TKladdenblattForm& Form) {
    QAccessibleInterface* brett = QAccessible::queryAccessibleInterface(Form.BrettDrawGrid);
    QAccessibleInterface* zelle = brett->focusChild();
    return zelle == nullptr ? 0 : zelle->text(QAccessible::Description).toUtf8().size();
}

void AcceptedMoveScreenReader(benchmark::State& state) {
    const bool leser = state.range(0) != 0;
    TKladdenblattForm form;
    if (leser) {
        form.Ansage->Zuhoerer = [] { return true; };
    }
    form.NeustartSpeedButtonClick();
    Spiel.Brett = *BrettAus(Mittelspiel);
    Spiel.Rochade = {0, 0, 0};
    form.AusgabeSpeedButtonClick();
    form.show();
    form.activateWindow();
    QCoreApplication::processEvents();
    form.BrettDrawGrid->ZeigeCursor(); // announcements go to the cursor's cell
    const char* const runde[4][2] = {{"b1", "a3"}, {"c6", "b8"}, {"a3", "b1"}, {"b8", "c6"}};
    int i = 0;
    qsizetype gelesen = 0;
    for (auto _ : state) {
        for (const char* feld : runde[i++ % 4]) {
            form.FeldWaehlen({static_cast<std::uint8_t>(feld[0] - 'a'),
                              static_cast<std::uint8_t>(feld[1] - '0')});
        }
        if (leser) {
            gelesen += LiesWieDieBruecke(form);
        }
    }
    if (Spiel.Zugnummer != 1 + i / 2) {
        state.SkipWithError("a move was not accepted");
    }
    if (leser && gelesen == 0) {
        state.SkipWithError("nothing was said on the cursor's cell");
    }
}
BENCHMARK(AcceptedMoveScreenReader)
    ->ArgName("Leser")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

} // namespace
