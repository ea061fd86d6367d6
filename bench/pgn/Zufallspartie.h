#pragma once
// Games for the PGN benchmarks: random but legal under both the program's and
// the standard rules, the same on every run (the engine's raw numbers are used,
// not a distribution, whose results the standard leaves open).

#include "Partie.h"
#include "SpielstandDatei.h"
#include "hilfe/Partien.h"

#include <random>
#include <vector>

// Up to `Zuege` full moves; fewer when a side has no move left. The side to
// move and the move number are those after the last move, as the window saves.
inline TSpielstandDatei Zufallspartie(std::uint32_t Saat, int Zuege) {
    std::mt19937 zufall(Saat);
    TProtokoll p{};
    TPartieStand st = Anfangsstand();
    int halbzug = 0;
    for (; halbzug < 2 * Zuege; ++halbzug) {
        std::vector<TZug> moeglich;
        for (std::uint8_t vf = 0; vf < 8; ++vf) {
            for (std::uint8_t vr = 1; vr <= 8; ++vr) {
                if (st.Brett(vf, vr).Farbe != st.Zugfarbe) {
                    continue;
                }
                for (std::uint8_t nf = 0; nf < 8; ++nf) {
                    for (std::uint8_t nr = 1; nr <= 8; ++nr) {
                        const TZug z{vf, vr, nf, nr};
                        if (st.Brett(nf, nr).Farbe != st.Zugfarbe &&
                            Beurteile(st, z) == TUrteil::Erlaubt) {
                            moeglich.push_back(z);
                        }
                    }
                }
            }
        }
        if (moeglich.empty()) {
            break;
        }
        const TZug z = moeglich[zufall() % moeglich.size()];
        p(halbzug / 2 + 1, halbzug % 2) = z;
        Ziehe(st, z);
    }
    return DateiNach(st, p, halbzug);
}
