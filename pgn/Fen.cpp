/*
 * Builds the FEN line of a stored game field by field. Board, side to move and castling letters
 * are read straight from the stored state, while the half-move clock comes from replaying the
 * record and counts only if that replay arrives at the stored position.
 */
#include "Fen.h"

#include "Nachspiel.h"
#include "Notation.h"
#include "Partie.h"

#include <algorithm>
#include <cstdint>

namespace {

// The FEN letter of a square, or 0 for an empty one.
[[nodiscard]] char Buchstabe(TFeld f) {
    if (f.Figur >= Leer || (f.Farbe != Weiss && f.Farbe != Schwarz)) {
        return 0;
    }
    // The piece codes run rook, knight, bishop, queen, king, pawn from 0, so the code is the
    // index; for Black, 'N' - 'A' + 'a' gives 'n'.
    const char c = "RNBQKP"[f.Figur];
    return f.Farbe == Weiss ? c : static_cast<char>(c - 'A' + 'a');
}

void Rochaderechte(std::string& s, const TSpielstand& st) {
    const std::size_t vorher = s.size();
    for (const std::uint8_t seite : {Weiss, Schwarz}) {
        const int heim = seite == Weiss ? 1 : 8;
        if (!st.Rochade[seite] || st.Brett(4, heim) != TFeld{Koenig, seite}) {
            continue;
        }
        const char kurz = seite == Weiss ? 'K' : 'k';
        const char lang = seite == Weiss ? 'Q' : 'q';
        // The castling flag falls only when the king moves, so it says nothing about the rooks;
        // each corner has to be looked at.
        if (st.Brett(7, heim) == TFeld{Turm, seite}) {
            s.push_back(kurz);
        }
        if (st.Brett(0, heim) == TFeld{Turm, seite}) {
            s.push_back(lang);
        }
    }
    if (s.size() == vorher) {
        s.push_back('-');
    }
}

// Half-moves since the last pawn move or capture, as far as the record
// tells them; 0 when it does not lead to this game.
[[nodiscard]] int Halbzugzaehler(const TSpielstand& st) {
    if (st.Zugnummer < 1 || (st.Zugfarbe != Weiss && st.Zugfarbe != Schwarz)) {
        return 0;
    }
    // Beyond the record's end the game went on unrecorded.
    if (st.Zugnummer > MaxZuege + 1 || (st.Zugnummer == MaxZuege + 1 && st.Zugfarbe != Weiss)) {
        return 0;
    }
    // ProtokollHalbzuege caps its count at the record's length, so longer games had to be turned
    // away above.
    const int halbzuege = ProtokollHalbzuege(st.Zugnummer, st.Zugfarbe);
    TPartieStand p = Anfangsstand();
    int uhr = 0;
    const auto gang = GeheProtokoll(
        p, TProtokollZuege(st.Protokoll, static_cast<std::size_t>(halbzuege)), ZieheWieProgramm,
        [&uhr](const THalbzug& h, const TPartieStand& vorher, const TPartieStand&, bool) {
            // Asks the board before the move: afterwards a promoted pawn reads as a queen and a
            // captured piece is gone.
            const bool zaehltNeu = vorher.Brett[h.Zug.Von()].Figur == Bauer ||
                                   vorher.Brett[h.Zug.Nach()].Farbe != Keine;
            uhr = zaehltNeu ? 0 : uhr + 1;
        });
    // The walk stops at the first refused move, so a short count means the clock cannot be relied
    // on.
    const bool gleich = gang.Gespielt == static_cast<std::size_t>(halbzuege) &&
                        FuehrtZu(p.Brett, p.Rochade, st.Brett, st.Rochade);
    return gleich ? uhr : 0;
}

} // namespace

std::string FenText(const TSpielstand& Stand) {
    std::string s;
    for (int r = 8; r >= 1; --r) {
        int leer = 0;
        for (int f = 0; f < 8; ++f) {
            const char c = Buchstabe(Stand.Brett(f, r));
            if (c == 0) {
                ++leer;
                continue;
            }
            // A run of empty squares is written when a piece or the rank's end stops it: a lone
            // pawn on e4 gives 4, P, then 3 after the loop.
            if (leer > 0) {
                s.push_back(static_cast<char>('0' + leer));
                leer = 0;
            }
            s.push_back(c);
        }
        if (leer > 0) {
            s.push_back(static_cast<char>('0' + leer));
        }
        if (r > 1) {
            s.push_back('/');
        }
    }
    s += Stand.Zugfarbe == Schwarz ? " b " : " w ";
    Rochaderechte(s, Stand);
    s += " - ";
    s += std::to_string(Halbzugzaehler(Stand));
    s.push_back(' ');
    // FEN counts from 1; only an unset game stands before it.
    s += std::to_string(std::max(Stand.Zugnummer, std::int32_t{1}));
    return s;
}
