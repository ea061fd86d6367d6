/*
 * Carries a game from half-move to half-move, judges moves by two sets of rules and writes them in
 * algebraic notation. Beurteile tries a move on a copy and changes nothing; Ziehe plays it without
 * asking, so the caller judges first. Ziehe also keeps the castling rights, the double-step file
 * and the side to move, which later judgements and mate tests read, so half-moves must be played
 * in order. The text functions take the position before the move and play it on a copy to find the
 * check or mate sign.
 */
#include "Partie.h"

#include "Regeln.h"
#include "Spielstand.h"

#include <cstdlib>

namespace {

constexpr TFeld LeeresFeld{Leer, Keine};

[[nodiscard]] constexpr int Heimreihe(std::uint8_t Seite) {
    return Seite == Weiss ? 1 : 8;
}

[[nodiscard]] char SpaltenBuchstabe(int Spalte) {
    return static_cast<char>('a' + Spalte);
}

// Appending char by char: GCC 12 warns falsely (-Wrestrict) about appending
// short temporary strings in optimised builds.
void FeldSan(std::string& s, TKoord k) {
    s.push_back(SpaltenBuchstabe(k.Spalte));
    s.push_back(static_cast<char>('0' + k.Reihe));
}

// The plain move on a copy, no castling or promotion: enough to see whether
// the mover's king is left attacked.
[[nodiscard]] bool LaesstKoenigFrei(TBrett b, TKoord Von, TKoord Nach, std::uint8_t Seite) {
    b[Nach] = b[Von];
    b[Von] = LeeresFeld;
    return !KoenigBedroht(Seite, b);
}

// Tries the captures open to the pawns on either side of the one that just moved two squares.
// IstMatt is given only a colour and a board, which do not show a double step, so the mate and
// stalemate tests ask here as well.
[[nodiscard]] bool EnPassantRettet(const TPartieStand& st) {
    const int f = st.DoppelschrittSpalte;
    if (f < 0) {
        return false;
    }
    const std::uint8_t seite = st.Zugfarbe;
    // The rank where the enemy pawn landed: after d7-d5 it is 5, and White's capture ends on 5 + 1
    // = 6.
    const int r = seite == Weiss ? 5 : 4;
    const int vor = seite == Weiss ? 1 : -1;
    if (st.Brett(f, r) != TFeld{Bauer, Gegner(seite)}) {
        return false;
    }
    for (const int nf : {f - 1, f + 1}) {
        if (nf < 0 || nf > 7 || st.Brett(nf, r) != TFeld{Bauer, seite}) {
            continue;
        }
        TBrett b = st.Brett;
        // Both pawns leave the rank, which can open a line to the king, so the attack test has to
        // wait until all three squares are set.
        b(f, r + vor) = b(nf, r);
        b(nf, r) = LeeresFeld;
        b(f, r) = LeeresFeld;
        if (!KoenigBedroht(seite, b)) {
            return true;
        }
    }
    return false;
}

// File, rank or both of the from-square, as far as another piece of the same
// kind and colour could legally go to the same square.
void Unterscheidung(std::string& s, const TBrett& b, TKoord Von, TKoord Nach) {
    const TFeld figur = b[Von];
    bool andere = false;
    bool gleicheSpalte = false;
    bool gleicheReihe = false;
    for (std::uint8_t f = 0; f < 8; ++f) {
        for (std::uint8_t r = 1; r <= 8; ++r) {
            const TKoord k{f, r};
            // A pinned rival is passed over, since it could not make the move and needs no telling
            // apart.
            if (k == Von || b[k] != figur || !ZugGueltig(k, Nach, b, true) ||
                !LaesstKoenigFrei(b, k, Nach, figur.Farbe)) {
                continue;
            }
            andere = true;
            gleicheSpalte = gleicheSpalte || f == Von.Spalte;
            gleicheReihe = gleicheReihe || r == Von.Reihe;
        }
    }
    if (!andere) {
        return;
    }
    // The file is enough when no rival shares it: knights on b1 and f3 give Nbd2. Otherwise the
    // rank serves: rooks on a1 and a5 give R1a3. Both are needed when rivals share each, as for a
    // queen on h4 going to e1 with others on e4 and h1.
    if (!gleicheSpalte) {
        s.push_back(SpaltenBuchstabe(Von.Spalte));
    } else if (!gleicheReihe) {
        s.push_back(static_cast<char>('0' + Von.Reihe));
    } else {
        FeldSan(s, Von);
    }
}

} // namespace

TPartieStand Anfangsstand() {
    // White to move, full castling rights and no double step come from the member defaults.
    return {.Brett = GrundstellungsBrett()};
}

