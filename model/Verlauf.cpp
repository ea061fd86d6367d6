/*
 * Keeps the game's half-moves as pairs of snapshots, before and after, in `Schritte_`, with
 * `Stehende_` as a cursor: steps below it stand in the game, those from it on can be made again.
 * Gezogen cuts off the steps past the cursor and appends a new one; Zurueck and Vor only move the
 * cursor and copy a snapshot into the game. Under the full rules each step also carries rights and
 * draw bookkeeping, which VollNach derives from the steps before it, so they are worked out in
 * ascending order. Nachspielen rebuilds a history by playing moves on the global `Spiel`, and
 * NachLaden uses that to learn whether a loaded record leads to the loaded game.
 */
#include "Verlauf.h"

#include "Nachspiel.h"
#include "Spielzug.h"

#include <algorithm>

namespace {

TStellung StellungAus(const TSpielstand& s, TErgebnis Ergebnis) {
    return {s.Brett, s.Zugnummer, s.Zugfarbe, s.Rochade, s.ImSchach, Ergebnis};
}

// Neither the result nor the record is written here: the result is read through Ergebnis(), and
// Zurueck and Vor put back the one record entry themselves.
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

// A history restored from bytes may hold anything; only squares of the board
// are looked up.
bool AufDemBrett(TZug z) {
    // Files count from 0 but ranks from 1, so a move of all zero bytes is off the board.
    return z.VonSpalte < 8 && z.NachSpalte < 8 && z.VonReihe >= 1 && z.VonReihe <= 8 &&
           z.NachReihe >= 1 && z.NachReihe <= 8;
}

// Half-moves without a promotion piece: a pawn on the last rank becomes a queen.
TNaechsterVollZug AlsVollZuege(TNaechsterZug Naechster) {
    // The source is moved into the closure, so the function returned owns it and can outlive the
    // parameter.
    return [Naechster = std::move(Naechster)](std::size_t i) -> std::optional<TVollZug> {
        const std::optional<TZug> zug = Naechster(i);
        if (!zug) {
            return std::nullopt;
        }
        return TVollZug{*zug, Leer};
    };
}

// The piece a pawn became on the last rank, Leer when none.
std::uint8_t Umwandlung(const TVerlauf::TSchritt& s) {
    if (!AufDemBrett(s.Zug)) {
        return Leer;
    }
    // Compares the piece that left with the piece that arrived: a pawn from e7 that stands on e8
    // as Dame gives Dame, one that arrives as Bauer gives Leer.
    const bool bauer = s.Vorher.Brett[s.Zug.Von()].Figur == Bauer;
    const std::uint8_t angekommen = s.Nachher.Brett[s.Zug.Nach()].Figur;
    return bauer && angekommen != Bauer ? angekommen : std::uint8_t{Leer};
}

// The full rules' state of a game whose earlier moves are not known.
TVollSchritt Ausgang(const TBrett& Brett, std::uint8_t Zugfarbe,
                     const std::array<TBool, 3>& Rochade) {
    TVollSchritt v;
    // With no earlier positions to compare, the bookkeeping starts at one occurrence; RechteAus
    // gives no en passant file and a half-move count of 0.
    v.Rechte = RechteAus(Brett, Rochade);
    v.Buch = RemisBuchFuer({Brett, Zugfarbe, v.Rechte}, {});
    return v;
}

} // namespace

void TVerlauf::Beginne(TVerlaufGrenze Grenze) {
    Schritte_.clear();
    Stehende_ = 0;
    Anfang_ = Grenze;
    // The cached start state belongs to the first step's position, so it must go with the steps.
    // `Regeln_` stays as it is.
    AnfangVoll_.reset();
}

const TVollSchritt& TVerlauf::AnfangVoll(const TStellung& Erste) {
    // Once the cache is filled `Erste` is ignored, so whoever replaces the first step must reset
    // the cache or set it to match.
    if (!AnfangVoll_) {
        AnfangVoll_ = Ausgang(Erste.Brett, Erste.Zugfarbe, Erste.Rochade);
    }
    return *AnfangVoll_;
}

TVollSchritt TVerlauf::VollNach(std::size_t Index) {
    const TSchritt& s = Schritte_[Index];
    // Reads the state kept with the step before, so every step below Index must already have its
    // `Voll`. For Index 0 this call also fills `AnfangVoll_`, which is dereferenced below.
    const TVollSchritt& vorher = Index == 0 ? AnfangVoll(s.Vorher) : Schritte_[Index - 1].Voll;
    TVollSchritt v;
    v.Rechte =
        AufDemBrett(s.Zug) ? RechteNach(vorher.Rechte, s.Vorher.Brett, s.Zug) : vorher.Rechte;
    v.Umwandlung = Umwandlung(s);
    const TVollSchritt& anfang = *AnfangVoll_;
    // Index + 1 earlier positions exist, asked for newest first. For Index 2, i = 0 reads step 1,
    // i = 1 reads step 0 and i = 2 the state before the first step.
    v.Buch = RemisBuchFuer({s.Nachher.Brett, s.Nachher.Zugfarbe, v.Rechte}, Index + 1,
                           [&](std::size_t i) -> const TRemisBuch& {
                               return i == Index ? anfang.Buch : Schritte_[Index - 1 - i].Voll.Buch;
                           });
    return v;
}

