// The discarded games in the state folder: their file, the list, the rule for
// entries of one game, damaged and foreign entries, and a folder that cannot
// be written.
#include "Verworfen.h"
#include "DateiZugriff.h"
#include "JournalHilfe.h"
#include "JournalSchreiber.h"

#include <gtest/gtest.h>

#include <mutex>

#include <sys/stat.h>

namespace {

using namespace journaltest;

// Game `Partie` after the half-moves `Zuege` (one byte each stands for one);
// its state tells them apart.
TVerworfen Partie(std::uint64_t Kennung, Bytes Zuege, std::string Weiss = "Anna") {
    // The half-moves decide three things at once: the header's move list, the move number and the
    // tail of the state. Four half-moves give Zugnummer 4 / 2 + 1 = 3, and three give 2.
    TVerworfen p;
    p.Kopf = {.Partie = Kennung,
              .Zugnummer = static_cast<std::uint32_t>(Zuege.size() / 2 + 1),
              .Ergebnis = "*",
              .Weiss = std::move(Weiss),
              .Schwarz = "Bernd",
              .Zuege = Zuege};
    // The first argument mixes the game's number and its count of half-moves: game 7 with two
    // half-moves passes 7002. The player's name plays no part in the state, so games that differ
    // only in Weiss have equal states. One test relies on this.
    p.Zustand = Zustand(static_cast<std::uint32_t>(Kennung * 1000 + Zuege.size()), 3000);
    p.Zustand.insert(p.Zustand.end(), Zuege.begin(), Zuege.end());
    return p;
}

Bytes Kodiert(const TVerworfen& p) {
    Bytes b;
    VerworfenKodieren(p, b);
    return b;
}

// Checks the round trip first, then damages the encoding bit by bit and shortens it byte by byte.
// The name with a non-ASCII letter makes sure that text comes back byte for byte.
TEST(VerworfenFormat, ComesBackWholeAndRefusesEveryFlippedBitAndEveryCut) {
    TVerworfen p = Partie(0x0123456789abcdefu, {1, 2, 3, 4}, "Zoë");
    // Forty bytes of state keep the loops below short, since each byte of the encoding is decoded
    // anew for each of its eight bits.
    p.Zustand.resize(40);
    const Bytes gut = Kodiert(p);
    const auto g = VerworfenDekodieren(gut);
    ASSERT_TRUE(g.Ok()) << JournalFehlerText(g.Fehler);
    EXPECT_EQ(g.Partie.Kopf, p.Kopf);
    EXPECT_EQ(g.Partie.Zustand, p.Zustand);

    // The state is the tail of the encoding, so taking its size from the whole gives the end of
    // the header.
    const std::size_t kopfEnde = gut.size() - p.Zustand.size();
    for (std::size_t i = 0; i < gut.size() * 8; ++i) {
        Bytes b = gut;
        // Bit 13, for example, is bit 5 of byte 1. The flip is made in a fresh copy, so exactly
        // one bit differs from the good encoding.
        b[i / 8] ^= static_cast<std::uint8_t>(1u << (i % 8));
        EXPECT_FALSE(VerworfenDekodieren(b).Ok()) << "bit " << i;
        // The list reads the header alone: a flip there shows at once.
        if (i / 8 < kopfEnde && (i / 8 < 24 || i / 8 >= 28)) {
            // Passing true decodes the header only. Bytes 24 to 27 are left out of this check, and
            // so are the state's bytes; a flip in either has to be refused by the full decode
            // above.
            EXPECT_FALSE(VerworfenDekodieren(b, true).Ok()) << "bit " << i;
        }
    }
    // Starts at zero bytes, so empty input has to be refused as well, and ends one byte short of
    // the whole.
    for (std::size_t n = 0; n < gut.size(); ++n)
        EXPECT_FALSE(VerworfenDekodieren(std::span(gut).first(n)).Ok()) << n << " bytes";
    // The same cut that the full decode refuses is enough for a header-only read: the list can be
    // built without loading a state.
    EXPECT_TRUE(VerworfenDekodieren(std::span(gut).first(kopfEnde), true).Ok());
}

class VerworfenAblage : public JournalOrdnerTest {
protected:
    [[nodiscard]] std::string Verworfen() const { return ordner + "/verworfen"; }
    // The set sorts by file name, which the damage test below uses as order of age. With the error
    // code, a folder that is missing or cannot be opened gives an empty set instead of an
    // exception.
    [[nodiscard]] std::set<std::string> Dateien() const {
        std::set<std::string> namen;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(Verworfen(), ec))
            namen.insert(e.path().filename().string());
        return namen;
    }
    // The tests use White's name as a label for an entry. The order of the list is kept, so one
    // comparison checks both which entries are there and how they are sorted.
    static std::vector<std::string> Weisse(const TVerworfenListe& l) {
        std::vector<std::string> w;
        for (const auto& e : l.Eintraege)
            w.push_back(e.Kopf.Weiss);
        return w;
    }
};

