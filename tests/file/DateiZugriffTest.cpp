/*
 * Checks through real files that saving a game replaces its target whole or leaves it as it was,
 * and that failed loads and saves give the exact German sentence for the user. A test takes a
 * fresh folder from the fixture, builds a game with Spielstand, runs it through
 * SpielstandSchreiben or SpielstandLesen, then compares the raw bytes with Kodiert and the
 * folder's listing with the names it expects, so that a forgotten temporary file shows up too.
 * KeineDateien adds a pipe and a socket to that folder. Some tests change state of the whole
 * process (umask, file-size limit, alarm), which has to be put back before the next test runs.
 */
#include "DateiZugriff.h"
#include "BrettText.h"
#include "file/Dateigroesse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Two games from here differ in the move number alone, so that number tells which save a file came
// from. The braces zero whatever is not set below, which keeps the encoded bytes and the
// comparisons repeatable.
TSpielstandDatei Spielstand(std::int32_t Zugnummer) {
    TSpielstandDatei s{};
    s.Zugnummer = Zugnummer;
    s.Zugfarbe = Schwarz;
    s.Rochade = {1, 0, 1};
    s.Brett = *BrettAus("Ke1 Ra1 ke8 qd5");
    s.Protokoll(1, Weiss) = {4, 2, 4, 4};
    return s;
}

// Copies the encoding into a vector so that it compares directly with what Lies returns.
Bytes Kodiert(const TSpielstandDatei& s) {
    const auto b = SpielstandKodieren(s);
    return {b.begin(), b.end()};
}

