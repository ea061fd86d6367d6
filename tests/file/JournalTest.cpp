// The journal's file and what a start finds in the state folder.
#include "JournalHilfe.h"
#include "JournalSchreiber.h"

#include <gtest/gtest.h>

#include <functional>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

using namespace journaltest;

// The last expectation fixes the chaining rule: the CRC of the first ten bytes, passed in as the
// previous value, must give the same result as one pass over the whole sentence. MitFormat below
// depends on this when it sums two separate ranges.
TEST(Crc32, GivesTheStandardCheckValues) {
    const std::string_view neun = "123456789";
    const std::string_view fuchs = "The quick brown fox jumps over the lazy dog";
    auto crc = [](std::string_view s, std::uint32_t Vorher = 0) {
        return Crc32(std::span(reinterpret_cast<const std::uint8_t*>(s.data()), s.size()), Vorher);
    };
    EXPECT_EQ(crc(""), 0u);
    EXPECT_EQ(crc(neun), 0xCBF43926u);
    EXPECT_EQ(crc(fuchs), 0x414FA339u);
    EXPECT_EQ(crc(fuchs.substr(10), crc(fuchs.substr(0, 10))), 0x414FA339u);
}

// Journals written by this version must stay readable by every later one.
TEST(JournalFormat, HeaderLayoutIsFixed) {
    const Bytes b = Kodiert({'a', 'b', 'c'});
    // The checksum covers the format number, the length and the payload, but not the eight
    // identifying bytes in front. The header is thus 8 + 4 + 4 + 4 = 20 bytes, with the payload
    // starting at offset 20.
    const Bytes geprueft = {1, 0, 0, 0, 3, 0, 0, 0, 'a', 'b', 'c'};
    const std::uint32_t crc = Crc32(geprueft);
    Bytes erwartet = {'K', 'L', 'A', 'D', 'J', 'R', 'N', 'L', 1, 0, 0, 0, 3, 0, 0, 0};
    // The checksum is stored with its lowest byte first, like the two numbers before it. Shifting
    // instead of copying memory keeps the expected bytes the same on any host.
    for (int i = 0; i < 4; ++i)
        erwartet.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
    erwartet.insert(erwartet.end(), {'a', 'b', 'c'});
    EXPECT_EQ(b, erwartet);
}

TEST(JournalFormat, AnyStateUpToTheLimitComesBackWholeAndTheFileStaysBelowOneMebibyte) {
    // The sizes run from an empty payload up to the permitted maximum, so both ends of the range
    // must survive the round trip. An empty state is a valid journal of just the header, which is
    // different from an empty file.
    for (const std::size_t groesse : {std::size_t{0}, std::size_t{1}, std::size_t{2368},
                                      std::size_t{300000}, JournalZustandHoechstens}) {
        SCOPED_TRACE(groesse);
        const Bytes z = Zustand(static_cast<std::uint32_t>(groesse), groesse);
        const Bytes k = Kodiert(z);
        EXPECT_LT(k.size(), std::size_t{1} << 20);
        const auto d = JournalDekodieren(k);
        ASSERT_TRUE(d.Ok()) << JournalFehlerText(d.Fehler);
        EXPECT_EQ(d.Zustand, z);
    }
}

TEST(JournalFormat, EveryFlippedBitAndEveryCutIsRefused) {
    const Bytes gut = Kodiert(Zustand(3, 24));
    // The journal has 20 + 24 = 44 bytes, so 352 single-bit changes are tried. For i = 13 the
    // change hits bit 5 of byte 1. A refused journal must also hand back an empty state, so that a
    // caller cannot pick up half-decoded data.
    for (std::size_t i = 0; i < gut.size() * 8; ++i) {
        Bytes b = gut;
        b[i / 8] ^= static_cast<std::uint8_t>(1u << (i % 8));
        const auto d = JournalDekodieren(b);
        EXPECT_FALSE(d.Ok()) << "bit " << i;
        EXPECT_TRUE(d.Zustand.empty());
    }
    // Zero bytes count as empty, while 1 to 43 bytes count as cut off. That includes cuts inside
    // the identifying bytes: a correct beginning that stops early is not taken for a foreign file.
    for (std::size_t n = 0; n < gut.size(); ++n) {
        const auto d = JournalDekodieren(std::span(gut).first(n));
        EXPECT_EQ(d.Fehler.Art, n == 0 ? TJournalFehlerArt::Leer : TJournalFehlerArt::Abgeschnitten)
            << n << " bytes";
    }
}

