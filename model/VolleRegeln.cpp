/*
 * Plays chess by the full rules on positions passed in by the caller, keeping nothing between
 * calls. JederZug produces the moves the pieces can make, and its callers drop those that leave
 * the own king attacked by trying them on a copy of the board. Beside the board travel the
 * castling rights, the en passant file and the half-move count, which RechteNach derives from the
 * board before the move, so it must run before the board changes. For draws a position is packed
 * into a key, RemisBuchFuer counts how often that key occurred, and RemisEnde and RemisAnspruch
 * judge the counts. StellungAusFen reads a position from FEN text.
 */
#include "VolleRegeln.h"

#include "Gangart.h"
#include "Regeln.h"
#include "Spielstand.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <limits>

namespace {

using namespace gangart;

constexpr TFeld LeeresFeld{Leer, Keine};

[[nodiscard]] constexpr bool IstSeite(std::uint8_t Farbe) {
    return Farbe == Weiss || Farbe == Schwarz;
}
[[nodiscard]] constexpr int Heimreihe(std::uint8_t Seite) {
    return Seite == Weiss ? 1 : 8;
}
[[nodiscard]] constexpr int LetzteReihe(std::uint8_t Seite) {
    return Seite == Weiss ? 8 : 1;
}
// The rank from which a pawn of `Seite` takes en passant.
[[nodiscard]] constexpr int SchlagReihe(std::uint8_t Seite) {
    return Seite == Weiss ? 5 : 4;
}
[[nodiscard]] constexpr std::uint8_t Recht(std::uint8_t Seite, bool Kurz) {
    if (Seite == Weiss) {
        return Kurz ? WeissKurz : WeissLang;
    }
    return Kurz ? SchwarzKurz : SchwarzLang;
}
[[nodiscard]] constexpr TKoord Koord(int f, int r) {
    return {static_cast<std::uint8_t>(f), static_cast<std::uint8_t>(r)};
}
[[nodiscard]] constexpr TZug Zug(int vf, int vr, int nf, int nr) {
    return {static_cast<std::uint8_t>(vf), static_cast<std::uint8_t>(vr),
            static_cast<std::uint8_t>(nf), static_cast<std::uint8_t>(nr)};
}

// Each promotion is generated as four separate moves, one per piece listed here.
constexpr std::array<std::uint8_t, 4> Umwandlungen{Dame, Turm, Laeufer, Springer};

// Looks only at the piece and the distance; whether castling is allowed is settled in JederZug
// before such a move is produced.
[[nodiscard]] constexpr bool IstRochadeZug(TFeld Figur, TZug z) {
    return Figur.Figur == Koenig && z.NachReihe == z.VonReihe &&
           std::abs(z.NachSpalte - z.VonSpalte) == 2;
}

// The move on the board alone. A king's two-file move is castling and a
// pawn's diagonal move onto a free square is en passant: the generator
// produces them only where they are allowed.
TVollWirkung AufBrett(TBrett& b, TVollZug z) {
    TVollWirkung w;
    const TKoord von = z.Zug.Von();
    const TKoord nach = z.Zug.Nach();
    const TFeld figur = b[von];
    if (IstRochadeZug(figur, z.Zug)) {
        const bool kurz = nach.Spalte > von.Spalte;
        w.Rochade = true;
        // The rook's squares follow from the side the king moves to: e1 to g1 takes the rook from
        // file 7 to 5, e1 to c1 from file 0 to 3.
        w.TurmVon = Koord(kurz ? 7 : 0, von.Reihe);
        w.TurmNach = Koord(kurz ? 5 : 3, von.Reihe);
        b[w.TurmNach] = b[w.TurmVon];
        b[w.TurmVon] = LeeresFeld;
    } else if (figur.Figur == Bauer && nach.Spalte != von.Spalte && Frei(b[nach])) {
        w.EnPassant = true;
        // The captured pawn stands on the target's file but on the rank the capturer left: e5
        // takes d6 removes the pawn on d5.
        w.Geschlagen = Koord(nach.Spalte, von.Reihe);
        b[w.Geschlagen] = LeeresFeld;
    }
    b[nach] = figur;
    b[von] = LeeresFeld;
    if (figur.Figur == Bauer && nach.Reihe == LetzteReihe(figur.Farbe)) {
        // A promotion that names no piece gives a queen. For other moves the named piece is
        // ignored.
        w.Umwandlung = z.Umwandlung == Leer ? std::uint8_t{Dame} : z.Umwandlung;
        b[nach].Figur = w.Umwandlung;
    }
    return w;
}

// Whether `Seite`'s king would stand attacked on `Feld`, the king moved there.
[[nodiscard]] bool FeldBedroht(TBrett b, TKoord Koenigsfeld, TKoord Feld, std::uint8_t Seite) {
    // The board is a copy, so the caller's stays untouched. The king's old square is emptied so
    // that he does not shield the new one from a rook or queen on the same rank.
    b[Feld] = b[Koenigsfeld];
    b[Koenigsfeld] = LeeresFeld;
    return KoenigBedroht(Seite, b);
}

// Calls `Ziel(TVollZug)` for every move the side to move may make by the
// movement rules, castling only where it is allowed (not out of or through
// check), until `Ziel` answers true. Whether the own king is left attacked is
// for the caller.
template <class TZiel> bool JederZug(const TVollStellung& st, TZiel&& Ziel) {
    const TBrett& b = st.Brett;
    const std::uint8_t seite = st.Zugfarbe;
    // Without a real side there are no moves, and the helpers below, which treat whatever is not
    // Weiss as Schwarz, are never reached.
    if (!IstSeite(seite)) {
        return false;
    }
    const std::uint8_t gegner = Gegner(seite);
    for (int f = 0; f < 8; ++f) {
        for (int r = 1; r <= 8; ++r) {
            const TFeld von = b(f, r);
            if (von.Farbe != seite) {
                continue;
            }
            if (von.Figur == Bauer) {
                const int vor = Vorwaerts(seite);
                const int nr = r + vor;
                // A pawn already standing on its last rank has no square ahead and gives no move.
                if (!AufDemBrett(f, nr)) {
                    continue;
                }
                // Reports a pawn move once, or four times when it reaches the last rank, and
                // passes on a true answer so that the walk stops at once.
                const auto bauernziel = [&](int nf) {
                    const TZug z = Zug(f, r, nf, nr);
                    if (nr != LetzteReihe(seite)) {
                        return Ziel(TVollZug{z, Leer});
                    }
                    return std::any_of(Umwandlungen.begin(), Umwandlungen.end(),
                                       [&](std::uint8_t u) {
                                           return Ziel(TVollZug{z, u});
                                       });
                };
                for (const int nf : {f - 1, f + 1}) {
                    if (!AufDemBrett(nf, nr)) {
                        continue;
                    }
                    const bool schlaegt = b(nf, nr).Farbe == gegner;
                    // Needs the noted file, the right rank, a free target and an enemy pawn
                    // alongside. After d7-d5 a white pawn on e5 finds file 3 noted, d6 free and
                    // the black pawn on d5.
                    const bool enPassant = st.Rechte.EnPassant == nf && r == SchlagReihe(seite) &&
                                           Frei(b(nf, nr)) && b(nf, r) == TFeld{Bauer, gegner};
                    if ((schlaegt || enPassant) && bauernziel(nf)) {
                        return true;
                    }
                }
                if (Frei(b(f, nr))) {
                    if (bauernziel(f)) {
                        return true;
                    }
                    // Nested in the test for the first square, so a pawn cannot jump over a piece;
                    // the second square must be free as well.
                    if (r == Grundreihe(seite) && Frei(b(f, nr + vor)) &&
                        Ziel(TVollZug{Zug(f, r, f, nr + vor), Leer})) {
                        return true;
                    }
                }
                continue;
            }
            // Free squares and unknown codes lie above Bauer; skipping them keeps the index into
            // Gangarten within the pieces.
            if (von.Figur > Bauer) {
                continue;
            }
            const TGangart& g = Gangarten[von.Figur];
            for (int i = g.Erste; i < g.Erste + g.Anzahl; ++i) {
                const TSchritt s = g.Springt ? Springerschritte[i] : Richtungen[i];
                for (int nf = f + s.dF, nr = r + s.dR; AufDemBrett(nf, nr);
                     nf += s.dF, nr += s.dR) {
                    const TFeld nach = b(nf, nr);
                    const bool frei = Frei(nach);
                    if ((frei || nach.Farbe == gegner) && Ziel(TVollZug{Zug(f, r, nf, nr), Leer})) {
                        return true;
                    }
                    // Pieces that do not slide stop after one step. Sliding ones stop at the first
                    // occupied square, whether it was captured or holds an own piece.
                    if (!g.Weit || !frei) {
                        break;
                    }
                }
            }
            if (von.Figur != Koenig || f != 4 || r != Heimreihe(seite)) {
                continue;
            }
            // Castling: the right, the rook on its square, the squares between
            // free, not out of check and not over an attacked square; whether
            // the king lands attacked is asked like for every move.
            std::optional<bool> imSchach;
            // The question whether the king is in check is asked at most once for both wings, and
            // only when a wing has passed the cheaper tests.
            for (const bool kurz : {true, false}) {
                const int ecke = kurz ? 7 : 0;
                if ((st.Rechte.Rochaden & Recht(seite, kurz)) == 0 ||
                    b(ecke, r) != TFeld{Turm, seite}) {
                    continue;
                }
                bool frei = true;
                // The squares between are files 5 and 6 on the short side and 1 to 3 on the long
                // side, so the b-file must be free although the king never crosses it.
                for (int x = kurz ? 5 : 1; x <= (kurz ? 6 : 3); ++x) {
                    frei = frei && Frei(b(x, r));
                }
                if (!frei) {
                    continue;
                }
                if (!imSchach) {
                    imSchach = KoenigBedroht(seite, b);
                }
                // Only the square the king passes over is tested here, file 5 or 3. An attack on
                // the b-file does not prevent long castling.
                if (*imSchach || FeldBedroht(b, Koord(f, r), Koord(kurz ? 5 : 3, r), seite)) {
                    continue;
                }
                if (Ziel(TVollZug{Zug(f, r, kurz ? 6 : 2, r), Leer})) {
                    return true;
                }
            }
        }
    }
    return false;
}

[[nodiscard]] bool LaesstKoenigFrei(const TVollStellung& st, TVollZug z) {
    // Played on a copy and with AufBrett, so a pawn removed en passant or a rook moved by castling
    // counts when attacks on the king are looked for.
    TBrett b = st.Brett;
    AufBrett(b, z);
    return !KoenigBedroht(st.Zugfarbe, b);
}

[[nodiscard]] bool GueltigesFeld(TKoord k) {
    return AufDemBrett(k.Spalte, k.Reihe);
}

// Castling rights lost by a move from or to these squares.
struct TRechtsfeld {
    TKoord Feld;
    std::uint8_t Rechte;
};
constexpr std::array<TRechtsfeld, 6> Rechtsfelder{{
    {{4, 1}, WeissKurz | WeissLang},
    {{7, 1}, WeissKurz},
    {{0, 1}, WeissLang},
    {{4, 8}, SchwarzKurz | SchwarzLang},
    {{7, 8}, SchwarzKurz},
    {{0, 8}, SchwarzLang},
}};

// The rights that a position really has: king and rook still on their squares.
[[nodiscard]] std::uint8_t WirksameRochaden(const TVollStellung& st) {
    // First collects the rights the board would permit, then keeps those the position still holds.
    // With a king on e1 and only the h1 rook in place, at most WeissKurz remains for White.
    std::uint8_t rechte = 0;
    for (const std::uint8_t seite : {Weiss, Schwarz}) {
        const int r = Heimreihe(seite);
        if (st.Brett(4, r) != TFeld{Koenig, seite}) {
            continue;
        }
        for (const bool kurz : {true, false}) {
            if (st.Brett(kurz ? 7 : 0, r) == TFeld{Turm, seite}) {
                rechte |= Recht(seite, kurz);
            }
        }
    }
    return rechte & st.Rechte.Rochaden;
}

// The file on which a capture en passant is really possible, or -1.
[[nodiscard]] int EnPassantMoeglich(const TVollStellung& st) {
    // The file noted in the rights says only that a pawn has just advanced two squares. This also
    // asks for a capturing pawn beside it, because Schluessel must not tell positions apart by a
    // capture nobody can make.
    const int e = st.Rechte.EnPassant;
    const std::uint8_t seite = st.Zugfarbe;
    if (e < 0 || e > 7 || !IstSeite(seite)) {
        return -1;
    }
    const int r = SchlagReihe(seite);
    const int nr = r + Vorwaerts(seite);
    if (st.Brett(e, r) != TFeld{Bauer, Gegner(seite)} || !Frei(st.Brett(e, nr))) {
        return -1;
    }
    for (const int f : {e - 1, e + 1}) {
        // A neighbouring pawn that is pinned does not count, since its capture would leave the own
        // king attacked; the other neighbour is still tried.
        if (AufDemBrett(f, r) && st.Brett(f, r) == TFeld{Bauer, seite} &&
            LaesstKoenigFrei(st, TVollZug{Zug(f, r, e, nr), Leer})) {
            return e;
        }
    }
    return -1;
}

// One nibble per square: 0 free, 1..6 a white piece, 7..12 a black one, 15
// for bytes outside the codes.
[[nodiscard]] std::uint8_t Nibble(TFeld f) {
    if (Frei(f)) {
        return 0;
    }
    if (f.Figur < Leer && IstSeite(f.Farbe)) {
        // A black queen, figure code 3, gives 1 + 3 + 6 = 10; a white pawn, code 5, gives 6. Each
        // value fits in four bits, as Schluessel needs.
        return static_cast<std::uint8_t>(1 + f.Figur + 6 * f.Farbe);
    }
    return 15;
}

} // namespace