TEST_F(VerworfenAblage, KeepsGamesAcrossRestartsNewestFirstAndOpensThemAsTheyWere) {
    const TVerworfen a = Partie(1, {1, 2}, "A");
    const TVerworfen b = Partie(2, {5}, "B");
    // Taken before the first entry is made, in whole seconds, so that the entries' times can be
    // bounded from below and, by a second reading, from above.
    const std::int64_t vorher = std::time(nullptr);
    {
        TVerworfene ablage(ordner);
        ablage.Behalte(a);
        ablage.Behalte(b);
    } // the program ends: what was handed over is on the disk
    // A second store on the same folder shares nothing in memory with the first, so what it lists
    // has to come from the files.
    TVerworfene ablage(ordner);
    const TVerworfenListe liste = ablage.Liste();
    EXPECT_EQ(liste.Meldung, "");
    // Both entries may fall into the same second, so the order must not hang on whole seconds
    // alone.
    ASSERT_EQ(Weisse(liste), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(liste.Eintraege[1].Kopf, a.Kopf);
    EXPECT_GE(liste.Eintraege[1].Zeit, vorher);
    EXPECT_LE(liste.Eintraege[0].Zeit, std::time(nullptr));
    // The state is fetched by the entry's Name, and each of the two must give back its own state,
    // not the other's.
    EXPECT_EQ(ablage.Oeffnen(liste.Eintraege[1].Name).Zustand, a.Zustand);
    EXPECT_EQ(ablage.Oeffnen(liste.Eintraege[0].Name).Zustand, b.Zustand);
    EXPECT_EQ(fs::status(Verworfen()).permissions(), fs::perms::owner_all);
    // Opening keeps the entry: it is only dropped by age or by a newer one.
    EXPECT_EQ(ablage.Liste().Eintraege.size(), 2u);
}

// A newer entry of one game replaces an older one only when it holds all the
// older one's moves as its first ones.
TEST_F(VerworfenAblage, ANewerEntryOfOneGameReplacesOnlyWhatItHoldsWhole) {
    // One row keeps Alt as game 7 first and then Neu as NeuePartie; Bleibt is what the list must
    // show afterwards.
    struct Fall {
        const char* Name;
        Bytes Alt;
        std::uint64_t NeuePartie;
        Bytes Neu;
        std::vector<std::string> Bleibt; // newest first
    };
    const Fall faelle[] = {
        {"MoreMovesOfTheSameGame", {1, 2}, 7, {1, 2, 3}, {"neu"}},
        {"TheSameMovesAgain", {1, 2}, 7, {1, 2}, {"neu"}},
        {"TakenBackFewerMoves", {1, 2, 3}, 7, {1, 2}, {"neu", "alt"}},
        {"CutAndPlayedOtherwise", {1, 2, 3}, 7, {1, 2, 4}, {"neu", "alt"}},
        {"AnotherGameWithTheSameMoves", {1, 2}, 8, {1, 2, 3}, {"neu", "alt"}},
        {"ANewGameOfNoMovesReplacesNone", {1}, 7, {}, {"neu", "alt"}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.Name);
        // Without this the entries of the row before would still be listed. It removes the state
        // folder itself too, so the store has to create it again.
        fs::remove_all(ordner);
        TVerworfene ablage(ordner);
        ablage.Behalte(Partie(7, f.Alt, "alt"));
        ablage.Behalte(Partie(f.NeuePartie, f.Neu, "neu"));
        EXPECT_EQ(Weisse(ablage.Liste()), f.Bleibt);
        // An entry that was replaced must lose its file as well, not just its line in the list.
        EXPECT_EQ(Dateien().size(), f.Bleibt.size());
    }
}

TEST_F(VerworfenAblage, KeepsTheLastFiftyAndDropsOlderOnes) {
    TVerworfene ablage(ordner);
    // Each game has its own number, so the rule for entries of one game replaces none of them and
    // only the limit drops any. With a limit of 50, games 1 to 55 are kept in turn, 1 to 5 go, and
    // 55 down to 6 remain.
    for (std::uint64_t k = 1; k <= VerworfenHoechstens + 5; ++k)
        ablage.Behalte(Partie(k, {1}, std::to_string(k)));
    const auto liste = ablage.Liste();
    ASSERT_EQ(liste.Eintraege.size(), VerworfenHoechstens);
    EXPECT_EQ(liste.Eintraege.front().Kopf.Weiss, "55");
    EXPECT_EQ(liste.Eintraege.back().Kopf.Weiss, "6");
    EXPECT_EQ(Dateien().size(), VerworfenHoechstens);
}

// Damaged entries are moved aside with one message, the others stay listed;
// an entry of a newer program and a stranger's file are left alone.
TEST_F(VerworfenAblage, ADamagedEntryIsSetAsideWithOneMessageTheOthersStay) {
    {
        TVerworfene ablage(ordner);
        for (std::uint64_t k = 1; k <= 4; ++k)
            ablage.Behalte(Partie(k, {1}, std::to_string(k)));
    }
    const std::set<std::string> dateien = Dateien();
    // Game k sits at index k - 1, so index 1 is game 2 and index 3 is game 4.
    const std::vector<std::string> namen(dateien.begin(), dateien.end()); // oldest first
    Bytes b = Lies(fs::path(Verworfen()) / namen[1]);
    // This flip lies where the header-only read sees it, so listing alone already has to find the
    // damage.
    b[40] ^= 1;
    Schreibe(fs::path(Verworfen()) / namen[1], b);
    b = Lies(fs::path(Verworfen()) / namen[3]);
    // Only this byte changes and the checksums stay as they were, so the format has to be judged
    // before them; otherwise the entry would count as damaged and be moved aside.
    b[8] = 2; // format 2: a newer program's
    Schreibe(fs::path(Verworfen()) / namen[3], b);
    Schreibe(fs::path(Verworfen()) / "notizen.txt", {'x'});

    TVerworfene ablage(ordner);
    const auto liste = ablage.Liste();
    // Of the four games, 2 is damaged and 4 has the newer format, which leaves 3 and 1. The newer
    // one is passed over in silence: the message below names game 2 alone.
    EXPECT_EQ(Weisse(liste), (std::vector<std::string>{"3", "1"}));
    const std::string pfad = Verworfen() + "/" + namen[1];
    EXPECT_EQ(liste.Meldung, "Die verworfene Partie in " + pfad +
                                 " kann nicht gelesen werden. Die Prüfsumme stimmt nicht; die "
                                 "Datei ist beschädigt. Sie bleibt unverändert als " +
                                 pfad + ".kaputt-1 erhalten.");
    EXPECT_TRUE(fs::exists(fs::path(Verworfen()) / namen[3]));
    // The damaged file has its new name by now, so a second listing no longer meets it.
    EXPECT_EQ(ablage.Liste().Meldung, "") << "told once";

    // Damage in the state shows when the game is opened.
    b = Lies(fs::path(Verworfen()) / namen[2]);
    // The last byte belongs to the state, which a header-only read does not check. Opening finds
    // the damage and moves the file aside, so afterwards the list holds game 1 alone.
    b.back() ^= 1;
    Schreibe(fs::path(Verworfen()) / namen[2], b);
    const std::string drei = Verworfen() + "/" + namen[2];
    EXPECT_EQ(ablage.Oeffnen(namen[2]).Meldung,
              "Die verworfene Partie in " + drei +
                  " kann nicht gelesen werden. Die Prüfsumme stimmt nicht; die Datei ist "
                  "beschädigt. Sie bleibt unverändert als " +
                  drei + ".kaputt-1 erhalten.");
    EXPECT_EQ(Weisse(ablage.Liste()), (std::vector<std::string>{"1"}));
}

TEST_F(VerworfenAblage, ThousandsOfEntriesListTheNewestFiftyAndTheNextKeepTrimsThem) {
    fs::create_directories(Verworfen());
    // All files get the same bytes, so they are entries of one game with the same moves. They are
    // written past the store, and listing must not merge them by the rule for one game.
    const Bytes vorlage = Kodiert(Partie(1, {1}, "alt"));
    for (int i = 0; i < 3000; ++i) {
        char name[64];
        // The fixed width of 16 hex digits makes the order of the names the order of the numbers:
        // i = 255 gives a first part ending in 0100, which sorts after 00ff. A name takes 35
        // characters, well within the buffer.
        std::snprintf(name, sizeof name, "%016x-%016x-1", i + 1, i);
        Schreibe(fs::path(Verworfen()) / name, vorlage);
    }
    TVerworfene ablage(ordner);
    auto liste = ablage.Liste();
    EXPECT_EQ(liste.Eintraege.size(), VerworfenHoechstens);
    EXPECT_EQ(liste.Meldung, "");
    // Game 9 is not game 1, so it replaces none by its moves. The limit has to do the work: 3001
    // entries shrink to 50 files.
    ablage.Behalte(Partie(9, {1}, "neu"));
    liste = ablage.Liste();
    EXPECT_EQ(liste.Eintraege.front().Kopf.Weiss, "neu");
    EXPECT_EQ(Dateien().size(), VerworfenHoechstens);
}

// The state folder cannot be written: one message for the run, the games stay
// in memory, and the journal a game came from stays for the next start.
TEST_F(VerworfenAblage, AFolderThatCannotBeWrittenKeepsGamesInMemoryAndTheJournal) {
    auto start = JournalStarten(ordner);
    {
        TJournalSchreiber s(std::move(start.Eigener));
        // Leaves a journal with one state behind. The writer ends with its block, before the next
        // JournalStarten looks for what was left.
        s.Melde(Zustand(1, 100));
    }
    start = JournalStarten(ordner);
    ASSERT_EQ(start.Funde.size(), 1u);
    // A file where the folder belongs: it cannot be written, even by root.
    Schreibe(Verworfen(), {'x'});

    // The store may report from a thread of its own, so the callback locks. The vector is read
    // without the lock only after the store has been destroyed.
    std::mutex m;
    std::vector<std::string> meldungen;
    {
        TVerworfene ablage(ordner, [&](const std::string& t) {
            std::lock_guard l(m);
            meldungen.push_back(t);
        });
        // The journal's place goes to the store along with the game, and the store decides when
        // the journal may go.
        ablage.Behalte(Partie(1, {1}, "A"), std::move(start.Funde[0].Platz));
        ablage.Behalte(Partie(2, {1}, "B"));
        const auto liste = ablage.Liste();
        EXPECT_EQ(Weisse(liste), (std::vector<std::string>{"B", "A"}));
        // White is "Anna" here and "A" in the entry, which does not matter because the state
        // depends on the game's number and moves only.
        EXPECT_EQ(ablage.Oeffnen(liste.Eintraege[1].Name).Zustand, Partie(1, {1}).Zustand);
    }
    // Two games failed to reach the disk, yet just one message may have come.
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_EQ(meldungen[0], "Verworfene Partien können nicht in " + Verworfen() +
                                " aufbewahrt werden: " + SystemFehlerText(ENOTDIR) +
                                ". Sie bleiben bis zum Ende dieses Laufs erhalten.");
    EXPECT_EQ(JournalStarten(ordner).Funde.size(), 1u) << "the journal stays";
}

TEST_F(VerworfenAblage, AGameFromAJournalTakesItsPlaceOnTheDisk) {
    auto start = JournalStarten(ordner);
    {
        TJournalSchreiber s(std::move(start.Eigener));
        s.Melde(Zustand(1, 100));
    }
    start = JournalStarten(ordner);
    ASSERT_EQ(start.Funde.size(), 1u);
    {
        TVerworfene ablage(ordner);
        ablage.Behalte(Partie(1, {1}, "A"), std::move(start.Funde[0].Platz));
        // The entry may still be on its way to the disk when Behalte returns, so the test waits
        // before it looks for the journal file.
        ablage.Abwarten();
        EXPECT_FALSE(fs::exists(Pfad("journal-1")));
        EXPECT_EQ(ablage.Liste().Eintraege.size(), 1u);
    }
    // The journal has given way to the entry, so the next start must not offer the same game a
    // second time.
    EXPECT_TRUE(JournalStarten(ordner).Funde.empty());
}

TEST(VerworfenOhneOrdner, KeepsGamesInMemoryWithoutAWord) {
    // An empty folder name is a valid way to run without a disk, not an error, so a message of any
    // kind fails the test.
    TVerworfene ablage("", [](const std::string& t) { ADD_FAILURE() << t; });
    EXPECT_EQ(ablage.Ordner(), "");
    ablage.Behalte(Partie(3, {1, 2}));
    // The moves 1, 2 are the beginning of 1, 2, 3 in the same game, so the second entry takes the
    // first one's place.
    ablage.Behalte(Partie(3, {1, 2, 3}, "B"));
    const auto liste = ablage.Liste();
    ASSERT_EQ(liste.Eintraege.size(), 1u) << "the rule for one game holds in memory too";
    EXPECT_EQ(ablage.Oeffnen(liste.Eintraege[0].Name).Zustand, Partie(3, {1, 2, 3}).Zustand);
}

} // namespace
