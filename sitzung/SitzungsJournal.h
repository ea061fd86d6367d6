#pragma once
// Keeps a session's journal (JournalSchreiber.h) up to date: it listens to the
// session's change notification and hands the writer thread a copy of the
// whole state, or tells it that the state is saved. The copy is made here, on
// the caller's thread, while the state is whole; the disk is never touched
// here.

#include "Sitzung.h"

#include <functional>
#include <memory>
#include <string>

class TJournalSchreiber;
class TJournalPlatz;

class TSitzungsJournal {
public:
    // Listens to `Sitzung` from now on. Either may end first: the session's
    // listener outlives this object harmlessly.
    // `BeiFehler` gets the German text once when the journal cannot be kept;
    // it is called on the writer's thread.
    using TFehlerMeldung = std::function<void(const std::string& Text)>;
    TSitzungsJournal(TSitzung& Sitzung, TJournalPlatz Platz, TFehlerMeldung BeiFehler = {});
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

// What a start found in the journal folder and what became of it.
struct TJournalBeginn {
    std::unique_ptr<TSitzungsJournal> Journal; // none when the folder cannot be used
    bool Wiederhergestellt = false;            // the session now holds an offered game
    std::string Meldung; // German, for one box: what could not be offered, the folder's troubles
};

// Starts keeping `Sitzung` in the state folder `Ordner`. First offers back
// each unsaved game a program that is gone left there, newest first, until
// one is taken: `Frage` gets the German question and says yes or no. A game
// the session cannot take is not asked about but put aside and told in Meldung.
[[nodiscard]] TJournalBeginn BeginneJournal(TSitzung& Sitzung, const std::string& Ordner,
                                            const std::function<bool(const std::string&)>& Frage,
                                            TSitzungsJournal::TFehlerMeldung BeiFehler = {});

// The user's state folder for journals ($XDG_STATE_HOME/kladdenblatt or
// ~/.local/state/kladdenblatt).
[[nodiscard]] std::string NutzerJournalOrdner();
