#include "Verlauf.h"

#include "Spielzug.h"

namespace {

TStellung StellungAus(const TSpielstand& s) {
    return {s.Brett, s.Zugnummer, s.Zugfarbe, s.Rochade, s.ImSchach};
}

void StellungIns(const TStellung& Stellung, TSpielstand& s) {
    s.Brett = Stellung.Brett;
    s.Zugnummer = Stellung.Zugnummer;
    s.Zugfarbe = Stellung.Zugfarbe;
    s.Rochade = Stellung.Rochade;
    s.ImSchach = Stellung.ImSchach;
}

// The move entry writes the record only here, and only for a real side.
bool HatEintrag(const TStellung& Stellung) {
    return TProtokoll::HatEintrag(Stellung.Zugnummer) &&
           (Stellung.Zugfarbe == Weiss || Stellung.Zugfarbe == Schwarz);
}

} // namespace

void TVerlauf::Beginne(TVerlaufGrenze Grenze) {
    Schritte.clear();
    Stand = 0;
    Anfang = Grenze;
}

void TVerlauf::Gezogen(const TSpielstand& Vorher, const TSpielstand& Nachher, TZug Zug, bool Ende) {
    Schritte.resize(Stand);
    TSchritt s{StellungAus(Vorher), StellungAus(Nachher), Zug, false, {}, {}, Ende};
    if (HatEintrag(s.Vorher)) {
        s.Eingetragen = true;
        s.AltEintrag = Vorher.Protokoll(s.Vorher.Zugnummer, s.Vorher.Zugfarbe);
        s.NeuEintrag = Nachher.Protokoll(s.Vorher.Zugnummer, s.Vorher.Zugfarbe);
    }
    Schritte.push_back(s);
    if (Schritte.size() > MaxHalbzuege) {
        Schritte.pop_front();
        Anfang = TVerlaufGrenze::Obergrenze;
    }
    Stand = Schritte.size();
}

TVerlaufFolge TVerlauf::Zurueck(TSpielstand& s) {
    if (Stand == 0) {
        return Anfang == TVerlaufGrenze::Spielbeginn ? TVerlaufFolge::Nichts
                                                     : TVerlaufFolge::Grenze;
    }
    const TSchritt& schritt = Schritte[--Stand];
    StellungIns(schritt.Vorher, s);
    if (schritt.Eingetragen) {
        s.Protokoll(schritt.Vorher.Zugnummer, schritt.Vorher.Zugfarbe) = schritt.AltEintrag;
    }
    return TVerlaufFolge::Erledigt;
}

TVerlaufFolge TVerlauf::Vor(TSpielstand& s) {
    if (Stand == Schritte.size()) {
        return TVerlaufFolge::Nichts;
    }
    const TSchritt& schritt = Schritte[Stand++];
    StellungIns(schritt.Nachher, s);
    if (schritt.Eingetragen) {
        s.Protokoll(schritt.Vorher.Zugnummer, schritt.Vorher.Zugfarbe) = schritt.NeuEintrag;
    }
    return TVerlaufFolge::Erledigt;
}

std::optional<TZug> TVerlauf::LetzterZug() const {
    if (Stand == 0) {
        return std::nullopt;
    }
    return Schritte[Stand - 1].Zug;
}

bool TVerlauf::LetzterZugBeendete() const {
    return Stand > 0 && Schritte[Stand - 1].Ende;
}

void TVerlauf::NachLaden() {
    const TSpielstand geladen = Spiel;
    Beginne();

    // The starting position; the third castling byte means nothing to the game
    // and rides along from the file.
    TSpielstand& s = Spiel;
    s.Brett = GrundstellungsBrett();
    s.Zugnummer = 1;
    s.Zugfarbe = Weiss;
    s.Rochade = {1, 1, geladen.Rochade[Keine]};
    s.ImSchach = {0, 0};
    s.Protokoll = LeerProtokoll;

    bool gespielt = true;
    {
        const TStilleAnzeige still;
        for (int halbzug = 0; gespielt && halbzug < 2 * MaxZuege; ++halbzug) {
            const std::int32_t nummer = halbzug / 2 + 1;
            const TZug zug = geladen.Protokoll(nummer, halbzug % 2);
            if (zug.IstLeer()) {
                break; // the record ends here
            }
            const TSpielstand vorher = s;
            const TZugErgebnis e = SpieleZug(zug);
            gespielt = e.Folge == TZugFolge::Gezogen;
            if (gespielt) {
                Gezogen(vorher, s, zug, e.Matt || e.KoenigGeschlagen);
            }
        }
    }
    const bool gleich = gespielt && s.Brett == geladen.Brett && s.Zugnummer == geladen.Zugnummer &&
                        s.Zugfarbe == geladen.Zugfarbe && s.Rochade == geladen.Rochade &&
                        s.Protokoll == geladen.Protokoll;
    Spiel = geladen;

    if (!gleich) {
        Beginne(geladen.Zugnummer > MaxZuege ? TVerlaufGrenze::ProtokollVoll
                                             : TVerlaufGrenze::FremdeStellung);
    } else if (!Schritte.empty()) {
        // A load keeps the check flags of the game before it; bringing the
        // last half-move back must give the game exactly as it was loaded.
        Schritte.back().Nachher.ImSchach = geladen.ImSchach;
    }
}