TVollStellung VollGrundstellung() {
    // The rights are the defaults of TVollRechte, so those have to fit the starting position.
    return {GrundstellungsBrett(), Weiss, {}};
}

std::vector<TVollZug> LegaleZuege(const TVollStellung& Stellung) {
    std::vector<TVollZug> zuege;
    JederZug(Stellung, [&](TVollZug z) {
        if (LaesstKoenigFrei(Stellung, z)) {
            zuege.push_back(z);
        }
        // Answering false keeps the walk going, so that every move is seen.
        return false;
    });
    return zuege;
}

bool HatLegalenZug(const TVollStellung& Stellung) {
    // Here the first legal move answers true and ends the walk, which makes this cheaper than
    // building the list.
    return JederZug(Stellung, [&](TVollZug z) { return LaesstKoenigFrei(Stellung, z); });
}

TVollUrteil Beurteile(const TVollStellung& Stellung, TVollZug Zug) {
    // Comes first because the squares are used as indexes into the board below.
    if (!GueltigesFeld(Zug.Zug.Von()) || !GueltigesFeld(Zug.Zug.Nach())) {
        return TVollUrteil::Regelwidrig;
    }
    // The named piece is brought into the form JederZug uses, so that the moves can be compared
    // whole. A promotion without a piece means a queen, and e2-e4 with Dame named is compared as
    // e2-e4 with Leer.
    if (Zug.Umwandlung == Leer) {
        Zug.Umwandlung = Dame;
    }
    const std::uint8_t figur = Stellung.Brett[Zug.Zug.Von()].Figur;
    const bool umwandlung = figur == Bauer && Zug.Zug.NachReihe == LetzteReihe(Stellung.Zugfarbe);
    if (!umwandlung) {
        Zug.Umwandlung = Leer; // only a promotion says which piece
    }
    bool gefunden = false;
    JederZug(Stellung, [&](TVollZug z) {
        gefunden = z == Zug;
        return gefunden;
    });
    if (!gefunden) {
        return TVollUrteil::Regelwidrig;
    }
    // The move fits the movement rules, so the only objection left is the own king standing
    // attacked; that gets its own verdict.
    return LaesstKoenigFrei(Stellung, Zug) ? TVollUrteil::Erlaubt : TVollUrteil::SelbstSchach;
}

