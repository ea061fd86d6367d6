#pragma once
// Keeps a session's journal (JournalSchreiber.h) up to date: it listens to the
// session's change notification and hands the writer thread a copy of the
// whole state, or tells it that the state is saved. The copy is made here, on
// the caller's thread, while the state is whole; the disk is never touched
// here.

#include "JournalSchreiber.h"
#include "Sitzung.h"

#include <memory>

class TSitzungsJournal {
public:
    // Listens to `Sitzung` from now on. Either may end first: the session's
    // listener outlives this object harmlessly.
    TSitzungsJournal(TSitzung& Sitzung, TJournalPlatz Platz,
                     TJournalSchreiber::TFehlerMeldung BeiFehler = {});
    TSitzungsJournal(const TSitzungsJournal&) = delete;
    TSitzungsJournal& operator=(const TSitzungsJournal&) = delete;
    // Writes what is still pending; an unsaved game stays for the next start.
    ~TSitzungsJournal();

    // The user chose not to keep the game: the journal is gone when this returns.
    void Verwerfen();
    // Waits until every change so far is on the disk.
    void Abwarten();
    [[nodiscard]] const TJournalSchreiber& Schreiber() const { return *schreiber_; }

private:
    // Shared with the session's listener, which outlives this object: once it
    // is gone, the listener finds no writer and does nothing.
    std::shared_ptr<TJournalSchreiber> schreiber_;
};
