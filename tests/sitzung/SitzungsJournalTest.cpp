// The session's journal: what reaches the disk after each kind of change, and
// a program killed in the middle of a game.
#include "SitzungsJournal.h"

#include "Spielstand.h"
#include "Spielzug.h"
#include "file/JournalHilfe.h"

#include "hilfe/Felder.h"
#include "hilfe/SitzungsZuege.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace journaltest;

// A game as a person records it: moves, a slip taken back and made again,
// the players' names, a new game, resigning. Each step is one change.
const std::vector<std::function<void(TSitzung&)>> Ablauf = {
    [](TSitzung& S) { S.Neu(); },
    [](TSitzung& S) { SpieleZuege(S, "e2e4"); },
    [](TSitzung& S) { SpieleZuege(S, "e7e5"); },
    [](TSitzung& S) { SpieleZuege(S, "g1f3"); },
    [](TSitzung& S) { (void)S.Zuruecknehmen(); },
    [](TSitzung& S) { (void)S.Wiederholen(); },
    [](TSitzung& S) {
        TPartiedaten d = S.Daten();
        d.White = "Anna";
        d.Black = "Bernd";
        S.SetzeDaten(d);
    },
    [](TSitzung& S) { SpieleZuege(S, "b8c6"); },
    [](TSitzung& S) { SpieleZuege(S, "f1c4"); },
    [](TSitzung& S) { SpieleZuege(S, "g8f6"); },
    [](TSitzung& S) { SpieleZuege(S, "d2d3"); },
    [](TSitzung& S) { S.Aufgeben(); },
    [](TSitzung& S) { (void)S.Zuruecknehmen(); },
};

class SitzungsJournal : public JournalOrdnerTest {
protected:
    void SetUp() override {
        JournalOrdnerTest::SetUp();
        Spiel = TSpielstand{};
        Startwerte(49);
        BrettAnzeige = nullptr;
    }
    // The state in the running program's journal, empty when there is none.
    [[nodiscard]] Bytes Gefunden() const { return JournalLesen(journalPfad).Zustand; }
    // What the journal should hold: nothing for a new game without a move or data.
    [[nodiscard]] static Bytes Erwartet(const TSitzung& S) {
        const bool frisch = S.NeuGestartet() && S.Halbzuege() == 0 && !S.HatDaten();
        return frisch ? Bytes{} : S.Zustand();
    }

    std::string journalPfad;
};

TEST_F(SitzungsJournal, KeepsEveryUnsavedChangeAndNothingSavedOrDropped) {
    TSitzung s;
    auto start = JournalStarten(ordner);
    ASSERT_TRUE(start.Eigener);
    journalPfad = start.Eigener.JournalPfad();
    auto sj = std::make_unique<TSitzungsJournal>(s, std::move(start.Eigener));
    for (const auto& schritt : Ablauf) {
        schritt(s);
        sj->Abwarten();
        ASSERT_EQ(Gefunden(), Erwartet(s));
    }

    // Saved, loaded: in a file of its own, so nothing to offer back (as PGN,
    // since a game file has no room for the names).
    const std::string datei = (basis / "partie.pgn").string();
    ASSERT_EQ(s.Sichern(datei), std::nullopt);
    sj->Abwarten();
    EXPECT_EQ(Gefunden(), Bytes{});
    SpieleZuege(s, "b1c3");
    sj->Abwarten();
    EXPECT_EQ(Gefunden(), s.Zustand());
    ASSERT_TRUE(s.Laden(datei, {}).Geladen);
    sj->Abwarten();
    EXPECT_EQ(Gefunden(), Bytes{});

    // Dropped by the user.
    SpieleZuege(s, "d2d4");
    sj->Verwerfen();
    EXPECT_EQ(Gefunden(), Bytes{});

    // A journal ends with the newest state on disk; the session's changes
    // after it are harmless and reach no disk.
    SpieleZuege(s, "d7d5");
    const Bytes zuletzt = s.Zustand();
    sj.reset();
    SpieleZuege(s, "c2c3");
    EXPECT_EQ(Gefunden(), zuletzt);
}

// A state without the game's id, its last 8 bytes, which differ from run to run.
Bytes OhneKennung(Bytes Zustand) {
    Zustand.resize(Zustand.size() - 8);
    return Zustand;
}

// A program that plays a game over and over is killed at random moments. Each
// next start finds a whole state the game really had, which the session takes
// back as it was.
TEST_F(SitzungsJournal, AKilledProgramLeavesAStateTheGameReallyHad) {
    // In memory where the system has it: the kills then come quick and many;
    // the flush plays no part in what a kill leaves.
    std::string speicher = "/dev/shm/kladde-sitzung-XXXXXX";
    const bool imSpeicher = ::mkdtemp(speicher.data()) != nullptr;
    if (imSpeicher) {
        ordner = speicher + "/zustand";
    }

    std::vector<Bytes> echte;
    Bytes erster; // what the child has written when it says it is ready
    {
        const TSpielLeihe leihe;
        TSitzung s;
        // Twice round: the second game starts from the first, as in the child.
        for (std::size_t i = 0; i < 2 * Ablauf.size(); ++i) {
            Ablauf[i % Ablauf.size()](s);
            echte.push_back(OhneKennung(s.Zustand()));
            if (i == 1) {
                erster = OhneKennung(s.Zustand()); // a new game alone is not kept
            }
        }
    }

    std::mt19937 zufall(20261216);
    std::uniform_int_distribution<int> warte(0, 20000);
    int spaetere = 0; // rounds that found more than the first state
    for (int runde = 1; runde <= 100; ++runde) {
        int weg[2];
        ASSERT_EQ(::pipe(weg), 0);
        const pid_t kind = ::fork();
        ASSERT_GE(kind, 0);
        if (kind == 0) {
            ::close(weg[0]);
            auto start = JournalStarten(ordner);
            TSitzung s;
            TSitzungsJournal journal(s, std::move(start.Eigener));
            Ablauf[0](s);
            Ablauf[1](s);
            journal.Abwarten();
            (void)!::write(weg[1], "x", 1);
            for (std::size_t i = 2;; ++i) {
                Ablauf[i % Ablauf.size()](s);
            }
        }
        ::close(weg[1]);
        char c = 0;
        ASSERT_EQ(::read(weg[0], &c, 1), 1) << "round " << runde;
        ::close(weg[0]);
        ::usleep(static_cast<useconds_t>(warte(zufall)));
        ::kill(kind, SIGKILL);
        ::waitpid(kind, nullptr, 0);

        auto start = JournalStarten(ordner);
        ASSERT_EQ(start.Meldung, "") << "round " << runde;
        if (start.Funde.empty()) {
            continue; // killed right after the new game, which holds nothing to keep
        }
        ASSERT_EQ(start.Funde.size(), 1u) << "round " << runde;
        const Bytes& z = start.Funde[0].Zustand;
        ASSERT_NE(std::find(echte.begin(), echte.end(), OhneKennung(z)), echte.end())
            << "round " << runde << ": a state the game never had";
        {
            const TSpielLeihe leihe;
            TSitzung s;
            ASSERT_TRUE(s.Wiederherstellen(z)) << "round " << runde;
            ASSERT_EQ(s.Zustand(), z) << "round " << runde;
        }
        spaetere += OhneKennung(z) != erster ? 1 : 0;
        start.Ablehnen(0);
    }
    EXPECT_GT(spaetere, 0);
    if (imSpeicher) {
        fs::remove_all(speicher);
    }
}

} // namespace