// The program's own rules are asked first, then standard chess; the first objection found is the
// verdict.
TUrteil Beurteile(const TPartieStand& Stand, TZug Zug) {
    // A record from a file may hold any bytes; none of them may index the board.
    if (!AufDemBrett(Zug)) {
        return TUrteil::Programmwidrig;
    }
    const TBrett& b = Stand.Brett;
    const std::uint8_t seite = Stand.Zugfarbe;
    const TKoord von = Zug.Von();
    const TKoord nach = Zug.Nach();
    // Also turns away an empty from-square, and a move that goes nowhere, whose target holds the
    // mover's own piece.
    if (b[von].Farbe != seite || b[nach].Farbe == seite) {
        return TUrteil::Programmwidrig;
    }
    const bool rochade = IstRochade(b, Zug);
    if (rochade) {
        // Whether the king is in check is not asked here: the program's flag
        // for it is not saved with the game, so a game loaded while in check
        // may castle out of it. Standard chess is asked below.
        if (!Stand.Rochade[seite]) {
            return TUrteil::Programmwidrig;
        }
        // The files between king and rook: f and g on the king's side, b to d on the queen's. The
        // b-file must be empty although the king never crosses it.
        const int erste = Zug.NachSpalte > 4 ? 5 : 1;
        const int letzte = Zug.NachSpalte > 4 ? 6 : 3;
        for (int f = erste; f <= letzte; ++f) {
            if (b(f, Zug.VonReihe).Figur != Leer) {
                return TUrteil::Programmwidrig;
            }
        }
    } else if (!ZugGueltig(von, nach, b, true)) {
        return TUrteil::Programmwidrig;
    }
    // The whole move is played, so the castled rook already stands on its new square when the king
    // is tested.
    TPartieStand danach = Stand;
    Ziehe(danach, Zug);
    if (KoenigBedroht(seite, danach.Brett)) {
        return TUrteil::Programmwidrig;
    }

    // Reads the board before the move; in the copy the taken king is already overwritten.
    if (b[nach].Figur == Koenig) {
        return TUrteil::KoenigGeschlagen;
    }
    if (rochade) {
        const bool kurz = Zug.NachSpalte > 4;
        if (Zug.VonReihe != Heimreihe(seite) || !Stand.Turmrecht[seite][kurz]) {
            return TUrteil::RochadeOhneTurm;
        }
        if (KoenigBedroht(seite, b)) {
            return TUrteil::RochadeAusSchach;
        }
        // Only the crossed square, f or d, is left to test: the start was tested just above and
        // the target with the finished move.
        const TKoord ueber{static_cast<std::uint8_t>(kurz ? 5 : 3), Zug.VonReihe};
        if (!LaesstKoenigFrei(b, von, ueber, seite)) {
            return TUrteil::RochadeDurchSchach;
        }
    }
    return TUrteil::Erlaubt;
}

void Ziehe(TPartieStand& Stand, TZug Zug) {
    TBrett& b = Stand.Brett;
    const std::uint8_t seite = Stand.Zugfarbe;
    const TKoord von = Zug.Von();
    const TKoord nach = Zug.Nach();
    // A copy, because the from-square is already empty when the castling flags and the double step
    // ask which piece moved.
    const TFeld figur = b[von];
    // The rook is moved first, while the king still stands on its from-square for IstRochade to
    // see.
    if (IstRochade(b, Zug)) {
        const int ecke = Zug.NachSpalte > 4 ? 7 : 0;
        const int neu = Zug.NachSpalte > 4 ? 5 : 3;
        b(neu, Zug.VonReihe) = b(ecke, Zug.VonReihe);
        b(ecke, Zug.VonReihe) = LeeresFeld;
    }
    b[nach] = figur;
    b[von] = LeeresFeld;
    if (figur.Figur == Bauer && nach.Reihe == (seite == Weiss ? 8 : 1)) {
        b[nach].Figur = Dame;
    }

    // Another colour code would index past the two-element arrays.
    if (seite == Weiss || seite == Schwarz) {
        if (figur.Figur == Koenig) {
            Stand.Rochade[seite] = false;
            Stand.Turmrecht[seite] = {false, false};
        }
    }
    // A rook that leaves its corner, or is taken there, gives up its castling.
    for (const std::uint8_t s : {Weiss, Schwarz}) {
        for (const std::uint8_t ecke : {0, 7}) {
            const TKoord k{ecke, static_cast<std::uint8_t>(Heimreihe(s))};
            // One move can cost both sides a right: Rh1xh8 matches White's corner as the
            // from-square and Black's as the target.
            if (k == von || k == nach) {
                Stand.Turmrecht[s][ecke == 7] = false;
            }
        }
    }
    const bool doppelschritt = figur.Figur == Bauer && std::abs(nach.Reihe - von.Reihe) == 2;
    // Every other move resets this to -1, so the chance to take en passant lasts one half-move.
    Stand.DoppelschrittSpalte = doppelschritt ? von.Spalte : -1;
    Stand.Zugfarbe = Gegner(seite);
}

