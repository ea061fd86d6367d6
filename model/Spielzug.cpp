#include "Spielzug.h"

#include "Regeln.h"
#include "Spielstand.h"

#include <limits>

TZugAusgang SpieleZug(TZug Zug) {
    TSpielstand& s = Spiel;
    TZugAusgang e;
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
        e.NeueFigur = Dame;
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

[[nodiscard]] bool IstSeite(std::uint8_t Farbe) {
    return Farbe == Weiss || Farbe == Schwarz;
}

// The full rules on the live game. The castling rook and a pawn taken en
// passant are drawn only once the move stands: a refused move leaves the
// screen as the caller left it.
TZugAusgang SpieleVoll(TZug Zug, std::uint8_t Umwandlung, TVollRechte& Rechte) {
    TSpielstand& s = Spiel;
    TZugAusgang e;
    e.Regeln = TRegelwerk::Voll;
    const std::uint8_t seite = s.Zugfarbe;
    TVollStellung st{s.Brett, seite, Rechte};
    const TVollZug zug{Zug, Umwandlung};
    const TVollUrteil urteil = Beurteile(st, zug);
    if (urteil == TVollUrteil::Regelwidrig) {
        return e;
    }
    if (urteil == TVollUrteil::SelbstSchach) {
        e.Folge = TZugFolge::SelbstSchach;
        e.WarImSchach = ImSchach(st);
        return e;
    }
    e.Folge = TZugFolge::Gezogen;
    e.Gezogen = s.Brett[Zug.Von()];
    e.KoenigGeschlagen = s.Brett[Zug.Nach()].Figur == Koenig;
    const TVollWirkung w = Ziehe(st, zug);
    if (BrettAnzeige != nullptr && w.Rochade) {
        BrettAnzeige->ZeichneFigur(s.Bildversatz[seite] + Turm, w.TurmNach);
        BrettAnzeige->FuelleFeld(w.TurmVon);
    }
    if (BrettAnzeige != nullptr && w.EnPassant) {
        BrettAnzeige->FuelleFeld(w.Geschlagen);
    }
    s.Brett = st.Brett;
    Rechte = st.Rechte;
    e.EnPassant = w.EnPassant;
    e.Umwandlung = w.Umwandlung != Leer;
    e.NeueFigur = w.Umwandlung;
    if (TProtokoll::HatEintrag(s.Zugnummer)) {
        s.Protokoll(s.Zugnummer, seite) = Zug;
    }
    s.ImSchach[seite] = 0;
    if (e.Gezogen.Figur == Koenig) {
        s.Rochade[seite] = 0;
    }
    s.Zugfarbe = st.Zugfarbe;
    const bool hatZug = HatLegalenZug(st);
    if (ImSchach(st)) {
        s.ImSchach[s.Zugfarbe] = 1;
        e.Schach = true;
        e.Matt = !hatZug;
    } else {
        e.Patt = !hatZug;
    }
    if (s.Zugfarbe == Weiss && s.Zugnummer < std::numeric_limits<std::int32_t>::max()) {
        ++s.Zugnummer;
    }
    return e;
}

TErgebnis GewinntGegner(std::uint8_t Seite) {
    return Seite == Weiss ? TErgebnis::SchwarzGewinnt : TErgebnis::WeissGewinnt;
}
} // namespace

TZugAusgang SpieleZug(TZug Zug, TRegelwerk Regeln, std::uint8_t Umwandlung, TVollRechte& Rechte) {
    // A side outside its codes (only a damaged file brings one) has no moves
    // under the full rules; the program's rules judge it as they always did.
    if (Regeln == TRegelwerk::Voll && IstSeite(Spiel.Zugfarbe)) {
        return SpieleVoll(Zug, Umwandlung, Rechte);
    }
    const TBrett vorher = Spiel.Brett;
    const TZugAusgang e = SpieleZug(Zug);
    if (e.Folge == TZugFolge::Gezogen) {
        Rechte = RechteNach(Rechte, vorher, Zug);
    }
    return e;
}

TErgebnis ErgebnisNach(const TZugAusgang& e, bool MitPatt) {
    if (e.Folge != TZugFolge::Gezogen) {
        return TErgebnis::Offen;
    }
    // Spiel.Zugfarbe is already the side that did not move.
    if (e.Matt || e.KoenigGeschlagen) {
        return GewinntGegner(Spiel.Zugfarbe);
    }
    if (e.Regeln == TRegelwerk::Voll) {
        return e.Patt ? TErgebnis::Remis : TErgebnis::Offen;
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

TErgebnis ErgebnisDerStellung(TRegelwerk Regeln, const TVollRechte& Rechte) {
    const std::uint8_t seite = Spiel.Zugfarbe;
    if (Regeln == TRegelwerk::Einfach || !IstSeite(seite)) {
        return ErgebnisDerStellung();
    }
    const TVollStellung st{Spiel.Brett, seite, Rechte};
    if (HatLegalenZug(st)) {
        return TErgebnis::Offen;
    }
    return ImSchach(st) ? GewinntGegner(seite) : TErgebnis::Remis;
}
