#include "SitzungsJournal.h"

#include "Journal.h"
#include "JournalSchreiber.h"
#include "Spielstand.h"
#include "Text.h"

#include <optional>
#include <span>
#include <utility>

namespace {

std::string Name(const std::string& Wert) {
    return IstBekannt(Wert) ? OhneRichtungszeichen(Wert) : "?";
}

// The question for an offered game; nothing when the session cannot take it.
// The game is tried on a scratch session over the borrowed live game, so the
// program's own session stays untouched until the user says yes.
std::optional<std::string> Angebot(std::span<const std::uint8_t> Zustand) {
    const TSpielLeihe leihe;
    TSitzung probe;
    if (!probe.Wiederherstellen(Zustand)) {
        return std::nullopt;
    }
    const TPartiedaten daten = probe.Daten();
    std::string wer;
    if (IstBekannt(daten.White) || IstBekannt(daten.Black)) {
        wer = Text({Name(daten.White), " – ", Name(daten.Black), ", "});
    }
    return Text({"Die letzte Partie (", wer, "Zug ", std::to_string(Spiel.Zugnummer),
                 ") wurde nicht gesichert. Wiederherstellen?"});
}

} // namespace

TSitzungsJournal::TSitzungsJournal(TSitzung& Sitzung, TJournalPlatz Platz, TFehlerMeldung BeiFehler)
    : schreiber_(std::make_shared<TJournalSchreiber>(std::move(Platz), std::move(BeiFehler))) {
    Sitzung.BeiAenderung([&Sitzung, weg = std::weak_ptr(schreiber_)](TAenderung) {
        const auto schreiber = weg.lock();
        if (!schreiber) {
            return;
        }
        // A game just loaded or saved is in its file, and a new game without
        // a move or data holds nothing to lose; the journal would only offer
        // them back.
        const bool nichtsDrin =
            Sitzung.NeuGestartet() && Sitzung.Halbzuege() == 0 && !Sitzung.HatDaten();
        if (Sitzung.Ungesichert() && !nichtsDrin) {
            schreiber->Melde(Sitzung.Zustand());
        } else {
            schreiber->Sauber(true);
        }
    });
}

TSitzungsJournal::~TSitzungsJournal() = default;

void TSitzungsJournal::Verwerfen() {
    schreiber_->Verwerfen();
}

void TSitzungsJournal::Abwarten() {
    schreiber_->Abwarten();
}

TJournalBeginn BeginneJournal(TSitzung& Sitzung, const std::string& Ordner,
                              const std::function<bool(const std::string&)>& Frage,
                              TSitzungsJournal::TFehlerMeldung BeiFehler) {
    TJournalStart start = JournalStarten(Ordner);
    TJournalBeginn beginn;
    // Whatever could not be offered is told in one box, with the folder's troubles.
    beginn.Meldung = start.Meldung;
    for (std::size_t i = 0; i < start.Funde.size() && !beginn.Wiederhergestellt; ++i) {
        const auto frage = Angebot(start.Funde[i].Zustand);
        if (!frage) {
            const std::string text = start.Beiseitelegen(
                i, "Der Spielstand darin ist unvollständig oder widersprüchlich.");
            beginn.Meldung += (beginn.Meldung.empty() ? "" : "\n\n") + text;
        } else if (Frage(*frage) && Sitzung.Wiederherstellen(start.Funde[i].Zustand)) {
            start.Annehmen(i);
            beginn.Wiederhergestellt = true;
        } else {
            start.Ablehnen(i);
        }
    }
    beginn.Journal =
        std::make_unique<TSitzungsJournal>(Sitzung, std::move(start.Eigener), std::move(BeiFehler));
    return beginn;
}

std::string NutzerJournalOrdner() {
    return JournalOrdner();
}