void TVerlauf::VollNachrechnen() {
    // Dropping the cache makes VollNach(0) start again from the first step's board; the loop must
    // ascend because each step builds on the one before.
    AnfangVoll_.reset();
    for (std::size_t i = 0; i < Schritte_.size(); ++i) {
        Schritte_[i].Voll = VollNach(i);
    }
}

void TVerlauf::SetzeRegeln(TRegelwerk Regeln) {
    // Choosing the same rules again must not recompute: that would replace a start state Gezogen
    // carried over from a forgotten half-move, losing its en passant file and half-move count.
    const bool neu = Regeln != Regeln_;
    Regeln_ = Regeln;
    if (neu && Regeln == TRegelwerk::Voll) {
        VollNachrechnen();
    }
}

TVollSchritt TVerlauf::VollStand(const TSpielstand& Jetzt) const {
    // Under the program's rules the `Voll` fields may be left over or empty, so they are passed
    // over and the state is worked out from the board.
    if (Regeln_ == TRegelwerk::Voll) {
        if (Stehende_ > 0) {
            return Schritte_[Stehende_ - 1].Voll;
        }
        if (AnfangVoll_) {
            return *AnfangVoll_;
        }
    }
    return Ausgang(Jetzt.Brett, Jetzt.Zugfarbe, Jetzt.Rochade);
}

bool TVerlauf::Spielbar(TRegelwerk Regeln) const {
    if (Regeln == TRegelwerk::Einfach) {
        // Steps that were taken back are checked too, since Vor could bring them into the game
        // again.
        return std::all_of(Schritte_.begin(), Schritte_.end(), [](const TSchritt& s) {
            if (!AufDemBrett(s.Zug)) {
                return false;
            }
            const bool bauer = s.Vorher.Brett[s.Zug.Von()].Figur == Bauer;
            // A pawn that changes file onto a free square, such as e5 to d6 with nothing on d6,
            // can only have captured en passant.
            const bool enPassant = bauer && s.Zug.NachSpalte != s.Zug.VonSpalte &&
                                   s.Vorher.Brett[s.Zug.Nach()].Farbe == Keine;
            const std::uint8_t umwandlung = Umwandlung(s);
            return !enPassant && (umwandlung == Leer || umwandlung == Dame);
        });
    }
    if (Schritte_.empty()) {
        return true;
    }
    const TStellung& erste = Schritte_.front().Vorher;
    // The rights are carried along locally instead of read from the steps, which keep them only
    // under the full rules.
    TVollRechte rechte = AnfangVoll_ ? AnfangVoll_->Rechte : RechteAus(erste.Brett, erste.Rochade);
    for (const TSchritt& s : Schritte_) {
        const TVollStellung st{s.Vorher.Brett, s.Vorher.Zugfarbe, rechte};
        // Must come before RechteNach: Beurteile turns away squares off the board, which
        // RechteNach would use as indexes.
        if (Beurteile(st, {s.Zug, Umwandlung(s)}) != TVollUrteil::Erlaubt) {
            return false;
        }
        rechte = RechteNach(rechte, s.Vorher.Brett, s.Zug);
    }
    return true;
}

void TVerlauf::Gezogen(const TSpielstand& Vorher, const TSpielstand& Nachher, TZug Zug, bool Ende,
                       TErgebnis ErgebnisVorher, TErgebnis ErgebnisNachher) {
    Schritte_.resize(Stehende_);
    TSchritt s{StellungAus(Vorher, ErgebnisVorher),
               StellungAus(Nachher, ErgebnisNachher),
               Zug,
               false,
               {},
               {},
               Ende};
    if (HatEintrag(s.Vorher)) {
        s.Eingetragen = true;
        // Both entries are read at the mover's number and side from before the move, because the
        // position after it already has the other side to move.
        s.AltEintrag = Vorher.Protokoll(s.Vorher.Zugnummer, s.Vorher.Zugfarbe);
        s.NeuEintrag = Nachher.Protokoll(s.Vorher.Zugnummer, s.Vorher.Zugfarbe);
    }
    Schritte_.push_back(s);
    if (Regeln_ == TRegelwerk::Voll) {
        // The step is appended first because VollNach reads it by its index.
        Schritte_.back().Voll = VollNach(Schritte_.size() - 1);
    }
    // One step comes in per call, so dropping one is enough: the 1001st pushes out the first. Its
    // state after the move becomes the new start state, so rights and half-move count run on, and
    // Zurueck now answers Grenze at the far end.
    if (Schritte_.size() > MaxHalbzuege) {
        if (Regeln_ == TRegelwerk::Voll) {
            AnfangVoll_ = Schritte_.front().Voll;
        }
        Schritte_.pop_front();
        Anfang_ = TVerlaufGrenze::Obergrenze;
    }
    Stehende_ = Schritte_.size();
}

