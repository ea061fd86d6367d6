// The session under the full rules of chess: the switch, the promotion piece
// asked for, the draws the rules call or let a player claim, and how the
// game's record is told when it holds moves the program's rules do not know.
#include "Sitzung.h"

#include "SitzungIntern.h"

#include "Notation.h"
#include "Regeln.h"
#include "Verlauf.h"
#include "VolleRegeln.h"

namespace {

// The piece a pawn became on the last rank, Leer when none.
std::uint8_t UmwandlungIn(const TVerlauf::TSchritt& s) {
    if (!AufDemBrett(s.Zug)) {
        return Leer;
    }
    const bool bauer = s.Vorher.Brett[s.Zug.Von()].Figur == Bauer;
    const std::uint8_t angekommen = s.Nachher.Brett[s.Zug.Nach()].Figur;
    return bauer && angekommen != Bauer ? angekommen : std::uint8_t{Leer};
}

// A pawn's diagonal step to an empty square: it took en passant.
bool IstEnPassant(const TVerlauf::TSchritt& s) {
    return AufDemBrett(s.Zug) && s.Vorher.Brett[s.Zug.Von()].Figur == Bauer &&
           s.Zug.VonSpalte != s.Zug.NachSpalte && s.Vorher.Brett[s.Zug.Nach()].Farbe == Keine;
}

bool IstUnterverwandlung(std::uint8_t Figur) {
    return Figur != Leer && Figur != Dame;
}

} // namespace

std::string_view RemisText(TRemisGrund Grund) {
    switch (Grund) {
    case TRemisGrund::Dreifach:
        return "Dreimalige Stellungswiederholung – Remis kann beansprucht werden";
    case TRemisGrund::FuenfzigZuege:
        return "50 Züge ohne Schlagen und ohne Bauernzug – Remis kann beansprucht werden";
    case TRemisGrund::Fuenffach:
        return "Fünfmalige Stellungswiederholung – die Partie endet remis";
    case TRemisGrund::FuenfundsiebzigZuege:
        return "75 Züge ohne Schlagen und ohne Bauernzug – die Partie endet remis";
    case TRemisGrund::ToteStellung:
        return "Kein Matt mehr möglich – die Partie endet remis";
    case TRemisGrund::Keiner:
        break;
    }
    return {};
}

std::string TSitzung::SetzeRegeln(TRegelwerk Regeln) {
    if (Regeln == Regeln_) {
        return {};
    }
    Regeln_ = Regeln;
    Verlauf_->SetzeRegeln(Regeln);
    std::string text;
    if (!Verlauf_->Spielbar(Regeln)) {
        text = Regeln == TRegelwerk::Voll
                   ? "Nicht jeder Zug dieser Partie ist nach den vollständigen Regeln erlaubt "
                     "(etwa eine Rochade aus dem, durch das oder ins Schach). Die Partie bleibt, "
                     "wie sie ist; die vollständigen Regeln gelten ab dem nächsten Zug."
                   : "Diese Partie enthält einen Schlag en passant oder eine Umwandlung in "
                     "Turm, Läufer oder Springer, die die vereinfachten Regeln nicht kennen. Die "
                     "Partie bleibt, wie sie ist; die vereinfachten Regeln gelten ab dem nächsten "
                     "Zug.";
    }
    Gemeldet(TAenderung::Regeln, false);
    return text;
}

TFeldAusgang TSitzung::Umwandeln(std::uint8_t Figur) {
    TFeldAusgang e;
    if (!Umwandlung_) {
        return e;
    }
    e.Zug = *Umwandlung_;
    Umwandlung_.reset();
    if (Figur == Leer) {
        return e;
    }
    Spiel.AktZug = e.Zug;
    Spiele(e, Figur);
    return e;
}

bool TSitzung::HatUnterverwandlung() const {
    for (std::size_t i = 0; i < Verlauf_->Stehende(); ++i) {
        if (IstUnterverwandlung(UmwandlungIn(Verlauf_->Schritt(i)))) {
            return true;
        }
    }
    return false;
}

