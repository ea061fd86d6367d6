#include "SitzungsJournal.h"

#include <utility>

TSitzungsJournal::TSitzungsJournal(TSitzung& Sitzung, TJournalPlatz Platz,
                                   TJournalSchreiber::TFehlerMeldung BeiFehler)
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
            Sitzung.NeuGestartet() && Sitzung.Verlauf().Laenge() == 0 && !Sitzung.HatDaten();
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
