#include "Regeln.h"

#include "BrettAnzeige.h"
#include "Gangart.h"
#include "Spielstand.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

using namespace gangart;

[[nodiscard]] constexpr int Vorzeichen(int x) {
    return (x > 0) - (x < 0);
}

// Direction number for each pair of signs [sign dF + 1][sign dR + 1]; -1 for none.
constexpr auto RichtungsNummer = [] {
    std::array<std::array<int, 3>, 3> t{{{-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}}};
    for (int i = 0; i < 8; ++i) {
        t[Richtungen[i].dF + 1][Richtungen[i].dR + 1] = i;
    }
    return t;
}();

[[nodiscard]] constexpr bool Kann(const TGangart& g, int Richtung) {
    return Richtung >= g.Erste && Richtung < g.Erste + g.Anzahl;
}

// The empty square left behind by a trial move. It is the value LeerFeld holds
// from start-up on; taking the constant keeps the checkmate test a function of
// its arguments alone.
constexpr TFeld LeeresFeld{Leer, Keine};

[[nodiscard]] constexpr std::uint8_t GegnerDesBauern(std::uint8_t Farbe) {
    return Farbe == Weiss ? Schwarz : Weiss;
}

[[nodiscard]] bool BauerDarf(const TBrett& b, TKoord Von, TKoord Nach) {
    const std::uint8_t farbe = b[Von].Farbe;
    const int vor = Vorwaerts(farbe);
    const int dF = Nach.Spalte - Von.Spalte;
    const int dR = Nach.Reihe - Von.Reihe;
    if (b[Nach].Farbe == GegnerDesBauern(farbe)) {
        return dR == vor && std::abs(dF) == 1;
    }
    if (dF != 0) {
        return false;
    }
    if (dR == vor) {
        return true;
    }
    return dR == 2 * vor && Von.Reihe == Grundreihe(farbe) && Frei(b(Von.Spalte, Von.Reihe + vor));
}

// The movement rules without castling. Own colour on Nach is refused by the caller.
[[nodiscard]] bool RegelErlaubt(const TBrett& b, TKoord Von, TKoord Nach) {
    const std::uint8_t figur = b[Von].Figur;
    if (figur == Bauer) {
        return BauerDarf(b, Von, Nach);
    }
    if (figur > Bauer) {
        return false;
    }
    const TGangart& g = Gangarten[figur];
    const int dF = Nach.Spalte - Von.Spalte;
    const int dR = Nach.Reihe - Von.Reihe;
    if (g.Springt) {
        for (const TSchritt& s : Springerschritte) {
            if (s.dF == dF && s.dR == dR) {
                return true;
            }
        }
        return false;
    }
    if (dF != 0 && dR != 0 && std::abs(dF) != std::abs(dR)) {
        return false;
    }
    const int richtung = RichtungsNummer[Vorzeichen(dF) + 1][Vorzeichen(dR) + 1];
    if (richtung < 0 || !Kann(g, richtung)) {
        return false;
    }
    const int weite = std::max(std::abs(dF), std::abs(dR));
    if (!g.Weit) {
        return weite == 1;
    }
    const TSchritt s = Richtungen[richtung];
    for (int i = 1; i < weite; ++i) {
        if (!Frei(b(Von.Spalte + i * s.dF, Von.Reihe + i * s.dR))) {
            return false;
        }
    }
    return true;
}

[[nodiscard]] constexpr bool IstSeite(std::uint8_t Farbe) {
    return Farbe == Weiss || Farbe == Schwarz;
}

