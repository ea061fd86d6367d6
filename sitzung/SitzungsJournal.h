#pragma once
// Keeps a session's journal (JournalSchreiber.h) up to date: it listens to the
// session's change notification and hands the writer thread a copy of the
// whole state, or tells it that the state is saved. The copy is made here, on
// the caller's thread, while the state is whole; the disk is never touched
// here.

#include "Sitzung.h"
#include "VerworfenePartien.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TJournalSchreiber;
class TJournalPlatz;

class TSitzungsJournal {
public:
    // Listens to `Sitzung` from now on. Either may end first: the session's
    // listener outlives this object harmlessly.
    // `BeiFehler` gets the German text once when the journal cannot be kept;
    // it is called on the writer's thread. `Zuerst` runs on the writer's
    // thread before the journal changes (TVerworfenePartien::Warte).
    using TFehlerMeldung = std::function<void(const std::string& Text)>;
    TSitzungsJournal(TSitzung& Sitzung, TJournalPlatz Platz, TFehlerMeldung BeiFehler = {},
                     std::function<void()> Zuerst = {});
    TSitzungsJournal(const TSitzungsJournal&) = delete;
    TSitzungsJournal& operator=(const TSitzungsJournal&) = delete;
    // Writes what is still pending; an unsaved game stays for the next start.
    ~TSitzungsJournal();

    // The user chose not to keep the game: the journal is gone when this returns.
    void Verwerfen();
    // Waits until every change so far is on the disk.
    void Abwarten();
    [[nodiscard]] const TJournalSchreiber& Schreiber() const { return *Schreiber_; }

private:
    // Shared with the session's listener, which outlives this object: once it
    // is gone, the listener finds no writer and does nothing.
    std::shared_ptr<TJournalSchreiber> Schreiber_;
};

// What a start found in the journal folder and what became of it.
struct TJournalBeginn {
    // The discarded games; in memory for the run when the folder cannot be used.
    // Made before the journal, so it goes after it.
    std::unique_ptr<TVerworfenePartien> Verworfene;
    std::unique_ptr<TSitzungsJournal> Journal; // none when the folder cannot be used
    bool Wiederhergestellt = false;            // the session now holds an offered game
    std::string Meldung; // German, for one box: what could not be offered, the folder's troubles
};

// Picks one of several unsaved games found at start (rows newest first): its
// row, nothing for none.
using TStartWahl =
    std::function<std::optional<std::size_t>(const std::vector<TPartieZeileText>& Zeilen)>;

// Starts keeping `Sitzung` and the games it lets go of in the state folder
// `Ordner`. First offers back the unsaved games programs that are gone left
// there: one alone with `Frage` (the German question; yes or no), several in
// one list through `Wahl` (without one, `Frage` asks for each in turn until
// one is taken). The games not taken go to the discarded games, their
// journals removed once they are kept there. A game the session cannot take
// is not offered but put aside and told in Meldung. `BeiFehler` is called
// once per run, on a writer's thread, when games cannot be kept.
[[nodiscard]] TJournalBeginn BeginneJournal(TSitzung& Sitzung, const std::string& Ordner,
                                            const std::function<bool(const std::string&)>& Frage,
                                            TSitzungsJournal::TFehlerMeldung BeiFehler = {},
                                            const TStartWahl& Wahl = {});

// The user's state folder for journals ($XDG_STATE_HOME/kladdenblatt or
// ~/.local/state/kladdenblatt).
[[nodiscard]] std::string NutzerJournalOrdner();