TVollRechte RechteNach(const TVollRechte& Rechte, const TBrett& Vorher, TZug Zug) {
    TVollRechte neu = Rechte;
    const TKoord von = Zug.Von();
    const TKoord nach = Zug.Nach();
    const bool bauer = Vorher[von].Figur == Bauer;
    // En passant also resets the count: its target square is free, but a pawn moved.
    if (bauer || !Frei(Vorher[nach])) {
        neu.Halbzuege = 0;
    } else if (neu.Halbzuege < std::numeric_limits<std::uint16_t>::max()) {
        ++neu.Halbzuege;
    }
    // Checking the target as well takes the right from a side whose rook is captured at home. A
    // rook going from a1 to a8 matches two entries and ends long castling for both sides.
    for (const TRechtsfeld& r : Rechtsfelder) {
        if (r.Feld == von || r.Feld == nach) {
            neu.Rochaden &= static_cast<std::uint8_t>(~r.Rechte);
        }
    }
    // Noted after every double step, e2-e4 giving 4, whether or not a pawn can capture. Any other
    // move sets -1, so the right lasts a single half-move.
    const bool doppelschritt = bauer && std::abs(nach.Reihe - von.Reihe) == 2;
    neu.EnPassant = static_cast<std::int8_t>(doppelschritt ? von.Spalte : -1);
    return neu;
}