bool TSitzung::BrauchtUmwandlung(TZug Zug) const {
    const std::uint8_t seite = Spiel.Zugfarbe;
    if (Regeln_ != TRegelwerk::Voll || (seite != Weiss && seite != Schwarz) || !AufDemBrett(Zug)) {
        return false;
    }
    const TFeld stein = Spiel.Brett[Zug.Von()];
    if (stein.Figur != Bauer || stein.Farbe != seite || Zug.NachReihe != (seite == Weiss ? 8 : 1)) {
        return false;
    }
    // Only a move that stands once its piece is known is asked about; any
    // other gets its message at once.
    return Beurteile({Spiel.Brett, seite, Rechte()}, {Zug, Dame}) == TVollUrteil::Erlaubt;
}

TVollRechte TSitzung::Rechte() const {
    return Verlauf_->VollStand(Spiel).Rechte;
}

void TSitzung::NachVollZug(TFeldAusgang& e, bool& Ende) {
    if (Ende || Ergebnis_ != TErgebnis::Offen) {
        return; // mate and stalemate come first
    }
    const TVollSchritt v = Verlauf_->VollStand(Spiel);
    if (const TRemisGrund grund = RemisEnde(v.Buch, Spiel.Brett); grund != TRemisGrund::Keiner) {
        Ergebnis_ = TErgebnis::Remis;
        Verlauf_->LetzterBeendet(Ergebnis_);
        Ende = true;
        e.Remis.emplace_back(RemisText(grund));
        return;
    }
    // Each arises with one half-move: a position's third occurrence, the hundredth half-move.
    if (DreifachNeu(v.Buch)) {
        e.Remis.emplace_back(RemisText(TRemisGrund::Dreifach));
    }
    if (FuenfzigNeu(v.Buch)) {
        e.Remis.emplace_back(RemisText(TRemisGrund::FuenfzigZuege));
    }
}

TErgebnis TSitzung::BrettErgebnis() const {
    if (Regeln_ == TRegelwerk::Einfach) {
        return ErgebnisDerStellung();
    }
    const TVollSchritt v = Verlauf_->VollStand(Spiel);
    const TErgebnis e = ErgebnisDerStellung(Regeln_, v.Rechte);
    if (e == TErgebnis::Offen && RemisEnde(v.Buch, Spiel.Brett) != TRemisGrund::Keiner) {
        return TErgebnis::Remis;
    }
    return e;
}

TRegelwerk TSitzung::Erzaehlregeln() const {
    // A game is told by the rules it was played by where a switch in between
    // left moves the rules in force do not know.
    if (!Verlauf_->Spielbar(Regeln_)) {
        const TRegelwerk andere =
            Regeln_ == TRegelwerk::Voll ? TRegelwerk::Einfach : TRegelwerk::Voll;
        if (Verlauf_->Spielbar(andere)) {
            return andere;
        }
    }
    return Regeln_;
}

std::vector<std::uint8_t> TSitzung::Umwandlungen() const {
    std::vector<std::uint8_t> u(Anfang(), Leer);
    for (std::size_t i = 0; i < Verlauf_->Stehende(); ++i) {
        u.push_back(UmwandlungIn(Verlauf_->Schritt(i)));
    }
    return u;
}

std::optional<std::string> TSitzung::VollHalbzugText(std::size_t i) const {
    const TVerlauf::TSchritt& s = Verlauf_->Schritt(i);
    const std::uint8_t umwandlung = UmwandlungIn(s);
    const bool enPassant = IstEnPassant(s);
    if (!AufDemBrett(s.Zug) ||
        (Regeln_ == TRegelwerk::Einfach && !enPassant && !IstUnterverwandlung(umwandlung))) {
        return std::nullopt;
    }
    TVollRechte rechte = Verlauf_->RechteVor(i);
    if (Regeln_ == TRegelwerk::Einfach) {
        // The history keeps no rights under the program's rules; a pawn's
        // move needs none but the one it took.
        rechte = {0, enPassant ? static_cast<std::int8_t>(s.Zug.NachSpalte) : std::int8_t{-1}, 0};
    }
    const TVollStellung vorher{s.Vorher.Brett, s.Vorher.Zugfarbe, rechte};
    const TVollZug zug{s.Zug, umwandlung};
    // A move the program's rules played before the switch (a castling
    // through check) is told as they tell it.
    if (Beurteile(vorher, zug) != TVollUrteil::Erlaubt) {
        return std::nullopt;
    }
    return VollDeutscherSanText(vorher, zug);
}
