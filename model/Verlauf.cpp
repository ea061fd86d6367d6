#include "Verlauf.h"

#include "Nachspiel.h"
#include "Spielzug.h"

#include <algorithm>

namespace {

TStellung StellungAus(const TSpielstand& s, TErgebnis Ergebnis) {
    return {s.Brett, s.Zugnummer, s.Zugfarbe, s.Rochade, s.ImSchach, Ergebnis};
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
    Stand_ = 0;
    Anfang = Grenze;
}

void TVerlauf::Gezogen(const TSpielstand& Vorher, const TSpielstand& Nachher, TZug Zug, bool Ende,
                       TErgebnis ErgebnisVorher, TErgebnis ErgebnisNachher) {
    Schritte.resize(Stand_);
    TSchritt s{StellungAus(Vorher, ErgebnisVorher),
               StellungAus(Nachher, ErgebnisNachher),
               Zug,
               false,
               {},
               {},
               Ende};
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
    Stand_ = Schritte.size();
}

TVerlaufFolge TVerlauf::Zurueck(TSpielstand& s) {
    if (Stand_ == 0) {
        return Anfang == TVerlaufGrenze::Spielbeginn ? TVerlaufFolge::Nichts
                                                     : TVerlaufFolge::Grenze;
    }
    const TSchritt& schritt = Schritte[--Stand_];
    StellungIns(schritt.Vorher, s);
    if (schritt.Eingetragen) {
        s.Protokoll(schritt.Vorher.Zugnummer, schritt.Vorher.Zugfarbe) = schritt.AltEintrag;
    }
    return TVerlaufFolge::Erledigt;
}

TVerlaufFolge TVerlauf::Vor(TSpielstand& s) {
    if (Stand_ == Schritte.size()) {
        return TVerlaufFolge::Nichts;
    }
    const TSchritt& schritt = Schritte[Stand_++];
    StellungIns(schritt.Nachher, s);
    if (schritt.Eingetragen) {
        s.Protokoll(schritt.Vorher.Zugnummer, schritt.Vorher.Zugfarbe) = schritt.NeuEintrag;
    }
    return TVerlaufFolge::Erledigt;
}

std::optional<TZug> TVerlauf::LetzterZug() const {
    if (Stand_ == 0) {
        return std::nullopt;
    }
    return Schritte[Stand_ - 1].Zug;
}

bool TVerlauf::LetzterZugBeendete() const {
    return Stand_ > 0 && Schritte[Stand_ - 1].Ende;
}

TErgebnis TVerlauf::Ergebnis(TErgebnis Sonst) const {
    if (Stand_ > 0) {
        return Schritte[Stand_ - 1].Nachher.Ergebnis;
    }
    return Schritte.empty() ? Sonst : Schritte.front().Vorher.Ergebnis;
}

void TVerlauf::SetzeLetztesErgebnis(TErgebnis Ergebnis) {
    if (Stand_ > 0) {
        Schritte[Stand_ - 1].Nachher.Ergebnis = Ergebnis;
    }
}

void TVerlauf::Setze(std::deque<TSchritt> Neu, std::size_t NeuStand, TVerlaufGrenze Grenze) {
    Schritte = std::move(Neu);
    Stand_ = std::min(NeuStand, Schritte.size());
    Anfang = Grenze;
}

TNachspiel TVerlauf::Nachspielen(TBool RochadeKeine, const TNaechsterZug& Naechster) {
    Beginne();
    TSpielstand& s = Spiel;
    s.Brett = GrundstellungsBrett();
    s.Zugnummer = 1;
    s.Zugfarbe = Weiss;
    s.Rochade = {1, 1, RochadeKeine};
    s.ImSchach = {0, 0};
    s.Protokoll = LeerProtokoll;

    const auto gang = GeheProtokoll(
        s, Naechster, [](TSpielstand&, TZug zug) { return SpieleZug(zug); },
        [this](const THalbzug& h, const TSpielstand& vorher, const TSpielstand& nachher,
               const TZugErgebnis& e) {
            const TErgebnis ergebnisVorher = Ergebnis(TErgebnis::Offen);
            Gezogen(vorher, nachher, h.Zug, e.Matt || e.KoenigGeschlagen, ergebnisVorher,
                    ErgebnisNach(e, false));
        });
    const TNachspiel n{gang.Gespielt, gang.Abgelehnt.has_value()};
    // A stalemate leaves no move to follow it, so only the last one can be one.
    if (Stand_ > 0 && Ergebnis(TErgebnis::Offen) == TErgebnis::Offen) {
        SetzeLetztesErgebnis(ErgebnisDerStellung());
    }
    return n;
}

void TVerlauf::NachLaden() {
    const TSpielLeihe leihe; // the loaded game comes back whatever the replay gives
    const TSpielstand& geladen = leihe.Vorher();
    const TNachspiel n =
        Nachspielen(geladen.Rochade[Keine],
                    TProtokollZuege(geladen.Protokoll, 2 * static_cast<std::size_t>(MaxZuege)));
    // Bringing the last half-move back must give exactly the loaded game, so
    // beyond the board the castling bytes, the turn and the record must match
    // byte for byte.
    const TSpielstand& s = Spiel;
    const bool gleich = !n.Abgelehnt &&
                        FuehrtZu(s.Brett, s.Rochade, geladen.Brett, geladen.Rochade) &&
                        s.Rochade == geladen.Rochade && s.Zugnummer == geladen.Zugnummer &&
                        s.Zugfarbe == geladen.Zugfarbe && s.Protokoll == geladen.Protokoll;

    if (!gleich) {
        Beginne(geladen.Zugnummer > MaxZuege ? TVerlaufGrenze::ProtokollVoll
                                             : TVerlaufGrenze::FremdeStellung);
    } else if (!Schritte.empty()) {
        // A load keeps the check flags of the game before it; bringing the
        // last half-move back must give the game exactly as it was loaded.
        Schritte.back().Nachher.ImSchach = geladen.ImSchach;
    }
}