TVollRechte RechteAus(const TBrett& Brett, const std::array<TBool, 3>& Rochade) {
    // Starts with all castling rights, no en passant file and a count of 0. The side to move is
    // only a filler, since WirksameRochaden does not read it.
    TVollStellung st{Brett, Weiss, {AlleRochaden, -1, 0}};
    for (const std::uint8_t seite : {Weiss, Schwarz}) {
        // One flag covers both wings of a side, so a zero removes both rights. The third byte is
        // not read.
        if (Rochade[seite] == 0) {
            st.Rechte.Rochaden &=
                static_cast<std::uint8_t>(~(Recht(seite, true) | Recht(seite, false)));
        }
    }
    st.Rechte.Rochaden = WirksameRochaden(st);
    return st.Rechte;
}

TVollWirkung Ziehe(TVollStellung& Stellung, TVollZug Zug) {
    // The rights come first because RechteNach needs the piece on its old square and whatever
    // stood on the target. Legality is not checked here.
    Stellung.Rechte = RechteNach(Stellung.Rechte, Stellung.Brett, Zug.Zug);
    const TVollWirkung w = AufBrett(Stellung.Brett, Zug);
    Stellung.Zugfarbe = Gegner(Stellung.Zugfarbe);
    return w;
}

bool ImSchach(const TVollStellung& Stellung) {
    return IstSeite(Stellung.Zugfarbe) && KoenigBedroht(Stellung.Zugfarbe, Stellung.Brett);
}

