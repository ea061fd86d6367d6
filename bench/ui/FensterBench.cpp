// Drawing and move entry in the real window, on the offscreen platform.
#include "KladdenblattGrafikUnit.h"
#include "Partienliste.h"

#include "BrettText.h"
#include "Spielstand.h"
#include "VolleRegeln.h"

#include <QApplication>
#include <QTranslator>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

void Redraw(benchmark::State& state) {
    TKladdenblattForm form;
    Grundstellung();
    for (auto _ : state) {
        form.AusgabeSpeedButtonClick();
        benchmark::DoNotOptimize(form.BrettDrawGrid->Bild().constBits());
    }
}
BENCHMARK(Redraw)->Unit(benchmark::kMicrosecond);

// After 1.e4 e5 2.Nf3 Nc6 3.Bc4 Bc5 4.c3 Nf6 5.d3 d6 6.O-O O-O: every
// piece still on the board, so each move's own-king and check tests have the
// most to look at. The knights go round b1-a3 and c6-b8 and back.
const char* const Mittelspiel = "Kg1 Qd1 Ra1 Rf1 Bc1 Bc4 Nb1 Nf3 Pa2 Pb2 Pc3 Pd3 Pe4 Pf2 Pg2 Ph2 "
                                "kg8 qd8 ra8 rf8 bc8 bc5 nc6 nf6 pa7 pb7 pc7 pd6 pe5 pf7 pg7 ph7";

void AcceptedMove(benchmark::State& state) {
    TKladdenblattForm form;
    form.NeustartSpeedButtonClick();
    Spiel.Brett = *BrettAus(Mittelspiel);
    Spiel.Rochade = {0, 0, 0};
    Spiel.Zugnummer = static_cast<std::int32_t>(state.range(0));
    form.AusgabeSpeedButtonClick();

    auto mitte = [&](const char* feld) {
        const int f = feld[0] - 'a';
        const int r = feld[1] - '0';
        return form.BrettDrawGrid->CellRect(f, 8 - r).center();
    };
    const char* const runde[4][2] = {{"b1", "a3"}, {"c6", "b8"}, {"a3", "b1"}, {"b8", "c6"}};
    int i = 0;
    for (auto _ : state) {
        const auto& zug = runde[i++ % 4];
        form.BrettDrawGridMouseDown(Qt::LeftButton, Qt::NoModifier, mitte(zug[0]));
        form.BrettDrawGridMouseDown(Qt::LeftButton, Qt::NoModifier, mitte(zug[1]));
    }
    if (Spiel.Zugnummer != state.range(0) + i / 2) {
        state.SkipWithError("a move was not accepted");
    }
}
BENCHMARK(AcceptedMove)->Arg(1)->Arg(500)->Unit(benchmark::kMicrosecond);

// A game under the full rules that never ends by itself: stretches of up to
// 140 half-moves without a capture or pawn move, each position new, then a
// pawn's step; so the repetition search looks back a long way at every move.
bool NeueStellungen(const TVollStellung& St, std::size_t Anzahl, std::vector<TVollZug>& Zuege,
                    std::vector<TStellungsSchluessel>& Gesehen) {
    if (Anzahl == 0) {
        return true;
    }
    for (const TVollZug& z : LegaleZuege(St)) {
        if (St.Brett[z.Zug.Von()].Figur == Bauer || St.Brett[z.Zug.Nach()].Farbe != Keine) {
            continue;
        }
        TVollStellung danach = St;
        (void)Ziehe(danach, z);
        const TStellungsSchluessel k = Schluessel(danach);
        if (std::find(Gesehen.begin(), Gesehen.end(), k) != Gesehen.end()) {
            continue;
        }
        Gesehen.push_back(k);
        Zuege.push_back(z);
        if (NeueStellungen(danach, Anzahl - 1, Zuege, Gesehen)) {
            return true;
        }
        Zuege.pop_back();
    }
    return false;
}

std::vector<TVollZug> LangeVollePartie(std::size_t Halbzuege) {
    std::vector<TVollZug> zuege;
    TVollStellung st = VollGrundstellung();
    while (zuege.size() < Halbzuege) {
        std::vector<TVollZug> strecke;
        std::vector<TStellungsSchluessel> gesehen{Schluessel(st)};
        const std::size_t n = std::min<std::size_t>(140, Halbzuege - zuege.size());
        if (!NeueStellungen(st, n, strecke, gesehen)) {
            return {};
        }
        for (const TVollZug& z : strecke) {
            (void)Ziehe(st, z);
            zuege.push_back(z);
        }
        if (zuege.size() == Halbzuege) {
            break;
        }
        bool bauer = false;
        for (const TVollZug& z : LegaleZuege(st)) {
            if (st.Brett[z.Zug.Von()].Figur == Bauer && st.Brett[z.Zug.Nach()].Farbe == Keine &&
                z.Umwandlung == Leer) {
                (void)Ziehe(st, z);
                zuege.push_back(z);
                bauer = true;
                break;
            }
        }
        if (!bauer) {
            return {};
        }
    }
    return zuege;
}