TVerlaufFolge TVerlauf::Zurueck(TSpielstand& s) {
    if (Stehende_ == 0) {
        return Anfang_ == TVerlaufGrenze::Spielbeginn ? TVerlaufFolge::Nichts
                                                      : TVerlaufFolge::Grenze;
    }
    // With 3 steps standing this takes back step 2 and leaves 2 standing. The step stays in the
    // deque for Vor.
    const TSchritt& schritt = Schritte_[--Stehende_];
    StellungIns(schritt.Vorher, s);
    if (schritt.Eingetragen) {
        s.Protokoll(schritt.Vorher.Zugnummer, schritt.Vorher.Zugfarbe) = schritt.AltEintrag;
    }
    return TVerlaufFolge::Erledigt;
}

TVerlaufFolge TVerlauf::Vor(TSpielstand& s) {
    if (Stehende_ == Schritte_.size()) {
        return TVerlaufFolge::Nichts;
    }
    // The mirror of Zurueck: the step at the cursor is the next to be made again, and the cursor
    // then moves past it.
    const TSchritt& schritt = Schritte_[Stehende_++];
    StellungIns(schritt.Nachher, s);
    if (schritt.Eingetragen) {
        s.Protokoll(schritt.Vorher.Zugnummer, schritt.Vorher.Zugfarbe) = schritt.NeuEintrag;
    }
    return TVerlaufFolge::Erledigt;
}

std::optional<TZug> TVerlauf::LetzterZug() const {
    if (Stehende_ == 0) {
        return std::nullopt;
    }
    return Schritte_[Stehende_ - 1].Zug;
}

bool TVerlauf::LetzterZugBeendete() const {
    return Stehende_ > 0 && Schritte_[Stehende_ - 1].Ende;
}

TErgebnis TVerlauf::Ergebnis(TErgebnis Sonst) const {
    if (Stehende_ > 0) {
        return Schritte_[Stehende_ - 1].Nachher.Ergebnis;
    }
    // With everything taken back, the result before the first step counts; `Sonst` is used only
    // for an empty history.
    return Schritte_.empty() ? Sonst : Schritte_.front().Vorher.Ergebnis;
}

void TVerlauf::SetzeLetztesErgebnis(TErgebnis Ergebnis) {
    // The game where it stands is the position after one half-move and before the next.
    if (Stehende_ > 0) {
        Schritte_[Stehende_ - 1].Nachher.Ergebnis = Ergebnis;
    }
    // The same moment is stored twice: with 3 of 5 steps standing it is the end of step 2 and the
    // start of step 3, and both copies must agree.
    if (Stehende_ < Schritte_.size()) {
        Schritte_[Stehende_].Vorher.Ergebnis = Ergebnis;
    }
}

void TVerlauf::LetzterBeendet(TErgebnis Ergebnis) {
    if (Stehende_ > 0) {
        Schritte_[Stehende_ - 1].Nachher.Ergebnis = Ergebnis;
        // SetzeLetztesErgebnis leaves this flag alone; here it is set so that LetzterZugBeendete
        // answers true.
        Schritte_[Stehende_ - 1].Ende = true;
    }
}

TVollRechte TVerlauf::RechteVor(std::size_t i) const {
    if (i > 0) {
        // The rights before half-move i are those after half-move i - 1. For i = 0 without a
        // cached start state the history must not be empty.
        return Schritte_[i - 1].Voll.Rechte;
    }
    if (AnfangVoll_) {
        return AnfangVoll_->Rechte;
    }
    const TStellung& erste = Schritte_.front().Vorher;
    return RechteAus(erste.Brett, erste.Rochade);
}

void TVerlauf::Setze(std::deque<TSchritt> Neu, std::size_t NeuStand, TVerlaufGrenze Grenze) {
    Schritte_ = std::move(Neu);
    // The cursor is capped at the number of steps, so a count that is too large cannot point past
    // the end.
    Stehende_ = std::min(NeuStand, Schritte_.size());
    Anfang_ = Grenze;
    if (Regeln_ == TRegelwerk::Voll) {
        // Whatever `Voll` the steps brought along is overwritten by values worked out from their
        // boards.
        VollNachrechnen();
    } else {
        AnfangVoll_.reset();
    }
}