std::uint64_t Perft(const TVollStellung& Stellung, int Tiefe) {
    if (Tiefe <= 0) {
        return 1;
    }
    std::uint64_t n = 0;
    JederZug(Stellung, [&](TVollZug z) {
        TVollStellung danach = Stellung;
        Ziehe(danach, z);
        if (!KoenigBedroht(Stellung.Zugfarbe, danach.Brett)) {
            // At depth 1 the move itself is the leaf, which saves one more call per move. From the
            // starting position depth 1 counts 16 pawn and 4 knight moves, 20 in all.
            n += Tiefe == 1 ? 1 : Perft(danach, Tiefe - 1);
        }
        return false;
    });
    return n;
}

std::optional<TVollStellung> StellungAusFen(std::string_view Fen) {
    std::array<std::string_view, 6> teile{};
    std::size_t anzahl = 0;
    // Splits at blanks, and several in a row count as one. A seventh field makes the text invalid.
    while (!Fen.empty()) {
        const std::size_t leer = Fen.find(' ');
        const std::string_view teil = Fen.substr(0, leer);
        if (!teil.empty()) {
            if (anzahl == teile.size()) {
                return std::nullopt;
            }
            teile[anzahl++] = teil;
        }
        Fen = leer == std::string_view::npos ? std::string_view{} : Fen.substr(leer + 1);
    }
    // Board, side, castling and en passant are required. The half-move count may be missing, and a
    // sixth field is accepted but not read.
    if (anzahl < 4) {
        return std::nullopt;
    }
    TVollStellung st{};
    for (auto& spalte : st.Brett.Feld) {
        spalte.fill(LeeresFeld);
    }
    int f = 0;
    int r = 8;
    constexpr std::string_view Buchstaben = "RNBQKP";
    // Reads from rank 8 down to 1, with `f` counting the squares filled so far: "4P3" takes it to
    // 4, 5 and 8.
    for (const char c : teile[0]) {
        if (c == '/') {
            // A new rank may begin only when the last one holds exactly eight squares, and none
            // may follow rank 1.
            if (f != 8 || r == 1) {
                return std::nullopt;
            }
            f = 0;
            --r;
        } else if (c >= '1' && c <= '8') {
            f += c - '0';
        } else {
            const bool schwarz = c >= 'a' && c <= 'z';
            // The letter's place in the string is the figure code itself, so its order must match
            // the codes.
            const std::size_t figur =
                Buchstaben.find(static_cast<char>(schwarz ? c - 'a' + 'A' : c));
            if (figur == std::string_view::npos || f > 7) {
                return std::nullopt;
            }
            st.Brett(f++, r) = {static_cast<std::uint8_t>(figur), schwarz ? Schwarz : Weiss};
        }
        // A digit can run past the edge: "81" would make nine squares.
        if (f > 8) {
            return std::nullopt;
        }
    }
    if (f != 8 || r != 1) {
        return std::nullopt;
    }
    if (teile[1] != "w" && teile[1] != "b") {
        return std::nullopt;
    }
    st.Zugfarbe = teile[1] == "w" ? Weiss : Schwarz;
    st.Rechte.Rochaden = 0;
    if (teile[2] != "-") {
        for (const char c : teile[2]) {
            constexpr std::string_view Rechte = "KQkq";
            const std::size_t i = Rechte.find(c);
            if (i == std::string_view::npos) {
                return std::nullopt;
            }
            // The position in "KQkq" is the bit number, so the order must match the castling
            // constants. A repeated letter sets the same bit again.
            st.Rechte.Rochaden |= static_cast<std::uint8_t>(1U << i);
        }
    }
    if (teile[3] != "-") {
        if (teile[3].size() != 2 || teile[3][0] < 'a' || teile[3][0] > 'h' ||
            (teile[3][1] != '3' && teile[3][1] != '6')) {
            return std::nullopt;
        }
        // Only the file is kept; the rank is checked to be 3 or 6 and then dropped, as SchlagReihe
        // gives it from the side to move.
        st.Rechte.EnPassant = static_cast<std::int8_t>(teile[3][0] - 'a');
    }
    if (anzahl >= 5) {
        unsigned halbzuege = 0;
        const auto [ende, fehler] =
            std::from_chars(teile[4].data(), teile[4].data() + teile[4].size(), halbzuege);
        // The whole field must be a number: "12x" stops before the end and is refused, as is
        // anything too large for 16 bits.
        if (fehler != std::errc{} || ende != teile[4].data() + teile[4].size() ||
            halbzuege > std::numeric_limits<std::uint16_t>::max()) {
            return std::nullopt;
        }
        st.Rechte.Halbzuege = static_cast<std::uint16_t>(halbzuege);
    }
    return st;
}