class DateiZugriff : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the six X in place, so the string has to be writable
        // and is taken as the folder only after the call.
        std::string muster = (fs::temp_directory_path() / "kladde-datei-XXXXXX").string();
        ASSERT_NE(::mkdtemp(muster.data()), nullptr);
        ordner = muster;
    }
    void TearDown() override {
        // A test may have taken the write permission off the folder; without it the files inside
        // could not be deleted.
        fs::permissions(ordner, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(ordner);
    }

    std::string Pfad(const std::string& Name) const { return (ordner / Name).string(); }

    static void Schreibe(const std::string& Pfad, const Bytes& b) {
        // The stream is a temporary: it is closed at the end of this statement, so the bytes are
        // in the file before the next call looks at it. An existing file is cut to zero length
        // first.
        std::ofstream(Pfad, std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    static Bytes Lies(const std::string& Pfad) {
        std::ifstream in(Pfad, std::ios::binary);
        // A file that is missing or cannot be opened comes back as an empty vector, not as an
        // error.
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Hidden names are listed as well, which matters because the temporary files of a save begin
    // with a dot.
    std::set<std::string> Inhalt() const {
        std::set<std::string> namen;
        for (const auto& e : fs::directory_iterator(ordner))
            namen.insert(e.path().filename().string());
        return namen;
    }

    fs::path ordner;
};

TEST_F(DateiZugriff, SaveReplacesTheFileAndLoadRestoresIt) {
    const auto ziel = Pfad("spielstand.brt");
    Schreibe(ziel, Bytes(5000, 0xAA)); // an old, longer file is replaced, not overwritten in place

    const auto s = Spielstand(42);
    ASSERT_TRUE(SpielstandSchreiben(ziel, s).Ok());
    EXPECT_EQ(Lies(ziel), Kodiert(s));
    EXPECT_EQ(Inhalt(), (std::set<std::string>{"spielstand.brt"}));

    const auto geladen = SpielstandLesen(ziel);
    ASSERT_TRUE(geladen.Ok()) << DateiFehlerText(ziel, geladen.Fehler);
    EXPECT_EQ(geladen.Spielstand, s);

    // Saving the same game again gives the same file.
    ASSERT_TRUE(SpielstandSchreiben(ziel, s).Ok());
    EXPECT_EQ(Lies(ziel), Kodiert(s));
}

TEST_F(DateiZugriff, SavedFilesGetNormalPermissions) {
    // The mode of a new file depends on the umask of whoever runs the tests, so a known one is set
    // and the old one kept for the end.
    const mode_t maske = ::umask(022);
    const auto neu = Pfad("neu.brt");
    ASSERT_TRUE(SpielstandSchreiben(neu, Spielstand(1)).Ok());
    struct stat st {};
    ASSERT_EQ(::stat(neu.c_str(), &st), 0);
    // 0666 without the bits of umask 022 gives 0644; the mask 0777 strips the file type from
    // st_mode.
    EXPECT_EQ(st.st_mode & 0777, 0644u);

    // A replaced file keeps the permissions its owner gave it.
    const auto privat = Pfad("privat.brt");
    Schreibe(privat, {1, 2, 3});
    ASSERT_EQ(::chmod(privat.c_str(), 0600), 0);
    ASSERT_TRUE(SpielstandSchreiben(privat, Spielstand(1)).Ok());
    ASSERT_EQ(::stat(privat.c_str(), &st), 0);
    // A file created afresh would show 0644 here, as above, so 0600 proves that the mode was
    // carried over from the replaced file.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ::umask(maske);
}

TEST_F(DateiZugriff, SaveThroughASymlinkKeepsTheLink) {
    const auto echt = Pfad("echt.brt");
    const auto link = Pfad("link.brt");
    Schreibe(echt, Bytes(10, 0));
    fs::create_symlink(echt, link);

    ASSERT_TRUE(SpielstandSchreiben(link, Spielstand(3)).Ok());
    // Renaming a finished file onto the link's own path would turn the link into a regular file
    // and leave echt.brt with its ten old bytes.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Lies(echt), Kodiert(Spielstand(3)));
    EXPECT_EQ(Inhalt(), (std::set<std::string>{"echt.brt", "link.brt"}));
}

TEST_F(DateiZugriff, LoadTakesTheFirstBytesOfALongerFile) {
    const auto ziel = Pfad("lang.brt");
    // The 300 bytes of 0xFF after the encoded game must neither make the load fail nor reach the
    // result.
    Bytes b(SpielstandGroesse + 300, 0xFF);
    const auto kodiert = SpielstandKodieren(Spielstand(7));
    std::copy(kodiert.begin(), kodiert.end(), b.begin());
    Schreibe(ziel, b);
    const auto geladen = SpielstandLesen(ziel);
    ASSERT_TRUE(geladen.Ok()) << DateiFehlerText(ziel, geladen.Fehler);
    EXPECT_EQ(geladen.Spielstand, Spielstand(7));
}

TEST_F(DateiZugriff, LoadFailuresSayWhy) {
    // A plain file used as a folder in "datei/x.brt" provokes the "not a directory" error.
    Schreibe(Pfad("datei"), {1, 2, 3});
    Schreibe(Pfad("kurz.brt"), Bytes(100, 0));
    fs::create_directory(Pfad("ordner.brt"));
    struct Fall {
        const char* Name;
        TDateiFehlerArt Art;
        const char* Text; // after the full path
    };
    // The first three cases fail as not opened, the last one opens and is refused for its length.
    // Linux lets a directory be opened for reading, so the refusal of ordner.brt cannot come from
    // such an open alone.
    const Fall faelle[] = {
        {"fehlt.brt", TDateiFehlerArt::NichtGeoeffnet,
         " kann nicht geöffnet werden. Datei oder Verzeichnis nicht gefunden."},
        {"datei/x.brt", TDateiFehlerArt::NichtGeoeffnet,
         " kann nicht geöffnet werden. Ist kein Verzeichnis."},
        {"ordner.brt", TDateiFehlerArt::NichtGeoeffnet,
         " kann nicht geöffnet werden. Ist ein Verzeichnis."},
        {"kurz.brt", TDateiFehlerArt::Ungueltig,
         " ist kein gültiger Spielstand. Die Datei ist zu kurz (100 von 2368 Bytes)."},
    };
    for (const auto& f : faelle) {
        const auto pfad = Pfad(f.Name);
        const auto e = SpielstandLesen(pfad);
        EXPECT_EQ(e.Fehler.Art, f.Art) << f.Name;
        EXPECT_EQ(DateiFehlerText(pfad, e.Fehler), "Datei " + pfad + f.Text);
    }
}

TEST_F(DateiZugriff, LoadWithoutReadPermissionSaysWhy) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads files whatever their permissions say";
    const auto pfad = Pfad("gesperrt.brt");
    Schreibe(pfad, Kodiert(Spielstand(1)));
    ASSERT_EQ(::chmod(pfad.c_str(), 0), 0);
    const auto e = SpielstandLesen(pfad);
    EXPECT_EQ(DateiFehlerText(pfad, e.Fehler),
              "Datei " + pfad + " kann nicht geöffnet werden. Keine Berechtigung.");
}

TEST_F(DateiZugriff, DiskFullMidWriteLeavesTheOldFile) {
    const auto ziel = Pfad("spielstand.brt");
    const Bytes alt = Kodiert(Spielstand(5));
    Schreibe(ziel, alt);

    TSpeicherAusgang e;
    {
        // A game takes 2368 bytes, so a limit of 1000 breaks the write off partway. The limit
        // holds for whatever this process writes, hence the narrow block around the one save.
        DateigroessenGrenze grenze(1000);
        ASSERT_TRUE(grenze.ok());
        e = SpielstandSchreiben(ziel, Spielstand(6));
    }
    // The user reads the same "kann nicht erstellt werden" as for a file that could not be
    // created; only the kind of error tells the two apart.
    EXPECT_EQ(e.Fehler.Art, TDateiFehlerArt::NichtGeschrieben);
    EXPECT_EQ(DateiFehlerText(ziel, e.Fehler),
              "Datei \"" + ziel + "\" kann nicht erstellt werden. Datei zu groß.");
    EXPECT_EQ(Lies(ziel), alt);
    EXPECT_EQ(Inhalt(), (std::set<std::string>{"spielstand.brt"}));
}

TEST_F(DateiZugriff, SaveWhereNoFileCanBeCreatedSaysWhy) {
    Schreibe(Pfad("datei"), {1, 2, 3});
    fs::create_directory(Pfad("ordner.brt"));
    const std::pair<const char*, const char*> faelle[] = {
        {"datei/x.brt", "Ist kein Verzeichnis"},
        {"fehlt/x.brt", "Datei oder Verzeichnis nicht gefunden"},
        {"ordner.brt", "Ist ein Verzeichnis"},
    };
    for (const auto& [name, grund] : faelle) {
        const auto pfad = Pfad(name);
        const auto e = SpielstandSchreiben(pfad, Spielstand(1));
        EXPECT_EQ(e.Fehler.Art, TDateiFehlerArt::NichtErstellt) << name;
        EXPECT_EQ(DateiFehlerText(pfad, e.Fehler),
                  "Datei \"" + pfad + "\" kann nicht erstellt werden. " + grund + ".");
    }
    // The missing folder of "fehlt/x.brt" must not have been created on the way, and no temporary
    // file may remain.
    EXPECT_EQ(Inhalt(), (std::set<std::string>{"datei", "ordner.brt"}));
    EXPECT_EQ(Lies(Pfad("datei")), (Bytes{1, 2, 3}));
}

TEST_F(DateiZugriff, SaveIntoAReadOnlyFolderOrFileSaysWhy) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes whatever the permissions say";
    // Replacing a file by rename needs write permission on the folder, not on the file. The folder
    // is still writable here, so the save has to respect the file's own mode for this to be
    // refused.
    const auto geschuetzt = Pfad("geschuetzt.brt");
    Schreibe(geschuetzt, {9});
    ASSERT_EQ(::chmod(geschuetzt.c_str(), 0444), 0);
    auto e = SpielstandSchreiben(geschuetzt, Spielstand(1));
    EXPECT_EQ(DateiFehlerText(geschuetzt, e.Fehler),
              "Datei \"" + geschuetzt + "\" kann nicht erstellt werden. Keine Berechtigung.");
    // With braces this is one byte of value 9, not nine zero bytes.
    EXPECT_EQ(Lies(geschuetzt), Bytes{9});

    // Without write permission on the folder no new entry can be made in it; TearDown gives the
    // permission back.
    fs::permissions(ordner, fs::perms::owner_read | fs::perms::owner_exec);
    const auto neu = Pfad("neu.brt");
    e = SpielstandSchreiben(neu, Spielstand(1));
    EXPECT_EQ(DateiFehlerText(neu, e.Fehler),
              "Datei \"" + neu + "\" kann nicht erstellt werden. Keine Berechtigung.");
}

TEST(DateiFehlerTexte, NameTheFullPathAndTheReason) {
    const std::string hier = fs::current_path().string();
    // The relative path is made absolute and loses its "./", so the expected text is built from
    // the folder the tests happen to run in.
    EXPECT_EQ(OeffnenFehlerText("./a.brt", "Keine Berechtigung"),
              "Datei " + hier + "/a.brt kann nicht geöffnet werden. Keine Berechtigung.");
    EXPECT_EQ(ErstellenFehlerText("/x/y.brt", "Datei zu groß"),
              "Datei \"/x/y.brt\" kann nicht erstellt werden. Datei zu groß.");
    EXPECT_EQ(SystemFehlerText(ENOSPC), "Auf dem Gerät ist kein Speicherplatz mehr verfügbar");
    // This error has no sentence of its own and gets the numbered fallback, which must still say
    // something.
    EXPECT_FALSE(SystemFehlerText(EHOSTDOWN).empty());
}

} // namespace