std::string SanText(const TPartieStand& Vorher, TZug Zug) {
    const TBrett& b = Vorher.Brett;
    const TKoord von = Zug.Von();
    const TKoord nach = Zug.Nach();
    const TFeld figur = b[von];
    const bool schlaegt = b[nach].Farbe != Keine;
    std::string s;
    if (IstRochade(b, Zug)) {
        s = Zug.NachSpalte > 4 ? "O-O" : "O-O-O";
    } else if (figur.Figur == Bauer) {
        if (schlaegt) {
            s.push_back(SpaltenBuchstabe(von.Spalte));
            s.push_back('x');
        }
        FeldSan(s, nach);
        if (nach.Reihe == (Vorher.Zugfarbe == Weiss ? 8 : 1)) {
            s += "=Q";
        }
    } else {
        s.push_back(figur.Figur < Bauer ? "RNBQK"[figur.Figur] : '?');
        Unterscheidung(s, b, von, nach);
        if (schlaegt) {
            s.push_back('x');
        }
        FeldSan(s, nach);
    }
    // Ziehe passes the turn, so the side tested for check is the opponent. IstSchachmatt knows the
    // en-passant way out, which makes the sign + instead of #.
    TPartieStand danach = Vorher;
    Ziehe(danach, Zug);
    if (KoenigBedroht(danach.Zugfarbe, danach.Brett)) {
        s += IstSchachmatt(danach) ? '#' : '+';
    }
    return s;
}

bool IstSchachmatt(const TPartieStand& Stand) {
    return KoenigBedroht(Stand.Zugfarbe, Stand.Brett) && IstMatt(Stand.Zugfarbe, Stand.Brett) &&
           !EnPassantRettet(Stand);
}

// IstMatt does not tell mate from stalemate by itself; the check test in front of it does.
bool IstPatt(const TPartieStand& Stand) {
    return !KoenigBedroht(Stand.Zugfarbe, Stand.Brett) && IstMatt(Stand.Zugfarbe, Stand.Brett) &&
           !EnPassantRettet(Stand);
}

std::string VollSanText(const TVollStellung& Vorher, TVollZug Zug) {
    const TBrett& b = Vorher.Brett;
    const TKoord von = Zug.Zug.Von();
    const TKoord nach = Zug.Zug.Nach();
    const TFeld figur = b[von];
    std::string s;
    if (figur.Figur == Koenig && von.Reihe == nach.Reihe &&
        std::abs(nach.Spalte - von.Spalte) == 2) {
        s = nach.Spalte > von.Spalte ? "O-O" : "O-O-O";
    } else if (figur.Figur == Bauer) {
        // A pawn changes file only to capture, so a capture en passant gets its x although the
        // target square is empty.
        if (nach.Spalte != von.Spalte) {
            s.push_back(SpaltenBuchstabe(von.Spalte));
            s.push_back('x');
        }
        FeldSan(s, nach);
        if (nach.Reihe == (figur.Farbe == Weiss ? 8 : 1)) {
            const std::uint8_t u = Zug.Umwandlung == Leer ? std::uint8_t{Dame} : Zug.Umwandlung;
            // Written back because Ziehe below plays this same move, and the check sign depends on
            // the piece: a knight on e8 attacks other squares than a queen.
            Zug.Umwandlung = u;
            s.push_back('=');
            s.push_back(u < Koenig ? "RNBQ"[u] : '?');
        }
    } else {
        s.push_back(figur.Figur < Bauer ? "RNBQK"[figur.Figur] : '?');
        bool andere = false;
        bool gleicheSpalte = false;
        bool gleicheReihe = false;
        // The list holds legal moves only, so unlike in Unterscheidung no separate test for pinned
        // rivals is needed.
        for (const TVollZug& z : LegaleZuege(Vorher)) {
            const TKoord k = z.Zug.Von();
            if (z.Zug.Nach() == nach && k != von && b[k] == figur) {
                andere = true;
                gleicheSpalte = gleicheSpalte || k.Spalte == von.Spalte;
                gleicheReihe = gleicheReihe || k.Reihe == von.Reihe;
            }
        }
        if (andere && !gleicheSpalte) {
            s.push_back(SpaltenBuchstabe(von.Spalte));
        } else if (andere && !gleicheReihe) {
            s.push_back(static_cast<char>('0' + von.Reihe));
        } else if (andere) {
            FeldSan(s, von);
        }
        if (b[nach].Farbe != Keine) {
            s.push_back('x');
        }
        FeldSan(s, nach);
    }
    TVollStellung danach = Vorher;
    Ziehe(danach, Zug);
    // Without check no sign is added, even when the opponent has no legal move left.
    if (ImSchach(danach)) {
        s.push_back(HatLegalenZug(danach) ? '+' : '#');
    }
    return s;
}