// The king's two-file move. Every condition is checked before anything is
// touched; then the rook is drawn, its corner filled and the rook moved on the
// live board. The king's half is the caller's.
bool Rochiere(TKoord Von, TKoord Nach, const TBrett& b) {
    const std::uint8_t zugfarbe = Spiel.Zugfarbe;
    const std::uint8_t koenigsfarbe = b[Von].Farbe;
    // Only the two sides index the side tables; a game file may bring other bytes.
    if (!IstSeite(zugfarbe) || !IstSeite(koenigsfarbe)) {
        return false;
    }
    if (!Spiel.Rochade[zugfarbe]) {
        return false;
    }
    if (!IstRochade(b, Von, Nach) || Spiel.ImSchach[zugfarbe]) {
        return false;
    }
    const int r = Von.Reihe;
    const bool kurz = Nach.Spalte > Von.Spalte;
    // Between king and rook the kind byte decides, not the colour byte.
    const int von = kurz ? 5 : 1;
    const int bis = kurz ? 6 : 3;
    for (int f = von; f <= bis; ++f) {
        if (b(f, r).Figur != Leer) {
            return false;
        }
    }
    const auto ecke = static_cast<std::uint8_t>(kurz ? 7 : 0);
    const auto neu = static_cast<std::uint8_t>(kurz ? 5 : 3);
    const auto reihe = static_cast<std::uint8_t>(r);
    if (BrettAnzeige != nullptr) {
        BrettAnzeige->ZeichneFigur(Spiel.Bildversatz[koenigsfarbe] + Turm, TKoord{neu, reihe});
        BrettAnzeige->FuelleFeld(TKoord{ecke, reihe});
    }
    Spiel.Brett(neu, r) = Spiel.Brett(ecke, r);
    Spiel.Brett(ecke, r) = Spiel.LeerFeld;
    return true;
}

// The square of the king of `Seite` that counts: the last one in scan order.
[[nodiscard]] bool FindeKoenig(const TBrett& b, std::uint8_t Seite, int& f, int& r) {
    const TFeld koenig{Koenig, Seite};
    for (f = 7; f >= 0; --f) {
        for (r = 8; r >= 1; --r) {
            if (b(f, r) == koenig) {
                return true;
            }
        }
    }
    return false;
}

// Asks every piece of the attacking colour, exactly as the rules would be asked.
[[nodiscard]] bool BedrohtDurchAlle(const TBrett& b, std::uint8_t Seite) {
    int kf = 0;
    int kr = 0;
    if (!FindeKoenig(b, Seite, kf, kr)) {
        return false;
    }
    const TKoord koenig{static_cast<std::uint8_t>(kf), static_cast<std::uint8_t>(kr)};
    const std::uint8_t angreifer = Gegner(Seite);
    for (std::uint8_t f = 0; f < 8; ++f) {
        for (std::uint8_t r = 1; r <= 8; ++r) {
            if (b(f, r).Farbe == angreifer && RegelErlaubt(b, TKoord{f, r}, koenig)) {
                return true;
            }
        }
    }
    return false;
}

// For White and Black the same answer is found from the king outwards: along
// each line to the first square that is not free, a knight's move away, and
// the two squares a pawn would take from.
[[nodiscard]] bool Bedroht(const TBrett& b, std::uint8_t Seite) {
    if (!IstSeite(Seite)) {
        return BedrohtDurchAlle(b, Seite);
    }
    int kf = 0;
    int kr = 0;
    if (!FindeKoenig(b, Seite, kf, kr)) {
        return false;
    }
    const std::uint8_t angreifer = Gegner(Seite);
    for (int i = 0; i < 8; ++i) {
        const TSchritt s = Richtungen[i];
        int f = kf + s.dF;
        int r = kr + s.dR;
        for (int weite = 1; AufDemBrett(f, r); ++weite, f += s.dF, r += s.dR) {
            const TFeld feld = b(f, r);
            if (Frei(feld)) {
                continue;
            }
            if (feld.Farbe == angreifer && feld.Figur < Bauer) {
                const TGangart& g = Gangarten[feld.Figur];
                if (!g.Springt && Kann(g, i) && (g.Weit || weite == 1)) {
                    return true;
                }
            }
            break;
        }
    }
    for (const TSchritt& s : Springerschritte) {
        const int f = kf + s.dF;
        const int r = kr + s.dR;
        if (AufDemBrett(f, r) && b(f, r) == TFeld{Springer, angreifer}) {
            return true;
        }
    }
    const int r = kr - Vorwaerts(angreifer);
    for (const int f : {kf - 1, kf + 1}) {
        if (AufDemBrett(f, r) && b(f, r) == TFeld{Bauer, angreifer}) {
            return true;
        }
    }
    return false;
}

