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
        // A game just loaded or saved is in its file; the journal would only
        // offer it back.
        if (Sitzung.Ungesichert()) {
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
