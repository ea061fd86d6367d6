#pragma once
// The discarded games of a session: every game it lets go of while it holds
// something unsaved (replaced by a new game, a game opened, pasted or
// restored, cut by a move after take-backs, or ended without saving) is kept
// in the state folder, newest first, the last 50, and can be opened again as
// it was. The writing runs on a thread of its own; the caller only copies the
// game. The window sees the rows and the outcome, never the files.

#include "Sitzung.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// One game of a list of kept games, as the window shows it.
struct TPartieZeileText {
    std::string Weiss; // empty or "?": not known; without direction controls
    std::string Schwarz;
    std::uint32_t Zugnummer = 1;
    std::string Ergebnis;  // "*", "1-0", "0-1", "1/2-1/2"
    std::int64_t Zeit = 0; // when it was kept, seconds since 1970 (UTC)
};

struct TVerworfeneListe {
    std::vector<TPartieZeileText> Zeilen; // newest first
    std::string Meldung; // German, for one box: entries that could not be read; else empty
};

class TVerworfene;

class TVerworfenePartien {
public:
    // Called once per run when games cannot be written (they stay in memory
    // for the run), on the store's own thread.
    using TFehlerMeldung = std::function<void(const std::string& Text)>;

    // Keeps what `Sitzung` lets go of from now on, in <Zustandsordner>/verworfen;
    // an empty folder keeps them in memory for the run.
    TVerworfenePartien(TSitzung& Sitzung, const std::string& Zustandsordner,
                       TFehlerMeldung BeiFehler = {});
    TVerworfenePartien(const TVerworfenePartien&) = delete;
    TVerworfenePartien& operator=(const TVerworfenePartien&) = delete;
    // Writes what is still pending; the session must still be there.
    ~TVerworfenePartien();

    // The user ends the program without saving ("Ende" → "Nein"): the game is
    // kept when it holds anything unsaved, and on the disk when this returns.
    void BehalteZumEnde();

    // The kept games, newest first; damaged entries are moved aside and told
    // in Meldung, the others listed.
    [[nodiscard]] TVerworfeneListe Liste();
    // Opens row `Zeile` of the last Liste() as the session's game, exactly as
    // it was; the game it replaces is kept in turn. Fehler says why not.
    [[nodiscard]] TLadeFolge Oeffnen(std::size_t Zeile);

    // Waits until every game handed over is written (or in memory).
    void Abwarten();
    // A wait the journal's writer calls before it removes or overwrites the
    // journal: a game the session let go of is on the disk first, so that a
    // kill in between loses nothing. Safe on any thread, even after this
    // object is gone.
    [[nodiscard]] std::function<void()> Warte() const;

    // The store itself, for tests and benchmarks of its files.
    [[nodiscard]] TVerworfene& Ablage() { return *ablage_; }

private:
    TSitzung& sitzung_;
    std::size_t nummer_ = 0;
    std::shared_ptr<TVerworfene> ablage_;
    std::vector<std::string> namen_; // the entries of the last Liste()
};

// The row of a game as the session holds it; `Zeit` is not set.
[[nodiscard]] TPartieZeileText ZeileDerPartie(const TVerworfenePartie& Partie);
