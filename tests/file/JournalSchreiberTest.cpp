// The writer thread, the locks between running programs, and kills.
#include "JournalSchreiber.h"
#include "JournalHilfe.h"
#include "file/Dateigroesse.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <mutex>
#include <random>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace journaltest;

// A forked program that is killed, at the latest when the test ends.
class TKind {
public:
    explicit TKind(std::function<void(int Meldeweg)> Lauf) {
        int weg[2];
        if (::pipe(weg) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(weg[0]);
            Lauf(weg[1]);
            ::_exit(0);
        }
        ::close(weg[1]);
        leser_ = weg[0];
    }
    TKind(const TKind&) = delete;
    TKind& operator=(const TKind&) = delete;
    ~TKind() {
        Toeten();
        if (leser_ >= 0)
            ::close(leser_);
    }
    // Everything the child sent until it closed its end or died.
    std::string Lies() {
        std::string s;
        char puffer[4096];
        ssize_t n = 0;
        while ((n = ::read(leser_, puffer, sizeof puffer)) > 0 || (n < 0 && errno == EINTR))
            if (n > 0)
                s.append(puffer, static_cast<std::size_t>(n));
        return s;
    }
    // Waits for the one byte by which the child says it is ready.
    bool Bereit() {
        char c = 0;
        return ::read(leser_, &c, 1) == 1;
    }
    void Toeten() {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int leser_ = -1;
};

void Sende(int Weg, const std::string& s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const ssize_t n = ::write(Weg, s.data() + i, s.size() - i);
        if (n <= 0)
            return;
        i += static_cast<std::size_t>(n);
    }
}

// What a start and a writer told the user, one text per line.
class TMeldungen {
public:
    TJournalSchreiber::TFehlerMeldung Empfaenger() {
        return [this](const std::string& t) { Neu(t); };
    }
    void Neu(const std::string& t) {
        if (t.empty())
            return;
        std::lock_guard sperre(m_);
        texte_ += t + "\n";
    }
    std::string Texte() {
        std::lock_guard sperre(m_);
        return texte_;
    }

private:
    std::mutex m_;
    std::string texte_;
};

class JournalSchreiberTest : public JournalOrdnerTest {};

TEST_F(JournalSchreiberTest, WritesTheNewestStateSkipsOvertakenOnesAndRemovesASavedOne) {
    auto start = JournalStarten(ordner);
    ASSERT_TRUE(start.Eigener);
    const fs::path journal = start.Eigener.JournalPfad();
    constexpr std::uint32_t n = 400;
    {
        TJournalSchreiber schreiber(std::move(start.Eigener));
        for (std::uint32_t k = 1; k <= n; ++k)
            schreiber.Melde(Zustand(k, 100000));
        schreiber.Abwarten();
        EXPECT_EQ(JournalLesen(journal).Zustand, Zustand(n, 100000));
        EXPECT_GE(schreiber.Schreibvorgaenge(), 1u);
        EXPECT_LT(schreiber.Schreibvorgaenge(), n) << "no overtaken state was skipped";

        schreiber.Sauber(true);
        schreiber.Abwarten();
        EXPECT_FALSE(fs::exists(journal)) << "a saved game is not offered again";
        schreiber.Sauber(false);
        schreiber.Abwarten();
        EXPECT_EQ(JournalLesen(journal).Zustand, Zustand(n, 100000)) << "unsaved again";

        schreiber.Melde(Zustand(n + 1, 10));
        schreiber.Sauber(true); // a take-back to the saved state, before the thread woke
        schreiber.Abwarten();
        EXPECT_FALSE(fs::exists(journal));

        schreiber.Melde(Zustand(n + 2, 10));
        schreiber.Verwerfen();
        EXPECT_FALSE(fs::exists(journal));
        schreiber.Melde(Zustand(n + 3, 10)); // the end comes before the thread wakes
        EXPECT_EQ(schreiber.Fehlertext(), "");
    }
    EXPECT_EQ(JournalLesen(journal).Zustand, Zustand(n + 3, 10));
    EXPECT_EQ(Inhalt(), (std::set<std::string>{"journal-1", "journal-1.sperre"}));
}

