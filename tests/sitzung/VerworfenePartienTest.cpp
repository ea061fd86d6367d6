// The session's discarded games: which games are handed over and when, the
// game's id through the state, and a program killed right after Ctrl+N.
#include "VerworfenePartien.h"
#include "SitzungsJournal.h"

#include "Spielstand.h"
#include "Verworfen.h"
#include "file/JournalHilfe.h"

#include "hilfe/Felder.h"
#include "hilfe/SitzungsZuege.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace journaltest;

class VerworfenSitzung : public JournalOrdnerTest {
protected:
    void SetUp() override {
        JournalOrdnerTest::SetUp();
        Spiel = TSpielstand{};
        Startwerte(49);
        BrettAnzeige = nullptr;
    }
};

TEST_F(VerworfenSitzung, HandsOverOnlyWhatHoldsSomethingUnsavedAsItWas) {
    TSitzung s;
    std::vector<TVerworfenePartie> erhalten;
    s.BeimVerwerfen([&erhalten](TVerworfenePartie p) { erhalten.push_back(std::move(p)); });

    s.Neu(); // nothing before it
    s.Neu(); // a new game without a move
    EXPECT_TRUE(erhalten.empty());

    SpieleZuege(s, "e2e4 e7e5 g1f3");
    const Bytes alt = s.Zustand();
    const std::uint64_t kennung = s.PartieKennung();
    s.Neu();
    ASSERT_EQ(erhalten.size(), 1u);
    EXPECT_EQ(erhalten[0].Zustand, alt);
    EXPECT_EQ(erhalten[0].Kennung, kennung);
    EXPECT_EQ(erhalten[0].Zugnummer, 2u);
    EXPECT_EQ(erhalten[0].Ergebnis, "*");
    EXPECT_EQ(erhalten[0].Zuege.size(), 3 * 4u);
    EXPECT_NE(s.PartieKennung(), kennung);
    EXPECT_NE(s.PartieKennung(), 0u);

    // Ctrl+Z brings it back with its id; a move after take-backs keeps the
    // game as it stood, the later moves still to make again.
    (void)s.Zuruecknehmen();
    EXPECT_EQ(s.PartieKennung(), kennung);
    (void)s.Zuruecknehmen();
    (void)s.Zuruecknehmen();
    const Bytes vorDemSchnitt = s.Zustand();
    SpieleZuege(s, "d7d5");
    ASSERT_EQ(erhalten.size(), 2u);
    EXPECT_EQ(erhalten[1].Zustand, vorDemSchnitt);
    EXPECT_EQ(erhalten[1].Zuege.size(), 3 * 4u);
    // A move at the end cuts nothing.
    SpieleZuege(s, "g1f3");
    EXPECT_EQ(erhalten.size(), 2u);

    // Restored, it keeps its id, and the game it replaced is handed over.
    const Bytes jetzt = s.Zustand();
    ASSERT_TRUE(s.Wiederherstellen(alt));
    EXPECT_EQ(s.PartieKennung(), kennung);
    EXPECT_EQ(s.Zustand(), alt);
    ASSERT_EQ(erhalten.size(), 3u);
    EXPECT_EQ(erhalten[2].Zustand, jetzt);
}

// Ctrl+Z past a new game brings back the old one; the new game, moves and
// all, must not vanish when the old one is played on or replaced.
TEST_F(VerworfenSitzung, ANewGameSteppedBackFromIsKeptWhenDropped) {
    TSitzung s;
    std::vector<TVerworfenePartie> erhalten;
    s.BeimVerwerfen([&erhalten](TVerworfenePartie p) { erhalten.push_back(std::move(p)); });

    s.Neu();
    SpieleZuege(s, "e2e4 e7e5");
    s.Neu();
    ASSERT_EQ(erhalten.size(), 1u);
    SpieleZuege(s, "d2d4 d7d5");
    (void)s.Zuruecknehmen();
    (void)s.Zuruecknehmen();
    const Bytes neuesSpiel = s.Zustand(); // both moves still to make again
    (void)s.Zuruecknehmen();              // the old game stands again
    EXPECT_EQ(erhalten.size(), 1u);

    // Brought back by Ctrl+Y, nothing is dropped and nothing kept.
    ASSERT_TRUE(s.Wiederholen());
    EXPECT_EQ(s.Zustand(), neuesSpiel);
    (void)s.Zuruecknehmen();
    EXPECT_EQ(erhalten.size(), 1u);
    SpieleZuege(s, "g1f3");
    ASSERT_EQ(erhalten.size(), 2u);
    EXPECT_EQ(erhalten[1].Zustand, neuesSpiel);

    // Once dropped it is not handed over twice.
    s.Neu();
    EXPECT_EQ(erhalten.size(), 3u);
    EXPECT_NE(erhalten[2].Zustand, neuesSpiel);
}

// A journal written before games had an id still restores, and is written
// back as it came; a game of id 0 is refused, since no state holds one.
TEST_F(VerworfenSitzung, AStateWithoutAnIdStillRestores) {
    TSitzung s;
    s.Neu();
    SpieleZuege(s, "e2e4");
    Bytes z = s.Zustand();
    z.resize(z.size() - 8);
    TSitzung t;
    ASSERT_TRUE(t.Wiederherstellen(z));
    EXPECT_EQ(t.PartieKennung(), 0u);
    EXPECT_EQ(t.Zustand(), z);
    Bytes null = z;
    null.resize(null.size() + 8, 0);
    EXPECT_FALSE(t.Wiederherstellen(null));
    null.resize(null.size() - 4);
    EXPECT_FALSE(t.Wiederherstellen(null));
}

// Killed at any moment after Ctrl+N, the game it replaced is found at the
// next start: still in its journal, or among the discarded games.
TEST_F(VerworfenSitzung, CtrlNThenAKillLosesNothing) {
    Bytes alt;
    {
        const TSpielLeihe leihe;
        TSitzung s;
        s.Neu();
        SpieleZuege(s, "e2e4 e7e5 g1f3 b8c6");
        alt = s.Zustand();
    }
    for (int runde = 1; runde <= 40; ++runde) {
        SCOPED_TRACE(runde);
        const pid_t kind = ::fork();
        ASSERT_GE(kind, 0);
        if (kind == 0) {
            TSitzung s;
            TJournalBeginn beginn =
                BeginneJournal(s, ordner, [](const std::string&) { return false; });
            ASSERT_TRUE(s.Wiederherstellen(alt));
            beginn.Journal->Abwarten();
            s.Neu();
            ::usleep(static_cast<useconds_t>(runde % 10) * 100);
            ::kill(::getpid(), SIGKILL);
        }
        ::waitpid(kind, nullptr, 0);

        TSitzung s;
        // Offered back and declined, it goes to the discarded games too.
        TJournalBeginn beginn = BeginneJournal(s, ordner, [](const std::string&) { return false; });
        ASSERT_EQ(beginn.Meldung, "");
        beginn.Verworfene->Abwarten();
        TVerworfene& ablage = beginn.Verworfene->Ablage();
        const TVerworfenListe liste = ablage.Liste();
        ASSERT_FALSE(liste.Eintraege.empty());
        EXPECT_EQ(ablage.Oeffnen(liste.Eintraege[0].Name).Zustand, alt);
        // The same game again replaces its older entry: one stays.
        EXPECT_EQ(liste.Eintraege.size(), 1u);
    }
}

} // namespace