// Calls `Ziel(f, r)` for every square the piece on (f, r) may move to under the
// rules with nurPruefen true, until `Ziel` answers true.
template <class TZiel> bool JedesZiel(const TBrett& b, int f, int r, TZiel&& Ziel) {
    const TFeld von = b(f, r);
    const std::uint8_t seite = von.Farbe;
    if (von.Figur == Bauer) {
        const int vor = Vorwaerts(seite);
        const std::uint8_t gegner = GegnerDesBauern(seite);
        const int nr = r + vor;
        if (!AufDemBrett(f, nr)) {
            return false;
        }
        for (const int nf : {f - 1, f + 1}) {
            if (AufDemBrett(nf, nr) && b(nf, nr).Farbe == gegner && Ziel(nf, nr)) {
                return true;
            }
        }
        const std::uint8_t geradeaus = b(f, nr).Farbe;
        if (geradeaus != seite && geradeaus != gegner && Ziel(f, nr)) {
            return true;
        }
        if (r == Grundreihe(seite) && Frei(b(f, nr))) {
            const std::uint8_t zwei = b(f, nr + vor).Farbe;
            return zwei != seite && zwei != gegner && Ziel(f, nr + vor);
        }
        return false;
    }
    if (von.Figur > Bauer) {
        return false;
    }
    const TGangart& g = Gangarten[von.Figur];
    for (int i = g.Erste; i < g.Erste + g.Anzahl; ++i) {
        const TSchritt s = g.Springt ? Springerschritte[i] : Richtungen[i];
        int nf = f + s.dF;
        int nr = r + s.dR;
        while (AufDemBrett(nf, nr)) {
            const TFeld nach = b(nf, nr);
            if (nach.Farbe != seite && Ziel(nf, nr)) {
                return true;
            }
            if (!g.Weit || !Frei(nach)) {
                break;
            }
            nf += s.dF;
            nr += s.dR;
        }
    }
    return false;
}

} // namespace

bool ZugGueltig(TKoord Von, TKoord Nach, TBrett Stellung, bool nurPruefen) {
    const TFeld von = Stellung[Von];
    if (von.Farbe == Stellung[Nach].Farbe) {
        return false;
    }
    if (RegelErlaubt(Stellung, Von, Nach)) {
        return true;
    }
    return !nurPruefen && von.Figur == Koenig && Rochiere(Von, Nach, Stellung);
}

bool KoenigBedroht(std::uint8_t Seite, TBrett Stellung) {
    return Bedroht(Stellung, Seite);
}

bool IstMatt(std::uint8_t Seite, TBrett Stellung) {
    TBrett& probe = Stellung;
    for (int f = 0; f < 8; ++f) {
        for (int r = 1; r <= 8; ++r) {
            const TFeld von = probe(f, r);
            if (von.Farbe != Seite) {
                continue;
            }
            // One move that leaves the king unattacked settles it; the trials
            // change nothing outside, so stopping early gives the same answer.
            const bool entkommt = JedesZiel(probe, f, r, [&](int nf, int nr) {
                const TFeld geschlagen = probe(nf, nr);
                probe(nf, nr) = von;
                probe(f, r) = LeeresFeld;
                const bool frei = !Bedroht(probe, Seite);
                probe(f, r) = von;
                probe(nf, nr) = geschlagen;
                return frei;
            });
            if (entkommt) {
                return false;
            }
        }
    }
    return true;
}