// Running programs never offer or touch each other's journal; once one is
// gone, its game is offered.
TEST_F(JournalSchreiberTest, TwoRunningProgramsKeepTheirOwnJournals) {
    TKind anderes([this](int Weg) {
        auto start = JournalStarten(ordner);
        TJournalSchreiber schreiber(std::move(start.Eigener));
        schreiber.Melde(Zustand(1, 1000));
        schreiber.Abwarten();
        Sende(Weg, "x");
        for (;;)
            ::pause();
    });
    ASSERT_TRUE(anderes.Bereit());

    auto start = JournalStarten(ordner);
    EXPECT_EQ(start.Meldung, "");
    EXPECT_TRUE(start.Funde.empty());
    ASSERT_EQ(start.Eigener.Nummer(), 2u);
    TJournalSchreiber schreiber(std::move(start.Eigener));
    schreiber.Melde(Zustand(2, 1000));
    schreiber.Abwarten();
    EXPECT_EQ(JournalLesen(Pfad("journal-1")).Zustand, Zustand(1, 1000));
    EXPECT_EQ(JournalLesen(Pfad("journal-2")).Zustand, Zustand(2, 1000));

    anderes.Toeten();
    auto danach = JournalStarten(ordner);
    ASSERT_EQ(danach.Funde.size(), 1u) << "ours still runs, the other is gone";
    EXPECT_EQ(danach.Funde[0].Zustand, Zustand(1, 1000));
    EXPECT_EQ(danach.Eigener.Nummer(), 3u);
}

// Runs Schritt in a child process and returns what it returned. As root the
// child becomes nobody, because root writes whatever the permissions say.
std::string OhneSonderrechte(const std::function<std::string()>& Schritt) {
    TKind kind([&Schritt](int Weg) {
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(1);
        Sende(Weg, Schritt());
        ::_exit(0);
    });
    return kind.Lies();
}

struct Unbeschreibbar {
    const char* Name;
    std::function<void(const fs::path& Basis, const fs::path& Ordner)> Anlegen;
    const char* Grund;
    friend void PrintTo(const Unbeschreibbar& u, std::ostream* os) { *os << u.Name; }
};

const Unbeschreibbar UnbeschreibbareOrdner[] = {
    {"NurLesbar",
     [](const fs::path&, const fs::path& o) {
         fs::create_directory(o);
         fs::permissions(o, fs::perms(0555));
     },
     "Keine Berechtigung"},
    {"OhneRechte",
     [](const fs::path&, const fs::path& o) {
         fs::create_directory(o);
         fs::permissions(o, fs::perms::none);
     },
     "Keine Berechtigung"},
    {"FehltUnterNurLesbarem",
     [](const fs::path& b, const fs::path&) { fs::permissions(b, fs::perms(0555)); },
     "Keine Berechtigung"},
    {"IstEineDatei", [](const fs::path&, const fs::path& o) { Schreibe(o, {1}); },
     "Ist kein Verzeichnis"},
};

class UnbeschreibbarerOrdner : public JournalOrdnerTest,
                               public ::testing::WithParamInterface<Unbeschreibbar> {};

TEST_P(UnbeschreibbarerOrdner, LeavesTheProgramUsableWithOneMessage) {
    fs::permissions(basis, fs::perms(0755));
    GetParam().Anlegen(basis, ordner);
    const std::string gesagt = OhneSonderrechte([this] {
        TMeldungen meldungen;
        auto start = JournalStarten(ordner);
        meldungen.Neu(start.Meldung);
        std::string eigener = start.Eigener ? "a place of its own\n" : "";
        TJournalSchreiber schreiber(std::move(start.Eigener), meldungen.Empfaenger());
        schreiber.Melde(Zustand(1, 100));
        schreiber.Sauber(true);
        schreiber.Melde(Zustand(2, 100));
        schreiber.Abwarten();
        schreiber.Verwerfen();
        return eigener + meldungen.Texte() + schreiber.Fehlertext();
    });
    EXPECT_EQ(gesagt, "Der Spielstand kann nicht laufend in " + ordner + " gesichert werden: " +
                          GetParam().Grund + ". Partien werden in diesem Lauf nicht aufbewahrt.\n");
}

INSTANTIATE_TEST_SUITE_P(Journal, UnbeschreibbarerOrdner,
                         ::testing::ValuesIn(UnbeschreibbareOrdner),
                         [](const auto& p) { return std::string(p.param.Name); });

// A write that fails midway is told once; the journal keeps the last whole
// state, and nothing more is written in this run.
TEST_F(JournalSchreiberTest, AFailedWriteIsToldOnceAndLeavesTheLastWholeState) {
    struct Fall {
        const char* Name;
        rlim_t Grenze;
        std::size_t Zuviel;
    };
    const Fall faelle[] = {
        {"full disk", 1000, 5000},
        {"state too big", RLIM_INFINITY, JournalZustandHoechstens + 1},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.Name);
        auto start = JournalStarten(ordner);
        ASSERT_TRUE(start.Eigener);
        const fs::path journal = start.Eigener.JournalPfad();
        TMeldungen meldungen;
        {
            DateigroessenGrenze grenze(f.Grenze);
            ASSERT_TRUE(grenze.ok());
            TJournalSchreiber schreiber(std::move(start.Eigener), meldungen.Empfaenger());
            schreiber.Melde(Zustand(1, 500));
            schreiber.Abwarten();
            schreiber.Melde(Zustand(2, f.Zuviel));
            schreiber.Abwarten();
            schreiber.Melde(Zustand(3, 100));
            schreiber.Abwarten();
            EXPECT_EQ(schreiber.Fehlertext(),
                      meldungen.Texte().substr(0, meldungen.Texte().size() - 1));
        }
        const std::string text = "Der Spielstand kann nicht laufend in " + ordner +
                                 " gesichert werden: Datei zu groß. Partien werden in diesem Lauf "
                                 "nicht aufbewahrt.\n";
        EXPECT_EQ(meldungen.Texte(), text);
        EXPECT_EQ(JournalLesen(journal).Zustand, Zustand(1, 500));
        fs::remove(journal);
    }
}