TEST(JournalOrdner, FollowsAnAbsoluteXdgStateHomeElseTheHome) {
    struct Fall {
        const char* Xdg;
        const char* Home;
        std::string Ordner;
    };
    // An unset, empty or relative first path falls back to .local/state under the home, and a
    // trailing slash must not be doubled. If the home is relative or unset too, the result is the
    // empty string, which JournalStarten takes as "no folder".
    const Fall faelle[] = {
        {"/var/x/state", "/home/anna", "/var/x/state/kladdenblatt"},
        {"/var/x/state/", "/home/anna", "/var/x/state/kladdenblatt"},
        {nullptr, "/home/anna", "/home/anna/.local/state/kladdenblatt"},
        {"", "/home/anna/", "/home/anna/.local/state/kladdenblatt"},
        {"state", "/home/anna", "/home/anna/.local/state/kladdenblatt"},
        {nullptr, "anna", ""},
        {nullptr, nullptr, ""},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(JournalOrdner(f.Xdg, f.Home), f.Ordner)
            << (f.Xdg ? f.Xdg : "(none)") << " " << (f.Home ? f.Home : "(none)");
}

class JournalStart : public JournalOrdnerTest {};

TEST_F(JournalStart, MakesTheMissingFoldersForTheOwnerOnly) {
    const std::string tief = (basis / ".local/state/kladdenblatt").string();
    const auto start = JournalStarten(tief);
    EXPECT_EQ(start.Meldung, "");
    ASSERT_TRUE(start.Eigener);
    EXPECT_EQ(start.Eigener.JournalPfad(), tief + "/journal-1");
    // Each level that had to be created is checked, not just the last one, and the comparison is
    // exact: 0700, with no rights for group or others.
    for (const char* teil : {".local", ".local/state", ".local/state/kladdenblatt"})
        EXPECT_EQ(fs::status(basis / teil).permissions(), fs::perms::owner_all) << teil;
}

TEST(JournalOhneOrdner, WithoutAHomeTheProgramGoesOnWithoutAJournal) {
    auto start = JournalStarten("");
    EXPECT_FALSE(start.Eigener);
    EXPECT_EQ(start.Meldung, "Der Spielstand kann nicht laufend gesichert werden: Es ist kein "
                             "Heimatverzeichnis bekannt. Partien werden in diesem Lauf nicht "
                             "aufbewahrt.");
    // The writer is built from an empty Eigener here. Melde and Verwerfen must accept that
    // silently, because the user has already been told once through start.Meldung.
    TJournalSchreiber schreiber(std::move(start.Eigener));
    schreiber.Melde({1, 2, 3});
    schreiber.Verwerfen();
    EXPECT_EQ(schreiber.Fehlertext(), "");
}

// Unsaved games that programs left behind, offered newest first; each answer
// leaves the folder as the next start must find it.
TEST_F(JournalStart, OffersWhatGoneProgramsLeftAndCarriesOutTheAnswers) {
    const Bytes a = Zustand(1, 3000);
    const Bytes b = Zustand(2, 5000);
    // Each pass ends by destroying the writer without Verwerfen, so the reported state must be on
    // disk by then. The second pass finds the first game, gives no answer to it and must leave it
    // alone, which is why its own journal gets number 2.
    for (const Bytes* z : {&a, &b}) {
        auto start = JournalStarten(ordner);
        ASSERT_TRUE(start.Eigener);
        TJournalSchreiber schreiber(std::move(start.Eigener));
        schreiber.Melde(*z);
    } // the program ends with its game unsaved
    // Finds are ordered by age, and two files written moments apart could carry the same time.
    // Moving journal-1 far into the past makes journal-2 the newer one for certain.
    const timespec frueher[2] = {{.tv_sec = 1000000000, .tv_nsec = 0},
                                 {.tv_sec = 1000000000, .tv_nsec = 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, Pfad("journal-1").c_str(), frueher, 0), 0);
    EXPECT_EQ(Inhalt(), (std::set<std::string>{"journal-1", "journal-1.sperre", "journal-2",
                                               "journal-2.sperre"}));

    {
        auto start = JournalStarten(ordner);
        EXPECT_EQ(start.Meldung, "");
        ASSERT_EQ(start.Funde.size(), 2u);
        EXPECT_EQ(start.Funde[0].Zustand, b);
        EXPECT_EQ(start.Funde[1].Zustand, a);
        // Both left journals still occupy their numbers, so this start's own journal takes the
        // next free one.
        EXPECT_EQ(start.Eigener.Nummer(), 3u);
        // Asked about b only; a stays for the next start.
        start.Annehmen(0);
        // Accepting a find makes its journal the program's own: number 2 replaces number 3, and
        // further states go into the file the game came from.
        EXPECT_EQ(start.Eigener.Nummer(), 2u);
        TJournalSchreiber schreiber(std::move(start.Eigener));
        // Accepting must not empty the file. If the program died before its first Melde, the next
        // start could still offer the game.
        EXPECT_EQ(JournalLesen(Pfad("journal-2")).Zustand, b) << "kept until replaced";
        schreiber.Melde(Zustand(3, 100));
        // Abwarten stands between Melde and the read so that the result does not depend on when
        // the write happens.
        schreiber.Abwarten();
        EXPECT_EQ(JournalLesen(Pfad("journal-2")).Zustand, Zustand(3, 100));
        schreiber.Verwerfen();
    }
    // Verwerfen has removed journal-2 with its lock file, and nothing is left of the number 3
    // given up on accepting. The unanswered game keeps both of its files.
    EXPECT_EQ(Inhalt(), (std::set<std::string>{"journal-1", "journal-1.sperre"}));

    {
        auto start = JournalStarten(ordner);
        ASSERT_EQ(start.Funde.size(), 1u);
        EXPECT_EQ(start.Funde[0].Zustand, a);
        // Declining deletes the journal at once, while the start object is still alive. The lock
        // files are checked only after the block, when the start has let go of them; its own
        // journal never received a state and leaves nothing behind.
        start.Ablehnen(0);
        EXPECT_FALSE(fs::exists(Pfad("journal-1")));
    }
    EXPECT_EQ(Inhalt(), std::set<std::string>{});

    // A payload the session cannot use is set aside like a damaged file.
    {
        auto start = JournalStarten(ordner);
        TJournalSchreiber schreiber(std::move(start.Eigener));
        schreiber.Melde(a);
    }
    auto start = JournalStarten(ordner);
    ASSERT_EQ(start.Funde.size(), 1u);
    // The journal itself is whole, so the reason comes from the caller and is placed as a sentence
    // in the middle of the message. The file is moved, not rewritten, hence the byte comparison
    // afterwards.
    EXPECT_EQ(start.Beiseitelegen(0, "Der Spielstand darin ist ungültig."),
              "Die aufbewahrte Partie in " + ordner +
                  "/journal-1 kann nicht wiederhergestellt werden. Der Spielstand darin ist "
                  "ungültig. Sie bleibt unverändert als " +
                  ordner + "/journal-1.kaputt-1 erhalten.");
    EXPECT_EQ(Lies(Pfad("journal-1.kaputt-1")), Kodiert(a));
}

// One damaged journal: Anlegen creates it at the given path, and Grund is the sentence expected in
// the middle of the message. PrintTo makes GoogleTest show the name instead of the raw bytes of
// the struct.
struct Kaputt {
    const char* Name;
    std::function<void(const fs::path&)> Anlegen;
    std::string Grund;
    friend void PrintTo(const Kaputt& k, std::ostream* os) { *os << k.Name; }
};

// A small whole journal (60 bytes) and changes to it.
const Bytes Gut = Kodiert(Zustand(7, 40));

// Each call changes a fresh copy of Gut, so the cases cannot affect each other. Aendern is
// captured by value because the returned function outlives this call.
std::function<void(const fs::path&)> Schreibt(std::function<void(Bytes&)> Aendern) {
    return [Aendern](const fs::path& p) {
        Bytes b = Gut;
        Aendern(b);
        Schreibe(p, b);
    };
}
std::function<void(const fs::path&)> Gekuerzt(std::size_t n) {
    return Schreibt([n](Bytes& b) { b.resize(n); });
}
// Changes the format number and then repairs the checksum, so the format is the only thing wrong
// with the file. The sum runs over bytes 8 to 15 and continues from byte 20, leaving out the
// checksum's own four bytes at 16 to 19.
std::function<void(const fs::path&)> MitFormat(std::uint8_t Format) {
    return Schreibt([Format](Bytes& b) {
        b[8] = Format;
        const std::uint32_t crc = Crc32(std::span(b).subspan(8, 8));
        const std::uint32_t ganz = Crc32(std::span(b).subspan(20), crc);
        for (int i = 0; i < 4; ++i)
            b[16 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(ganz >> (8 * i));
    });
}

// The reasons also fix the order of the checks. In BitInDerLaenge the top bit turns length 40 into
// 40 + 2147483648 = 2147483688, and the length is reported although the checksum no longer fits
// either. In EndeImSpielstand the header is whole, so the expected total of 20 + 40 = 60 bytes can
// be named.
const Kaputt KaputteJournale[] = {
    {"Leer", [](const fs::path& p) { Schreibe(p, {}); }, "Die Datei ist leer."},
    {"FremdeDatei", Schreibt([](Bytes& b) { b[0] = 'P'; }),
     "Die Datei ist kein Journal von Kladdenblatt."},
    // Cut inside each field
    {"EndeInDerKennung", Gekuerzt(5), "Die Datei bricht nach 5 Bytes mitten im Kopf ab."},
    {"EndeImFormat", Gekuerzt(10), "Die Datei bricht nach 10 Bytes mitten im Kopf ab."},
    {"EndeInDerLaenge", Gekuerzt(14), "Die Datei bricht nach 14 Bytes mitten im Kopf ab."},
    {"EndeInDerPruefsumme", Gekuerzt(18), "Die Datei bricht nach 18 Bytes mitten im Kopf ab."},
    {"EndeImSpielstand", Gekuerzt(59), "Die Datei ist unvollständig (59 von 60 Bytes)."},
    // Flipped bits
    {"BitImSpielstand", Schreibt([](Bytes& b) { b[30] ^= 0x10; }),
     "Die Prüfsumme stimmt nicht; die Datei ist beschädigt."},
    {"BitInDerPruefsumme", Schreibt([](Bytes& b) { b[17] ^= 0x01; }),
     "Die Prüfsumme stimmt nicht; die Datei ist beschädigt."},
    {"BitInDerLaenge", Schreibt([](Bytes& b) { b[15] ^= 0x80; }),
     "Die Datei gibt eine unmögliche Länge von 2147483688 Bytes an."},
    {"FormatNull", MitFormat(0), "Die Datei nennt das Format 0, das es nicht gibt."},
    {"Ueberhang", Schreibt([](Bytes& b) { b.push_back(0); }),
     "Hinter dem Spielstand stehen überzählige Bytes."},
    // Not this program's to read
    {"NeueresFormat", MitFormat(2),
     "Die Datei stammt aus einer neueren Version von Kladdenblatt (Format 2)."},
    {"Verzeichnis",
     [](const fs::path& p) {
         // The file inside lets the test see that the directory is moved with its contents.
         fs::create_directory(p);
         Schreibe(p / "darin", Gut);
     },
     "An ihrer Stelle steht ein Verzeichnis."},
    {"Pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
     "An ihrer Stelle steht keine gewöhnliche Datei."},
};

class KaputtesJournal : public JournalOrdnerTest, public ::testing::WithParamInterface<Kaputt> {};

TEST_P(KaputtesJournal, IsSetAsideUntouchedWithOneMessageAndTheNextStartIsClean) {
    fs::create_directories(ordner);
    const fs::path journal = Pfad("journal-1");
    GetParam().Anlegen(journal);
    // The type is taken without following links and is compared again after the move. For the pipe
    // this comparison carries the case: the pipe itself is never read, since reading one without a
    // writer would block.
    const auto art = fs::symlink_status(journal).type();
    const Bytes vorher = art == fs::file_type::regular ? Lies(journal) : Lies(journal / "darin");

    {
        // The block ends this start before the folder is inspected, so that the later start does
        // not meet a journal still in use.
        const auto start = JournalStarten(ordner);
        EXPECT_TRUE(start.Funde.empty());
        EXPECT_TRUE(start.Eigener) << "the program goes on with a journal of its own";
        EXPECT_EQ(start.Meldung, "Die aufbewahrte Partie in " + journal.string() +
                                     " kann nicht wiederhergestellt werden. " + GetParam().Grund +
                                     " Sie bleibt unverändert als " + journal.string() +
                                     ".kaputt-1 erhalten.");
    }
    const fs::path beiseite = Pfad("journal-1.kaputt-1");
    EXPECT_FALSE(fs::exists(fs::symlink_status(journal)));
    EXPECT_EQ(fs::symlink_status(beiseite).type(), art);
    EXPECT_EQ(art == fs::file_type::regular ? Lies(beiseite) : Lies(beiseite / "darin"), vorher);

    // A set-aside file must not be picked up as a journal again, or each start would repeat the
    // message.
    const auto danach = JournalStarten(ordner);
    EXPECT_EQ(danach.Meldung, "");
    EXPECT_TRUE(danach.Funde.empty());
}

// The names become part of the test names, so they must be unique and contain no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Journal, KaputtesJournal, ::testing::ValuesIn(KaputteJournale),
                         [](const auto& p) { return std::string(p.param.Name); });

TEST_F(JournalStart, AnEarlierSetAsideJournalIsNeverReplaced) {
    fs::create_directories(ordner);
    // Suffix 1 is already taken for journal-1, so the new file must get 2. The suffixes are
    // counted per journal, and journal-4 therefore starts at 1.
    Schreibe(Pfad("journal-1.kaputt-1"), Gut);
    Schreibe(Pfad("journal-1"), {});
    // One wrong byte is enough to be called a foreign file, whereas five correct ones count as cut
    // off: the bytes present are compared before the missing ones matter.
    Schreibe(Pfad("journal-4"), {'x'});

    const auto start = JournalStarten(ordner);
    EXPECT_EQ(start.Meldung,
              "Die aufbewahrte Partie in " + ordner +
                  "/journal-1 kann nicht wiederhergestellt werden. Die Datei ist leer. Sie bleibt "
                  "unverändert als " +
                  ordner +
                  "/journal-1.kaputt-2 erhalten.\n\n"
                  "Die aufbewahrte Partie in " +
                  ordner +
                  "/journal-4 kann nicht wiederhergestellt werden. Die Datei ist kein Journal "
                  "von Kladdenblatt. Sie bleibt unverändert als " +
                  ordner + "/journal-4.kaputt-1 erhalten.");
    EXPECT_EQ(Lies(Pfad("journal-1.kaputt-1")), Gut);
    EXPECT_EQ(Lies(Pfad("journal-1.kaputt-2")), Bytes{});
    EXPECT_EQ(Lies(Pfad("journal-4.kaputt-1")), Bytes{'x'});
}

// A folder of ten thousand damaged journals and 40 games left by programs
// that died: one message of a few lines that names the count and the folder,
// every game found, and a bounded number of files read per start.
TEST_F(JournalStart, ManyJournalsGiveOneShortMessageAndEveryLeftGame) {
    fs::create_directories(ordner);
    constexpr unsigned Kaputt = 10000;
    constexpr unsigned Heil = 40;
    for (unsigned n = 1; n <= Kaputt + Heil; ++n) {
        const std::string name = "journal-" + std::to_string(n);
        // The multiples of 251 up to 10040 are exactly 40 numbers, which leaves 10000 damaged
        // files. The games reach up to the highest number, so taking the 100 lowest numbers would
        // not find them all. They alone get a lock file, as a program that ended with an unsaved
        // game leaves one.
        if (n % 251 == 0) {
            Schreibe(Pfad(name), Kodiert(Zustand(n, 100)));
            Schreibe(Pfad(name + ".sperre"), {});
        } else {
            Schreibe(Pfad(name), {'x'});
        }
    }
    auto start = JournalStarten(ordner);
    ASSERT_EQ(start.Funde.size(), Heil);
    EXPECT_TRUE(start.Eigener);
    EXPECT_EQ(start.Meldung,
              "60 aufbewahrte Partien in " + ordner +
                  " können nicht wiederhergestellt werden, zum Beispiel journal-1: Die Datei ist "
                  "kein Journal von Kladdenblatt. Sie bleiben unverändert als journal-N.kaputt-K "
                  "erhalten.\n\nWeitere 9.940 Journale in " +
                  ordner + " werden bei den nächsten Starts geprüft.");
    EXPECT_TRUE(fs::exists(Pfad("journal-1.kaputt-1")));
    // Declining the games leaves just damaged journals for the starts counted below. The loop
    // relies on Ablehnen keeping the size and order of Funde.
    for (std::size_t i = 0; i < start.Funde.size(); ++i)
        start.Ablehnen(i);

    // Each later start goes on where the last one stopped.
    std::size_t starts = 1;
    // The final silent start is not counted. After the first start 9940 damaged files remain,
    // which take 99 full starts and one for the last 40, so 101 starts in all have something to
    // say.
    while (!JournalStarten(ordner).Meldung.empty())
        ++starts;
    // 100 journals a start: the 40 games and 60 damaged ones first, then 100 each.
    EXPECT_EQ(starts, 1 + (Kaputt - 60 + 99) / 100);
}

} // namespace