TNachspiel TVerlauf::Nachspielen(TBool RochadeKeine, const TNaechsterZug& Naechster) {
    return Nachspielen(RochadeKeine, TRegelwerk::Einfach, AlsVollZuege(Naechster));
}

TNachspiel TVerlauf::Nachspielen(TBool RochadeKeine, TRegelwerk Regeln,
                                 const TNaechsterVollZug& Naechster) {
    Beginne();
    // Set before the first move is played, because Gezogen and VollStand act on it during the
    // walk.
    Regeln_ = Regeln;
    TSpielstand& s = Spiel;
    s.Brett = GrundstellungsBrett();
    s.Zugnummer = 1;
    s.Zugfarbe = Weiss;
    s.Rochade = {1, 1, RochadeKeine};
    s.ImSchach = {0, 0};
    s.Protokoll = LeerProtokoll;

    // The walk hands over squares; the piece a promotion names rides beside them.
    std::uint8_t umwandlung = Leer;
    const auto gang = GeheProtokoll(
        s,
        [&Naechster, &umwandlung](std::size_t i) -> std::optional<TZug> {
            const std::optional<TVollZug> zug = Naechster(i);
            if (!zug) {
                return std::nullopt;
            }
            umwandlung = zug->Umwandlung;
            return zug->Zug;
        },
        [this, Regeln, &umwandlung](TSpielstand& Stand, TZug zug) {
            if (Regeln == TRegelwerk::Einfach) {
                return SpieleZug(zug);
            }
            // Gezogen has not yet recorded this move, so this is the state before it. A local copy
            // is enough: the history works out the rights after the move itself.
            TVollRechte rechte = VollStand(Stand).Rechte;
            return SpieleZug(zug, Regeln, umwandlung, rechte);
        },
        [this](const THalbzug& h, const TSpielstand& vorher, const TSpielstand& nachher,
               const TZugAusgang& e) {
            const TErgebnis ergebnisVorher = Ergebnis(TErgebnis::Offen);
            Gezogen(vorher, nachher, h.Zug, e.Matt || e.KoenigGeschlagen, ergebnisVorher,
                    ErgebnisNach(e, false));
        });
    const TNachspiel n{gang.Gespielt, gang.Abgelehnt.has_value()};
    // A stalemate leaves no move to follow it, so only the last one can be one.
    if (Stehende_ > 0 && Ergebnis(TErgebnis::Offen) == TErgebnis::Offen) {
        const TVollSchritt voll = VollStand(s);
        // The draws by rule are asked for only when this leaves the game open, so a result found
        // here takes precedence.
        TErgebnis ergebnis = ErgebnisDerStellung(Regeln, voll.Rechte);
        if (Regeln == TRegelwerk::Voll && ergebnis == TErgebnis::Offen &&
            RemisEnde(voll.Buch, s.Brett) != TRemisGrund::Keiner) {
            ergebnis = TErgebnis::Remis;
        }
        SetzeLetztesErgebnis(ergebnis);
    }
    return n;
}

void TVerlauf::NachLaden(TRegelwerk Regeln) {
    const TSpielLeihe leihe; // the loaded game comes back whatever the replay gives
    // The comparison below needs the loaded game after Nachspielen has overwritten `Spiel`, so it
    // is read from the loan.
    const TSpielstand& geladen = leihe.Vorher();
    const TNachspiel n = Nachspielen(
        geladen.Rochade[Keine], Regeln,
        AlsVollZuege(TProtokollZuege(geladen.Protokoll, 2 * static_cast<std::size_t>(MaxZuege))));
    // Bringing the last half-move back must give exactly the loaded game, so
    // beyond the board the castling bytes, the turn and the record must match
    // byte for byte.
    const TSpielstand& s = Spiel;
    const bool gleich = !n.Abgelehnt &&
                        FuehrtZu(s.Brett, s.Rochade, geladen.Brett, geladen.Rochade) &&
                        s.Rochade == geladen.Rochade && s.Zugnummer == geladen.Zugnummer &&
                        s.Zugfarbe == geladen.Zugfarbe && s.Protokoll == geladen.Protokoll;

    // When the replay matches but holds no half-move, the history stays as Nachspielen left it,
    // empty and with Spielbeginn as its limit.
    if (!gleich) {
        Beginne(geladen.Zugnummer > MaxZuege ? TVerlaufGrenze::ProtokollVoll
                                             : TVerlaufGrenze::FremdeStellung);
    } else if (!Schritte_.empty()) {
        // A load keeps the check flags of the game before it; bringing the
        // last half-move back must give the game exactly as it was loaded.
        Schritte_.back().Nachher.ImSchach = geladen.ImSchach;
    }
}