// A folder in memory where the system has one, else in the fixture's folder.
class TSpeicherOrdner {
public:
    explicit TSpeicherOrdner(const std::string& Sonst) : ordner_(Sonst) {
        std::string muster = "/dev/shm/kladde-journal-XXXXXX";
        if (::mkdtemp(muster.data()) != nullptr) {
            basis_ = muster;
            ordner_ = muster + "/zustand";
        }
    }
    TSpeicherOrdner(const TSpeicherOrdner&) = delete;
    TSpeicherOrdner& operator=(const TSpeicherOrdner&) = delete;
    ~TSpeicherOrdner() {
        if (!basis_.empty())
            fs::remove_all(basis_);
    }
    [[nodiscard]] const std::string& Ordner() const { return ordner_; }

private:
    std::string basis_;
    std::string ordner_;
};

// A program that writes states as fast as it can is killed at random moments,
// a few hundred times, mostly while a write is under way. Each time the next
// start finds a state that was reported, whole, or none before the first write,
// and nothing damaged; the next program takes that journal over and goes on in
// it, as after a restore. A kill loses nothing the kernel has taken, so the
// disk's flush plays no part here: the folder lies in memory where it can, which
// makes the kills many and quick.
TEST_F(JournalSchreiberTest, AKilledProgramLeavesAWholeStateItReported) {
    const TSpeicherOrdner speicher(ordner);
    ordner = speicher.Ordner();
    auto groesse = [](std::uint32_t k) { return std::size_t{64} + (k * 7919u) % 250000u; };
    constexpr std::uint32_t Runde = 1000000;

    // Kill times spread over a few writes, whatever a write costs on this disk.
    std::chrono::steady_clock::duration proSchreiben{};
    {
        auto start = JournalStarten(ordner);
        TJournalSchreiber schreiber(std::move(start.Eigener));
        const auto anfang = std::chrono::steady_clock::now();
        for (std::uint32_t k = 1; k <= 5; ++k) {
            schreiber.Melde(Zustand(k, groesse(k)));
            schreiber.Abwarten();
        }
        proSchreiben = (std::chrono::steady_clock::now() - anfang) / 5;
        schreiber.Verwerfen();
    }
    std::mt19937 zufall(20260521);
    std::uniform_int_distribution<long> warte(
        0,
        std::chrono::duration_cast<std::chrono::microseconds>(3 * proSchreiben / 2).count() + 500);

    int eigene = 0;   // rounds that found a state of their own program
    int spaetere = 0; // ... and one after its first
    for (std::uint32_t runde = 1; runde <= 200; ++runde) {
        TKind programm([&](int Weg) {
            auto start = JournalStarten(ordner);
            if (!start.Funde.empty())
                start.Annehmen(0);
            TJournalSchreiber schreiber(std::move(start.Eigener));
            Sende(Weg, "x");
            for (std::uint32_t k = runde * Runde;; ++k)
                schreiber.Melde(Zustand(k, groesse(k)));
        });
        ASSERT_TRUE(programm.Bereit()) << "round " << runde;
        ::usleep(static_cast<useconds_t>(warte(zufall)));
        programm.Toeten();

        const auto start = JournalStarten(ordner);
        ASSERT_EQ(start.Meldung, "") << "round " << runde;
        ASSERT_LE(start.Funde.size(), 1u) << "round " << runde;
        ASSERT_LE(std::distance(fs::directory_iterator(ordner), fs::directory_iterator()), 4)
            << "round " << runde << ": files pile up";
        if (start.Funde.empty())
            continue;
        const Bytes& z = start.Funde[0].Zustand;
        const std::uint32_t k = Nummer(z);
        ASSERT_TRUE(k / Runde >= 1 && k / Runde <= runde) << "round " << runde << ": " << k;
        ASSERT_EQ(z, Zustand(k, groesse(k))) << "round " << runde << ": a torn state";
        eigene += k / Runde == runde;
        spaetere += k / Runde == runde && k % Runde > 0;
    }
    EXPECT_GT(eigene, 0);
    EXPECT_GT(spaetere, 0);
}

} // namespace
