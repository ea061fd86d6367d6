// The list window with a record as long as a game file holds: a move added
// at move 279, a jump from there to the first move, the game to the clipboard,
// and what the window costs in memory.
#include "KladdenblattGrafikUnit.h"

#include "Partieverlauf.h"
#include "Spielstand.h"
#include "Zugliste.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <fstream>

namespace {

// The knights go out and home again: every half-move a piece move, so that
// the game runs to the record's end without a capture or a mate.
constexpr TZug Runde[4] = {{6, 1, 5, 3}, {6, 8, 5, 6}, {5, 3, 6, 1}, {5, 6, 6, 8}};

// A new game with `Halbzuege` half-moves played in the session.
bool Spiele(TKladdenblattForm& Form, std::size_t Halbzuege) {
    Form.NeustartSpeedButtonClick();
    for (std::size_t i = 0; i < Halbzuege; ++i) {
        const TZug z = Runde[i % 4];
        Form.Sitzung.WaehleFeld(z.Von());
        if (Form.Sitzung.WaehleFeld(z.Nach()).Folge != TFeldFolge::Gezogen) {
            return false;
        }
    }
    return true;
}

// White's 279th move, taken back between the timed moves; with and without
// the list open, whose share is the difference.
void MoveAtMove279(benchmark::State& state) {
    TKladdenblattForm form;
    form.show();
    if (!Spiele(form, 556)) {
        state.SkipWithError("a move was refused");
        return;
    }
    if (state.range(0) != 0) {
        form.VerlaufZeigen();
    }
    const TZug z = Runde[556 % 4];
    for (auto _ : state) {
        form.Sitzung.WaehleFeld(z.Von());
        form.Sitzung.WaehleFeld(z.Nach());
        state.PauseTiming();
        if (Spiel.Zugnummer != 279 || Spiel.Zugfarbe != Schwarz) {
            state.SkipWithError("the move was not played");
        }
        (void)form.Sitzung.Zuruecknehmen();
        state.ResumeTiming();
    }
    if (form.Partieverlauf != nullptr && form.Partieverlauf->Modell->Halbzuege() != 557) {
        state.SkipWithError("the list does not show the move");
    }
}
BENCHMARK(MoveAtMove279)->ArgName("liste")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// From the record's last move to White's first, as a click in the list does,
// with the board and the list drawn again; the way back is not timed.
void JumpFrom279To1(benchmark::State& state) {
    TKladdenblattForm form;
    form.show();
    if (!Spiele(form, 558)) {
        state.SkipWithError("a move was refused");
        return;
    }
    form.VerlaufZeigen();
    TPartieverlauf& liste = *form.Partieverlauf;
    for (auto _ : state) {
        (void)form.Sitzung.GeheZu(1);
        form.repaint();
        liste.repaint();
        state.PauseTiming();
        if (liste.Modell->Stehend() != 1) {
            state.SkipWithError("the jump did not happen");
        }
        (void)form.Sitzung.GeheZu(558);
        form.repaint();
        liste.repaint();
        state.ResumeTiming();
    }
}
BENCHMARK(JumpFrom279To1)->Unit(benchmark::kMicrosecond);

void CopyGameOf279Moves(benchmark::State& state) {
    TKladdenblattForm form;
    if (!Spiele(form, 558)) {
        state.SkipWithError("a move was refused");
        return;
    }
    for (auto _ : state) {
        form.PgnKopieren();
    }
}
BENCHMARK(CopyGameOf279Moves)->Unit(benchmark::kMicrosecond);

std::int64_t BelegtKiB() {
    std::ifstream statm("/proc/self/statm");
    std::int64_t gesamt = 0;
    std::int64_t belegt = 0;
    statm >> gesamt >> belegt;
    return belegt * 4;
}

// What opening the list with a full record adds to the resident memory.
void ListWindowMemory(benchmark::State& state) {
    TKladdenblattForm form;
    form.show();
    if (!Spiele(form, 558)) {
        state.SkipWithError("a move was refused");
        return;
    }
    QCoreApplication::processEvents();
    const std::int64_t vorher = BelegtKiB();
    for (auto _ : state) {
        form.VerlaufZeigen();
        QCoreApplication::processEvents();
    }
    state.counters["KiB"] = static_cast<double>(BelegtKiB() - vorher);
}
BENCHMARK(ListWindowMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
