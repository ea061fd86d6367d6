// Speed of what the move list and the keyboard ask after every move at the
// end of a full record: the typed move understood, the German text of the
// move just played, and the whole list and the FEN of a loaded game.

#include "Eingabe.h"
#include "Fen.h"
#include "Notation.h"
#include "Regeln.h"
#include "SpielstandUebertragen.h"
#include "Zufallspartie.h"

#include <benchmark/benchmark.h>

namespace {

// A full record: 279 moves by each side.
TSpielstandDatei VolleAufzeichnung() {
    for (std::uint32_t saat = 1;; ++saat) {
        const TSpielstandDatei s = Zufallspartie(saat, MaxZuege);
        if (s.Zugnummer == MaxZuege + 1) {
            return s;
        }
    }
}

const TSpielstandDatei Voll = VolleAufzeichnung();

// The live game just before the record's last move, and that move.
struct TVorLetztem {
    TSpielstand Spielstand{};
    TZug Zug{};
};

TVorLetztem VorLetztem() {
    TVorLetztem v;
    TPartieStand st = Anfangsstand();
    for (int halbzug = 0; halbzug + 1 < 2 * MaxZuege; ++halbzug) {
        Ziehe(st, Voll.Protokoll(halbzug / 2 + 1, halbzug % 2));
    }
    v.Zug = Voll.Protokoll(MaxZuege, Schwarz);
    InsSpiel(DateiNach(st, Voll.Protokoll, 2 * MaxZuege - 1), v.Spielstand);
    v.Spielstand.ImSchach[st.Zugfarbe] = KoenigBedroht(st.Zugfarbe, st.Brett);
    return v;
}

const TVorLetztem Letzter = VorLetztem();

void GetippterZugBeiZug279(benchmark::State& state) {
    const std::string text = DeutscherSanText(Letzter.Spielstand.Brett, Schwarz, Letzter.Zug);
    const TEingabe probe = ZugEingabe(Letzter.Spielstand, text);
    if (probe.Folge != TEingabeFolge::Zug || probe.Zug != Letzter.Zug) {
        state.SkipWithError("the typed move is not the recorded one");
        return;
    }
    state.SetLabel(text);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ZugEingabe(Letzter.Spielstand, text));
    }
}
BENCHMARK(GetippterZugBeiZug279)->Unit(benchmark::kMicrosecond);

// A move no piece can make: every square is looked at and a reason written.
void UngueltigeEingabeBeiZug279(benchmark::State& state) {
    std::string text;
    for (char f = 'a'; f <= 'h' && text.empty(); ++f) {
        for (char r = '1'; r <= '8' && text.empty(); ++r) {
            const std::string probe{'T', f, r};
            if (ZugEingabe(Letzter.Spielstand, probe).Grund.ends_with(" ziehen.")) {
                text = probe;
            }
        }
    }
    if (text.empty()) {
        state.SkipWithError("every rook move is possible here");
        return;
    }
    state.SetLabel(ZugEingabe(Letzter.Spielstand, text).Grund);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ZugEingabe(Letzter.Spielstand, text));
    }
}
BENCHMARK(UngueltigeEingabeBeiZug279)->Unit(benchmark::kMicrosecond);

void NeueZeileBeiZug279(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(DeutscherSanText(Letzter.Spielstand.Brett, Schwarz, Letzter.Zug));
    }
}
BENCHMARK(NeueZeileBeiZug279)->Unit(benchmark::kMicrosecond);

void GanzeZugliste279(benchmark::State& state) {
    if (DeutscheZugliste(Voll.Protokoll, 2 * MaxZuege).Nachgespielt != 2 * MaxZuege) {
        state.SkipWithError("the record does not replay");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(DeutscheZugliste(Voll.Protokoll, 2 * MaxZuege));
    }
}
BENCHMARK(GanzeZugliste279)->Unit(benchmark::kMillisecond);

void Fen279(benchmark::State& state) {
    TSpielstand s{};
    s.Brett = Voll.Brett;
    s.Zugnummer = Voll.Zugnummer;
    s.Zugfarbe = Voll.Zugfarbe;
    s.Rochade = Voll.Rochade;
    s.Protokoll = Voll.Protokoll;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FenText(s));
    }
}
BENCHMARK(Fen279)->Unit(benchmark::kMillisecond);

} // namespace