TStellungsSchluessel Schluessel(const TVollStellung& Stellung) {
    TStellungsSchluessel s;
    for (int f = 0; f < 8; ++f) {
        for (int r = 1; r <= 8; r += 2) {
            // Two ranks share a byte, the lower one in the low half. e3 and e4 go to byte 4 * 4 +
            // 1 = 17, and the 64 squares fill bytes 0 to 31.
            s.Bytes[static_cast<std::size_t>(f * 4 + (r - 1) / 2)] = static_cast<std::uint8_t>(
                Nibble(Stellung.Brett(f, r)) | (Nibble(Stellung.Brett(f, r + 1)) << 4));
        }
    }
    const std::uint8_t seite = IstSeite(Stellung.Zugfarbe) ? Stellung.Zugfarbe : 2;
    // The side takes the two low bits and the castling rights the bits above. Only rights backed
    // by king and rook enter, so a right that has lost its rook does not make equal positions
    // differ.
    s.Bytes[32] = static_cast<std::uint8_t>(seite | (WirksameRochaden(Stellung) << 2));
    // No possible capture is stored as 255, the byte value of -1, which no file from 0 to 7 can
    // equal.
    s.Bytes[33] = static_cast<std::uint8_t>(EnPassantMoeglich(Stellung));
    return s;
}

