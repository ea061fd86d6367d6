#pragma once
// Keeps the journal (Journal.h) up to date from a thread of its own, so that
// the window never waits for the disk. The session reports every new state;
// the writer wakes at once and writes the newest one, skipping every state a
// newer one has overtaken meanwhile, so a state reported is flushed to the disk
// as soon as the write before it (if any) and its own have finished.
//
// A state that was saved needs no journal: after Sauber(true) the file is
// removed, and the next Melde writes one again. The session calls Sauber(true)
// after a successful save or load and when take-backs reach the saved state
// again; Verwerfen when the user chose not to keep the game.
//
// The first write error is reported once, with a German text for one message
// box; from then on nothing more is written in this run (the program itself
// goes on unharmed), though a saved or dropped game is still removed.

#include "Journal.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TJournalSchreiber {
public:
    // Called once, with the text of JournalSchreibFehlerText, on the writer's
    // thread: a window hands it over to its own thread before it shows it, and
    // never waits there for that thread, which may itself be waiting in
    // Abwarten, Verwerfen or the destructor.
    using TFehlerMeldung = std::function<void(const std::string& Text)>;

    // Without a place (the state folder could not be used) the writer keeps
    // nothing and every call returns at once.
    // `Zuerst` runs on the writer's thread before each write or removal of
    // the journal: what must be on the disk before the journal changes (a
    // game the session let go of) is waited for there.
    explicit TJournalSchreiber(TJournalPlatz Platz, TFehlerMeldung BeiFehler = {},
                               std::function<void()> Zuerst = {});
    TJournalSchreiber(const TJournalSchreiber&) = delete;
    TJournalSchreiber& operator=(const TJournalSchreiber&) = delete;
    // Writes what is still pending, then ends the thread. An unsaved game
    // stays on disk for the next start.
    ~TJournalSchreiber();

    // The session's newest state, not saved. Returns at once: the bytes are
    // moved in, not copied.
    void Melde(std::vector<std::uint8_t> Zustand);
    // Whether the newest state is saved in a game file.
    void Sauber(bool Gesichert);
    // Drops the journal and waits until it is gone from the disk.
    void Verwerfen();
    // Waits until everything reported so far is on the disk.
    void Abwarten();

    // The one write error of this run; empty while there is none.
    [[nodiscard]] std::string Fehlertext() const;
    // How often the journal was written: fewer than the states reported when
    // newer ones overtook older ones.
    [[nodiscard]] std::uint64_t Schreibvorgaenge() const;

private:
    void Arbeite();
    // Writes or removes the journal; returns the error text on the first failure.
    std::string Ausfuehren(bool Gesichert);

    TJournalPlatz platz_;
    TFehlerMeldung beiFehler_;
    std::function<void()> zuerst_;

    mutable std::mutex mutex_;
    std::condition_variable weck_;   // new work, or the end
    std::condition_variable fertig_; // work done, for Abwarten
    std::vector<std::uint8_t> neu_;  // the newest state, not yet taken by the thread
    bool neuDa_ = false;
    bool gesichert_ = false;
    std::uint64_t auftraege_ = 0;
    std::uint64_t erledigt_ = 0;
    bool ende_ = false;
    std::string fehler_;
    std::uint64_t schreibvorgaenge_ = 0;

    // The thread's own, untouched by the caller.
    std::vector<std::uint8_t> letzter_; // the newest state the thread has taken
    bool hatZustand_ = false;
    bool defekt_ = false;
    std::vector<std::uint8_t> puffer_;

    std::thread faden_; // started last, once every member above exists
};
