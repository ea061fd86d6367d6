// The session's changes and state in words, for a screen reader.
#include "Sitzung.h"

#include "SitzungIntern.h"

#include "Notation.h"
#include "Spielstand.h"
#include "Text.h"
#include "Verlauf.h"
#include "Worte.h"

namespace {

// Ansage cuts this ending off a move's text, so it must match byte for byte what the move wording
// appends for mate; otherwise the game end is told as a captured king.
constexpr std::string_view Matt = ", Schachmatt";

} // namespace

// Full-rules wording comes first; VollHalbzugText yields nothing for a move it cannot tell that
// way, and the plain wording is then built from the position before the move.
std::string TSitzung::HalbzugInWorten(std::size_t i) const {
    if (auto voll = VollHalbzugText(i)) {
        return SanInWorten(*voll);
    }
    const TVerlauf::TSchritt& s = Verlauf_->Schritt(i);
    return ZugInWorten(s.Vorher.Brett, s.Vorher.Zugfarbe, s.Zug);
}

// "Schwarz Springer f6": a half-move of the history named with its side.
std::string TSitzung::HalbzugMitSeite(std::size_t i) const {
    return Text({SeiteInWorten(Verlauf_->Schritt(i).Vorher.Zugfarbe), " ", HalbzugInWorten(i)});
}

// Builds the announcement from the last change in Letzte_ and the state after it. An empty string
// means there is nothing to say.
std::string TSitzung::Ansage() const {
    const std::size_t stand = Verlauf_->Stehende();
    switch (Letzte_.Art) {
    case TAenderung::Zug: {
        if (stand == 0) {
            return {};
        }
        const TVerlauf::TSchritt& s = Verlauf_->Schritt(stand - 1);
        const std::uint8_t seite = s.Vorher.Zugfarbe;
        std::string worte = HalbzugInWorten(stand - 1);
        std::string text = Text({SeiteInWorten(seite), ": "});
        // The ending is added only when this very move closed an open game.
        if (Ergebnis_ == TErgebnis::Offen || Letzte_.ErgebnisVorher != TErgebnis::Offen) {
            return text + worte;
        }
        // The move that ends the game says how, once.
        TEnde ende = TEnde::KoenigGeschlagen;
        if (Ergebnis_ == TErgebnis::Remis && Regeln_ == TRegelwerk::Voll) {
            // A draw by rule, unless the side to move has no move at all.
            const TVollSchritt v = Verlauf_->VollStand(Spiel);
            const TRemisGrund grund = RemisEnde(v.Buch, Spiel.Brett);
            // Stalemate wins over a draw by rule, the same precedence NachVollZug keeps; it drops
            // through to the Patt wording below.
            if (grund != TRemisGrund::Keiner &&
                ErgebnisDerStellung(Regeln_, v.Rechte) == TErgebnis::Offen) {
                return Text({text, worte, ". ", RemisText(grund)});
            }
        }
        if (Ergebnis_ == TErgebnis::Remis) {
            ende = TEnde::Patt;
        } else if (worte.ends_with(Matt)) {
            // The mate is told by the closing sentence instead, so it isn't spoken twice.
            worte.resize(worte.size() - Matt.size());
            ende = TEnde::Matt;
        }
        return Text({text, worte, ". ", EndeInWorten(ende, seite, Ergebnis_)});
    }
    case TAenderung::Zurueck:
        // Going from 5 standing half-moves to 4, the one taken back has index 4, which is stand
        // itself; going from 4 to 5, the one replayed is stand - 1, again 4.
        if (stand + 1 == Letzte_.StehendeVorher) {
            return "Zurückgenommen: " + HalbzugMitSeite(stand);
        }
        if (stand == Letzte_.StehendeVorher + 1 && stand > 0) {
            return "Wiederholt: " + HalbzugMitSeite(stand - 1);
        }
        // Must come before the jump text, where stand - 1 would wrap around at zero. Taking back a
        // lone first move has already been told above.
        if (stand == 0) {
            return "Zurück zum Anfang";
        }
        return Text({stand < Letzte_.StehendeVorher ? "Zurück zu: " : "Vor zu: ",
                     HalbzugMitSeite(stand - 1)});
    case TAenderung::Neu:
        // Wiederherstellen reports the same change, so a game that was not freshly started, or
        // that already has half-moves, is described in full.
        if (NeuGestartet_ && Verlauf_->Laenge() == 0) {
            return "Neues Spiel, Weiß am Zug";
        }
        return StandInWorten();
    case TAenderung::Ende:
        if (Letzte_.Aufgegeben) {
            return EndeInWorten(TEnde::Aufgabe, Spiel.Zugfarbe, Ergebnis_);
        }
        if (Ergebnis_ == TErgebnis::Remis && Letzte_.ErgebnisVorher == TErgebnis::Offen) {
            return EndeInWorten(TEnde::Vereinbart, Spiel.Zugfarbe, Ergebnis_);
        }
        return {};
    case TAenderung::Daten:
        // Edited data is worth a word only when the result changed with it.
        if (Ergebnis_ == Letzte_.ErgebnisVorher) {
            return {};
        }
        return Ergebnis_ == TErgebnis::Offen
                   ? "Ergebnis gelöscht, die Partie ist offen"
                   : EndeInWorten(TEnde::Eingetragen, Spiel.Zugfarbe, Ergebnis_);
    case TAenderung::Regeln:
        return Regeln_ == TRegelwerk::Voll ? "Vollständige Regeln an"
                                           : "Vollständige Regeln aus, vereinfachte Regeln";
    case TAenderung::Gesichert:
        break;
    }
    return {};
}

std::string TSitzung::StandInWorten() const {
    std::string text;
    // A result takes precedence over Offen_, so a finished game is still described when none is
    // open.
    if (Ergebnis_ != TErgebnis::Offen) {
        text = Text(
            {"Partie beendet: ", SiegerInWorten(Ergebnis_), " (", ErgebnisText(Ergebnis_), ")"});
    } else if (!Offen_) {
        return "Kein Spiel; ein Spiel starten oder laden";
    } else {
        // Anything but Schwarz counts as Weiss, which keeps the index into ImSchach on one of the
        // two sides.
        const std::uint8_t seite = Spiel.Zugfarbe == Schwarz ? Schwarz : Weiss;
        text = Text({SeiteInWorten(seite), " am Zug, Zug ", std::to_string(Spiel.Zugnummer)});
        if (Spiel.ImSchach[seite]) {
            text += ", im Schach";
        }
    }
    if (const std::size_t stand = Verlauf_->Stehende(); stand > 0) {
        const TVerlauf::TSchritt& s = Verlauf_->Schritt(stand - 1);
        text += Text(
            {". Letzter Zug: ", SeiteInWorten(s.Vorher.Zugfarbe), " ", HalbzugDeutsch(stand - 1)});
    }
    if (Regeln_ == TRegelwerk::Voll) {
        text += ". Vollständige Regeln";
    }
    return text;
}