// `Frueher(0)` has to be the position just before this one and higher numbers older ones, because
// the search looks only at the most recent.
TRemisBuch RemisBuchFuer(const TVollStellung& Stellung, std::size_t Anzahl,
                         const std::function<const TRemisBuch&(std::size_t)>& Frueher) {
    TRemisBuch buch;
    buch.Schluessel = Schluessel(Stellung);
    buch.Halbzuege = Stellung.Rechte.Halbzuege;
    // Before the last capture or pawn move no position can be this one.
    const std::size_t n = std::min<std::size_t>(buch.Halbzuege, Anzahl);
    // Starts at 1 because the position itself is its first occurrence. With a half-move count of
    // 4, the four positions before it are compared at most.
    unsigned vorkommen = 1;
    for (std::size_t i = 0; i < n; ++i) {
        vorkommen += Frueher(i).Schluessel == buch.Schluessel ? 1 : 0;
    }
    // Capped so that the count cannot wrap when stored in one byte.
    buch.Vorkommen = static_cast<std::uint8_t>(std::min(vorkommen, 255U));
    return buch;
}

TRemisBuch RemisBuchFuer(const TVollStellung& Stellung, std::span<const TRemisBuch> Bisher) {
    return RemisBuchFuer(Stellung, Bisher.size(), [&](std::size_t i) -> const TRemisBuch& {
        // The span runs from oldest to newest, so the index is turned round: of three entries, i =
        // 0 reads entry 2.
        return Bisher[Bisher.size() - 1 - i];
    });
}

// Does not look for checkmate, so a caller has to settle that first, as Nachspielen does by asking
// only while the game is open. When several reasons hold, the first one tested is reported.
TRemisGrund RemisEnde(const TRemisBuch& Buch, const TBrett& Brett) {
    if (IstToteStellung(Brett)) {
        return TRemisGrund::ToteStellung;
    }
    if (Buch.Vorkommen >= 5) {
        return TRemisGrund::Fuenffach;
    }
    // Counted in half-moves: 150 are seventy-five moves by each side.
    if (Buch.Halbzuege >= 150) {
        return TRemisGrund::FuenfundsiebzigZuege;
    }
    return TRemisGrund::Keiner;
}

// These draws have to be claimed and do not end the game by themselves, so the limits are lower
// than in RemisEnde: three occurrences, or 100 half-moves, fifty by each side.
TRemisGrund RemisAnspruch(const TRemisBuch& Buch) {
    if (Buch.Vorkommen >= 3) {
        return TRemisGrund::Dreifach;
    }
    if (Buch.Halbzuege >= 100) {
        return TRemisGrund::FuenfzigZuege;
    }
    return TRemisGrund::Keiner;
}

bool IstToteStellung(const TBrett& Brett) {
    int springer = 0;
    std::array<int, 2> laeufer{}; // by square colour
    for (int f = 0; f < 8; ++f) {
        for (int r = 1; r <= 8; ++r) {
            const TFeld feld = Brett(f, r);
            if (Frei(feld) || feld.Figur == Koenig) {
                continue;
            }
            if (feld.Figur == Springer) {
                ++springer;
            } else if (feld.Figur == Laeufer) {
                // Bishops of both sides are counted together. The sum of file and rank gives the
                // square's colour: c1 is 2 + 1 = 3, so index 1, and f1 is 5 + 1 = 6, so index 0.
                ++laeufer[static_cast<std::size_t>((f + r) % 2)];
            } else {
                return false; // a pawn, rook, queen or a byte outside the codes can still mate
            }
        }
    }
    if (springer > 0) {
        // A single knight beside the kings cannot mate; with a second knight or any bishop on the
        // board a mate is possible.
        return springer == 1 && laeufer[0] + laeufer[1] == 0;
    }
    // Without knights, bishops that all stand on one colour can never mate, however many there
    // are. Bare kings also end here and give true.
    return laeufer[0] == 0 || laeufer[1] == 0;
}