// Black's move 279 by two clicks under the full rules, with the draw
// bookkeeping of the 557 half-moves before it; taken back untimed.
void AcceptedMoveFullRules(benchmark::State& state) {
    TKladdenblattForm form;
    form.Sitzung.SetzeRegeln(TRegelwerk::Voll);
    form.NeustartSpeedButtonClick();
    const std::vector<TVollZug> zuege = LangeVollePartie(2 * MaxZuege);
    if (zuege.size() != 2 * MaxZuege) {
        state.SkipWithError("no such game found");
        return;
    }
    for (std::size_t i = 0; i + 1 < zuege.size(); ++i) {
        form.Sitzung.WaehleFeld(zuege[i].Zug.Von());
        if (form.Sitzung.WaehleFeld(zuege[i].Zug.Nach()).Folge != TFeldFolge::Gezogen) {
            state.SkipWithError("a move was refused");
            return;
        }
    }
    if (Spiel.Zugnummer != MaxZuege || Spiel.Zugfarbe != Schwarz) {
        state.SkipWithError("not at Black's move 279");
        return;
    }
    form.AusgabeSpeedButtonClick();
    auto mitte = [&](TKoord k) {
        return form.BrettDrawGrid->CellRect(k.Spalte, 8 - k.Reihe).center();
    };
    const TZug letzter = zuege.back().Zug;
    for (auto _ : state) {
        form.BrettDrawGridMouseDown(Qt::LeftButton, Qt::NoModifier, mitte(letzter.Von()));
        form.BrettDrawGridMouseDown(Qt::LeftButton, Qt::NoModifier, mitte(letzter.Nach()));
        state.PauseTiming();
        if (form.Sitzung.Stehende() != 2 * MaxZuege) {
            state.SkipWithError("the move was not accepted");
            break;
        }
        form.ZugZuruecknehmen();
        state.ResumeTiming();
    }
}
BENCHMARK(AcceptedMoveFullRules)->Unit(benchmark::kMicrosecond);

// One take-back and one bring-back of the last half-move, each with its full
// redraw and labels, at the record's last move.
void TakeBackAndBringBack(benchmark::State& state) {
    TKladdenblattForm form;
    form.NeustartSpeedButtonClick();
    Spiel.Brett = *BrettAus(Mittelspiel);
    Spiel.Rochade = {0, 0, 0};
    Spiel.Zugnummer = MaxZuege;
    form.AusgabeSpeedButtonClick();
    auto klick = [&](const char* feld) {
        const int f = feld[0] - 'a';
        const int r = feld[1] - '0';
        form.BrettDrawGridMouseDown(Qt::LeftButton, Qt::NoModifier,
                                    form.BrettDrawGrid->CellRect(f, 8 - r).center());
    };
    for (const char* feld : {"b1", "a3", "c6", "b8"}) {
        klick(feld);
    }
    if (form.Sitzung.Stehende() != 2) {
        state.SkipWithError("the moves were not accepted");
    }
    for (auto _ : state) {
        form.ZugZuruecknehmen();
        form.ZugWiederholen();
        benchmark::DoNotOptimize(form.BrettDrawGrid->Bild().constBits());
    }
    if (Spiel.Zugnummer != MaxZuege + 1 || Spiel.Protokoll(MaxZuege, Schwarz).IstLeer()) {
        state.SkipWithError("the game did not come back");
    }
}
BENCHMARK(TakeBackAndBringBack)->Unit(benchmark::kMicrosecond);

// What start-up spends on Qt's German: reading the compiled-in translation
// and installing it (the install also tells every widget of the change).
void GermanTranslation(benchmark::State& state) {
    TKladdenblattForm form;
    for (auto _ : state) {
        QTranslator qt;
        if (!qt.load(QStringLiteral(":/uebersetzung/qtbase_de.qm")) ||
            !QCoreApplication::installTranslator(&qt)) {
            state.SkipWithError("the translation is not in the program");
            break;
        }
        QCoreApplication::removeTranslator(&qt);
    }
}
BENCHMARK(GermanTranslation)->Unit(benchmark::kMicrosecond);

void NewWindow(benchmark::State& state) {
    for (auto _ : state) {
        TKladdenblattForm form;
        benchmark::DoNotOptimize(form.BrettDrawGrid);
    }
}
BENCHMARK(NewWindow)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    if (argc == 3 && std::string_view(argv[1]) == "--partienliste") {
        return PartienlisteMessen(argv[2]);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
