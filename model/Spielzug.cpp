#include "Spielzug.h"

#include "Regeln.h"
#include "Spielstand.h"

#include <limits>

TZugErgebnis SpieleZug(TZug Zug) {
    TSpielstand& s = Spiel;
    TZugErgebnis e;
    const TKoord von = Zug.Von();
    const TKoord nach = Zug.Nach();
    // Everything about the moved and the captured piece is read from this
    // copy; castling has already moved its rook on the live board.
    const TBrett gesichert = s.Brett;

    if (!ZugGueltig(von, nach, s.Brett, false)) {
        return e;
    }

    s.Brett[nach] = s.Brett[von];
    s.Brett[von] = s.LeerFeld;

    // A side to move outside its codes can only come from a damaged file; it
    // must not index the per-side tables.
    const bool seiteGueltig = s.Zugfarbe == Weiss || s.Zugfarbe == Schwarz;
    if (KoenigBedroht(s.Zugfarbe, s.Brett)) {
        e.Folge = TZugFolge::SelbstSchach;
        e.WarImSchach = seiteGueltig && s.ImSchach[s.Zugfarbe];
        s.Brett = gesichert;
        return e;
    }

    e.Folge = TZugFolge::Gezogen;
    // From move 280 on the record is full; play goes on unrecorded.
    if (TProtokoll::HatEintrag(s.Zugnummer) && seiteGueltig) {
        s.Protokoll(s.Zugnummer, s.Zugfarbe) = Zug;
    }
    if (seiteGueltig) {
        s.ImSchach[s.Zugfarbe] = 0;
    }

    e.Gezogen = gesichert[von];
    e.Umwandlung = e.Gezogen.Figur == Bauer && ((s.Zugfarbe == Weiss && nach.Reihe == 8) ||
                                                (s.Zugfarbe == Schwarz && nach.Reihe == 1));
    if (e.Umwandlung) {
        s.Brett[nach].Figur = Dame;
    }
    if (e.Gezogen.Figur == Koenig && seiteGueltig) {
        s.Rochade[s.Zugfarbe] = 0;
    }
    e.KoenigGeschlagen = gesichert[nach].Figur == Koenig;

    s.Zugfarbe = Gegner(s.Zugfarbe);
    if (KoenigBedroht(s.Zugfarbe, s.Brett)) {
        s.ImSchach[s.Zugfarbe] = 1;
        e.Schach = true;
        e.Matt = IstMatt(s.Zugfarbe, s.Brett);
    }

    if (s.Zugfarbe == Weiss && s.Zugnummer < std::numeric_limits<std::int32_t>::max()) {
        ++s.Zugnummer;
    }
    return e;
}

namespace {
TErgebnis GewinntGegner(std::uint8_t Seite) {
    return Seite == Weiss ? TErgebnis::SchwarzGewinnt : TErgebnis::WeissGewinnt;
}
} // namespace

TErgebnis ErgebnisNach(const TZugErgebnis& e, bool MitPatt) {
    if (e.Folge != TZugFolge::Gezogen) {
        return TErgebnis::Offen;
    }
    // Spiel.Zugfarbe is already the side that did not move.
    if (e.Matt || e.KoenigGeschlagen) {
        return GewinntGegner(Spiel.Zugfarbe);
    }
    if (MitPatt && !e.Schach && IstMatt(Spiel.Zugfarbe, Spiel.Brett)) {
        return TErgebnis::Remis;
    }
    return TErgebnis::Offen;
}

TErgebnis ErgebnisDerStellung() {
    const std::uint8_t seite = Spiel.Zugfarbe;
    if (seite != Weiss && seite != Schwarz) {
        return TErgebnis::Offen;
    }
    if (!IstMatt(seite, Spiel.Brett)) {
        return TErgebnis::Offen;
    }
    return KoenigBedroht(seite, Spiel.Brett) ? GewinntGegner(seite) : TErgebnis::Remis;
}