namespace {

// Makes a named pipe, a socket and a plain file in a folder, for the refusals
// of what is no regular file.
class KeineDateien : public DateiZugriff {
protected:
    void SetUp() override {
        // The base comes first because Pfad needs the folder it creates.
        DateiZugriff::SetUp();
        pipe_ = Pfad("pipe.brt");
        ASSERT_EQ(::mkfifo(pipe_.c_str(), 0600), 0);
        // Held open for reading and writing: a writer that never writes.
        schreiber_ = ::open(pipe_.c_str(), O_RDWR | O_NONBLOCK);
        ASSERT_GE(schreiber_, 0);
        sockel_ = Pfad("sockel.brt");
        sockelFd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un adresse{};
        adresse.sun_family = AF_UNIX;
        // The path has to be strictly shorter than sun_path, so that a zero byte from the
        // initialisation above remains behind it as the terminator.
        ASSERT_LT(sockel_.size(), sizeof adresse.sun_path);
        std::copy(sockel_.begin(), sockel_.end(), adresse.sun_path);
        // Binding is what creates the socket's entry in the folder; nobody needs to listen on it.
        ASSERT_EQ(::bind(sockelFd_, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse),
                  0);
        // A hang is the fault looked for: end the test program rather than wait.
        ::alarm(20);
    }
    void TearDown() override {
        ::alarm(0);
        ::close(schreiber_);
        ::close(sockelFd_);
        // The base goes last, since it deletes the folder with the pipe and the socket in it.
        DateiZugriff::TearDown();
    }
    std::string pipe_, sockel_;
    int schreiber_ = -1, sockelFd_ = -1;
};

TEST_F(KeineDateien, LoadRefusesPipesSocketsAndDevicesAtOnce) {
    // Reading the silent pipe could wait without end and /dev/zero never runs out, while /dev/null
    // would look like a file that is too short. The same answer for all of them shows that the
    // type is judged, not the contents.
    for (const std::string& pfad : {pipe_, sockel_, std::string("/dev/zero"),
                                    std::string("/dev/null"), std::string("/dev/stdin")}) {
        const auto e = SpielstandLesen(pfad);
        EXPECT_EQ(e.Fehler.Art, TDateiFehlerArt::KeineGewoehnlicheDatei) << pfad;
        EXPECT_EQ(DateiFehlerText(pfad, e.Fehler),
                  "Datei " + pfad + " ist keine gewöhnliche Datei.");
    }
}

TEST_F(KeineDateien, SaveNeverReplacesAPipeASocketOrAnOpenDescriptor) {
    fs::create_symlink("/dev/stdout", Pfad("ausgabe.brt"));
    fs::create_symlink("/proc/self/fd/1", Pfad("fd1.brt"));
    // The last five paths lead to a descriptor this process already has open. When the test output
    // is redirected into a file, that descriptor is a regular file, and the refusal is expected
    // all the same.
    for (const std::string& pfad :
         {pipe_, sockel_, std::string("/dev/stdout"), std::string("/dev/fd/1"),
          std::string("/proc/self/fd/2"), Pfad("ausgabe.brt"), Pfad("fd1.brt")}) {
        const auto e = SpielstandSchreiben(pfad, Spielstand(1));
        EXPECT_EQ(e.Fehler.Art, TDateiFehlerArt::KeineGewoehnlicheDatei) << pfad;
        EXPECT_EQ(DateiFehlerText(pfad, e.Fehler),
                  "Datei " + pfad + " ist keine gewöhnliche Datei.");
    }
    // The error alone would not prove that the pipe is still a pipe; a save that renamed over it
    // would leave a regular file of the same name.
    EXPECT_TRUE(fs::is_fifo(pipe_));
    EXPECT_TRUE(fs::is_socket(sockel_));
    EXPECT_EQ(Inhalt(),
              (std::set<std::string>{"pipe.brt", "sockel.brt", "ausgabe.brt", "fd1.brt"}));
}

TEST_F(DateiZugriff, AnEmptyPathNamesItself) {
    EXPECT_EQ(DateiFehlerText("", SpielstandLesen("").Fehler),
              "Es wurde kein Dateiname angegeben.");
    EXPECT_EQ(DateiFehlerText("", SpielstandSchreiben("", Spielstand(1)).Fehler),
              "Es wurde kein Dateiname angegeben.");
    EXPECT_EQ(DateiFehlerText("", AusgabeSchreiben("", "x").Fehler),
              "Es wurde kein Dateiname angegeben.");
}

// What crashed saves left is removed by the next save of the same target; a
// temporary file that a save in progress holds locked is not, and neither are
// files of other names.
TEST_F(DateiZugriff, NextSaveRemovesWhatACrashedSaveLeft) {
    const auto ziel = Pfad("spielstand.brt");
    // Only -0 and -7 may go: -1 gets locked below, "backup" is not a number, and the last name
    // belongs to another target.
    for (const char* name :
         {".spielstand.brt.kladde-0", ".spielstand.brt.kladde-1", ".spielstand.brt.kladde-7",
          ".spielstand.brt.kladde-backup", ".andere.brt.kladde-0"})
        Schreibe(Pfad(name), Kodiert(Spielstand(2)));
    // A flock lock belongs to the open file, not to the process, so this descriptor stands in for
    // another running save although the same process saves below. Opening for reading is enough to
    // lock.
    const int laeuft = ::open(Pfad(".spielstand.brt.kladde-1").c_str(), O_RDONLY);
    ASSERT_GE(laeuft, 0);
    ASSERT_EQ(::flock(laeuft, LOCK_EX), 0);

    ASSERT_TRUE(SpielstandSchreiben(ziel, Spielstand(4)).Ok());
    EXPECT_EQ(Lies(ziel), Kodiert(Spielstand(4)));
    EXPECT_EQ(Lies(Pfad(".spielstand.brt.kladde-1")), Kodiert(Spielstand(2)));
    EXPECT_EQ(Inhalt(),
              (std::set<std::string>{"spielstand.brt", ".spielstand.brt.kladde-1",
                                     ".spielstand.brt.kladde-backup", ".andere.brt.kladde-0"}));
    ::close(laeuft);
    // Closing the descriptor released the lock, so -1 now counts as left behind and goes too.
    ASSERT_TRUE(SpielstandSchreiben(ziel, Spielstand(5)).Ok());
    EXPECT_EQ(Inhalt(), (std::set<std::string>{"spielstand.brt", ".spielstand.brt.kladde-backup",
                                               ".andere.brt.kladde-0"}));
}

// A child process saves two games in turn and is killed with SIGKILL at random
// moments. Whenever it dies, the target holds one of the two games, whole. The
// new contents are written into an unnamed file, so a kill leaves nothing else
// but, when it strikes between the naming and the rename, that one file, which
// the next save removes: temporary files never pile up.
TEST_F(DateiZugriff, SaveKilledAtAnyMomentLeavesTheWholeOldOrNewFileAndNoLitter) {
    const auto ziel = Pfad("spielstand.brt");
    const Bytes a = Kodiert(Spielstand(10));
    const Bytes b = Kodiert(Spielstand(11));
    // The target must exist before the first kill; a child that dies before its first save is done
    // would otherwise leave nothing to compare.
    ASSERT_TRUE(SpielstandSchreiben(ziel, Spielstand(10)).Ok());

    // Kill times spread over a few saves, whatever a save costs on this disk.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(SpielstandSchreiben(ziel, Spielstand(10)).Ok());
    const auto proSicherung = (std::chrono::steady_clock::now() - start) / 20;
    std::mt19937 zufall(20261216);
    // Three saves' time plus 300 microseconds: at 1 ms a save the delay is drawn from 0 to 3300
    // microseconds. The extra part leaves some spread where saves are very quick.
    std::uniform_int_distribution<long> spanne(
        0, std::chrono::duration_cast<std::chrono::microseconds>(3 * proSicherung).count() + 300);

    for (int runde = 0; runde < 200; ++runde) {
        const pid_t kind = ::fork();
        ASSERT_GE(kind, 0);
        // The child alternates games 10 and 11 and must not leave this loop, or it would go on
        // running the tests as a second copy; the kill is its only end.
        if (kind == 0) {
            for (int n = 0;; ++n)
                (void)SpielstandSchreiben(ziel, Spielstand(10 + n % 2));
        }
        ::usleep(static_cast<useconds_t>(spanne(zufall)));
        ::kill(kind, SIGKILL);
        int status = 0;
        // The file may be read only once the child is really gone, since until then a save could
        // still be under way. Waiting also clears away the dead process.
        ASSERT_EQ(::waitpid(kind, &status, 0), kind);

        const Bytes jetzt = Lies(ziel);
        ASSERT_TRUE(jetzt == a || jetzt == b) << "round " << runde << ": " << jetzt.size();
        // The target plus at most one named temporary file. Leftovers that added up over the
        // rounds would break this bound.
        ASSERT_LE(Inhalt().size(), 2u) << "round " << runde;
    }
    // No child ever wrote game 12, so finding it below proves that this save went through after
    // all the kills and cleaned up.
    ASSERT_TRUE(SpielstandSchreiben(ziel, Spielstand(12)).Ok());
    EXPECT_EQ(Inhalt(), (std::set<std::string>{"spielstand.brt"}));
    EXPECT_EQ(Lies(ziel), Kodiert(Spielstand(12)));
}

// Every error the file calls can give has its German reason; others are named
// by number, never in the system's English.
TEST(SystemFehlerTexte, EveryErrorOfTheFileCallsInGerman) {
    const int gedeckt[] = {// open
                           EACCES, EBADF, EBUSY, EDQUOT, EEXIST, EFAULT, EFBIG, EINTR, EINVAL,
                           EISDIR, ELOOP, EMFILE, ENAMETOOLONG, ENFILE, ENODEV, ENOENT, ENOMEM,
                           ENOSPC, ENOTDIR, ENXIO, EOPNOTSUPP, EOVERFLOW, EPERM, EROFS, ETXTBSY,
                           EAGAIN,
                           // read, write, fsync, close
                           EIO, EPIPE, EDESTADDRREQ,
                           // rename, link
                           EMLINK, ENOTEMPTY, EXDEV,
                           // network file systems
                           ESTALE, ENOLCK};
    // Collects the texts so that their number can be compared with the number of errors.
    std::set<std::string> texte;
    for (const int e : gedeckt) {
        const std::string t = SystemFehlerText(e);
        SCOPED_TRACE(std::strerror(e));
        EXPECT_FALSE(t.empty());
        EXPECT_FALSE(t.starts_with("Systemfehler"));
        EXPECT_NE(t, std::strerror(e)); // the tests run in the C locale: English
        texte.insert(t);
    }
    // A set drops repeats, so a shared text makes it smaller than the list. Listing one error
    // under two names of equal value would fail here in the same way.
    EXPECT_EQ(texte.size(), std::size(gedeckt)) << "two errors share a text";
    // The number is taken from the constant because error numbers differ between systems.
    EXPECT_EQ(SystemFehlerText(EHOSTDOWN), "Systemfehler " + std::to_string(EHOSTDOWN));
    // A number that belongs to no known error takes the same fallback.
    EXPECT_EQ(SystemFehlerText(4711), "Systemfehler 4711");
}

} // namespace
