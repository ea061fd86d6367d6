// The session's changes and state in words, for a screen reader.
#include "Sitzung.h"

#include "Notation.h"
#include "Spielstand.h"
#include "Text.h"
#include "Verlauf.h"
#include "Worte.h"

namespace {

constexpr std::string_view Matt = ", Schachmatt";

// "Schwarz Springer f6": a half-move of the history named with its side.
std::string HalbzugInWorten(const TVerlauf::TSchritt& Schritt) {
    const std::uint8_t seite = Schritt.Vorher.Zugfarbe;
    return Text({SeiteInWorten(seite), " ", ZugInWorten(Schritt.Vorher.Brett, seite, Schritt.Zug)});
}

} // namespace

std::string TSitzung::Ansage() const {
    const std::size_t stand = Verlauf_->Stand();
    switch (Letzte_.Art) {
    case TAenderung::Zug: {
        if (stand == 0) {
            return {};
        }
        const TVerlauf::TSchritt& s = Verlauf_->Schritt(stand - 1);
        const std::uint8_t seite = s.Vorher.Zugfarbe;
        std::string worte = ZugInWorten(s.Vorher.Brett, seite, s.Zug);
        std::string text = Text({SeiteInWorten(seite), ": "});
        if (Ergebnis_ == TErgebnis::Offen || Letzte_.ErgebnisVorher != TErgebnis::Offen) {
            return text + worte;
        }
        // The move that ends the game says how, once.
        TEnde ende = TEnde::KoenigGeschlagen;
        if (Ergebnis_ == TErgebnis::Remis) {
            ende = TEnde::Patt;
        } else if (worte.ends_with(Matt)) {
            worte.resize(worte.size() - Matt.size());
            ende = TEnde::Matt;
        }
        return Text({text, worte, ". ", EndeInWorten(ende, seite, Ergebnis_)});
    }
    case TAenderung::Zurueck:
        if (stand + 1 == Letzte_.StandVorher) {
            return "Zurückgenommen: " + HalbzugInWorten(Verlauf_->Schritt(stand));
        }
        if (stand == Letzte_.StandVorher + 1 && stand > 0) {
            return "Wiederholt: " + HalbzugInWorten(Verlauf_->Schritt(stand - 1));
        }
        if (stand == 0) {
            return "Zurück zum Anfang";
        }
        return Text({stand < Letzte_.StandVorher ? "Zurück zu: " : "Vor zu: ",
                     HalbzugInWorten(Verlauf_->Schritt(stand - 1))});
    case TAenderung::Neu:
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
        if (Ergebnis_ == Letzte_.ErgebnisVorher) {
            return {};
        }
        return Ergebnis_ == TErgebnis::Offen
                   ? "Ergebnis gelöscht, die Partie ist offen"
                   : EndeInWorten(TEnde::Eingetragen, Spiel.Zugfarbe, Ergebnis_);
    case TAenderung::Gesichert:
        break;
    }
    return {};
}

std::string TSitzung::StandInWorten() const {
    std::string text;
    if (Ergebnis_ != TErgebnis::Offen) {
        text = Text(
            {"Partie beendet: ", SiegerInWorten(Ergebnis_), " (", ErgebnisText(Ergebnis_), ")"});
    } else if (!Offen_) {
        return "Kein Spiel; ein Spiel starten oder laden";
    } else {
        const std::uint8_t seite = Spiel.Zugfarbe == Schwarz ? Schwarz : Weiss;
        text = Text({SeiteInWorten(seite), " am Zug, Zug ", std::to_string(Spiel.Zugnummer)});
        if (Spiel.ImSchach[seite]) {
            text += ", im Schach";
        }
    }
    if (const std::size_t stand = Verlauf_->Stand(); stand > 0) {
        const TVerlauf::TSchritt& s = Verlauf_->Schritt(stand - 1);
        text += Text({". Letzter Zug: ", SeiteInWorten(s.Vorher.Zugfarbe), " ",
                      DeutscherSanText(s.Vorher.Brett, s.Vorher.Zugfarbe, s.Zug)});
    }
    return text;
}
