// The tool as a user runs it: arguments, exit code, standard output and error.

#include "DateiZugriff.h"
#include "Pgn.h"
#include "PgnHilfe.h"
#include "PgnLesen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// What one run left behind. The exit status stays -1 when the tool could not be started or did not
// exit normally, so it cannot be taken for one of the tool's own.
struct TLauf {
    int Rueckgabe = -1;
    std::string Aus;
    std::string Fehler;
};

// Reads the bytes unchanged. A file that cannot be opened gives an empty string, so a test that
// expects no content has to check for the file itself.
std::string Lies(const fs::path& Pfad) {
    std::ifstream in(Pfad, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Gives each test its own directory for input, output and the captured error text, and runs the
// tool through the shell.
class Werkzeug : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time out of each
        // other's files.
        ordner_ = fs::temp_directory_path() /
                  ("kladde-pgn-" + std::to_string(::getpid()) + "-" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process id can come round again, so a directory left by an aborted run is cleared
        // first; old files could otherwise satisfy a check.
        fs::remove_all(ordner_);
        fs::create_directories(ordner_);
    }
    void TearDown() override { fs::remove_all(ordner_); }

    [[nodiscard]] std::string Pfad(const std::string& Name) const {
        return (ordner_ / Name).string();
    }

    // Arguments are quoted for the shell; none of ours holds a quote.
    [[nodiscard]] TLauf Starte(const std::vector<std::string>& Argumente) const {
        std::string befehl = "'" KLADDE_PGN_WERKZEUG "'";
        for (const auto& a : Argumente) {
            befehl += " '" + a + "'";
        }
        // popen hands back one stream only. Standard error goes to a file, so that the tests can
        // tell the two apart; each run overwrites it.
        const std::string fehler = Pfad("stderr.txt");
        befehl += " 2>'" + fehler + "'";
        TLauf lauf;
        FILE* p = ::popen(befehl.c_str(), "r");
        if (p == nullptr) {
            ADD_FAILURE() << "popen: " << befehl;
            return lauf;
        }
        char puffer[4096];
        // Reads until the end of the stream. Closing the pipe earlier could stop a tool that still
        // has output to write.
        for (std::size_t n; (n = std::fread(puffer, 1, sizeof puffer, p)) > 0;) {
            lauf.Aus.append(puffer, n);
        }
        // pclose waits for the end of the run and returns a wait status, not the exit code, which
        // has to be taken out of it. The error file is read only afterwards, when it is complete.
        const int status = ::pclose(p);
        lauf.Rueckgabe = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        lauf.Fehler = Lies(fehler);
        return lauf;
    }

    fs::path ordner_;
};

// Morphy against the Duke of Brunswick and Count Isouard, Paris 1858.
constexpr const char* OperZuege = "e2e4 e7e5 g1f3 d7d6 d2d4 c8g4 d4e5 g4f3 d1f3 d6e5 f1c4 g8f6 "
                                  "f3b3 d8e7 b1c3 c7c6 c1g5 b7b5 c3b5 c6b5 c4b5 b8d7 e1c1 a8d8 "
                                  "d1d7 d8d7 h1d1 e7e6 b5d7 f6d7 b3b8 d7b8 d1d8";

// Compared byte for byte, so the line breaks in the move text and the empty line at the end belong
// to the expectation. No tags are given: the result 1-0 comes from the mate on the board.
constexpr const char* OperPgn =
    "[Event \"?\"]\n"
    "[Site \"?\"]\n"
    "[Date \"????.??.??\"]\n"
    "[Round \"?\"]\n"
    "[White \"?\"]\n"
    "[Black \"?\"]\n"
    "[Result \"1-0\"]\n"
    "\n"
    "1. e4 e5 2. Nf3 d6 3. d4 Bg4 4. dxe5 Bxf3 5. Qxf3 dxe5 6. Bc4 Nf6 7. Qb3 Qe7\n"
    "8. Nc3 c6 9. Bg5 b5 10. Nxb5 cxb5 11. Bxb5+ Nbd7 12. O-O-O Rd8 13. Rxd7 Rxd7\n"
    "14. Rd1 Qe6 15. Bxd7+ Nxd7 16. Qb8+ Nxb8 17. Rd8# 1-0\n"
    "\n";

TEST_F(Werkzeug, ExportsAFamousGameSavedByTheProgram) {
    TSpielstandDatei stand = Partie(OperZuege);
    // The final position as the board showed it, not as the replay computes it.
    stand.Brett = BrettAus("Kc1 Rd8 Bg5 Pa2 Pb2 Pc2 Pe4 Pf2 Pg2 Ph2 "
                           "ke8 qe6 bf8 rh8 nb8 pa7 pe5 pf7 pg7 ph7")
                      .value();
    // The 33 half moves are 16 full moves and White's 17th, so Black is to move and the number is
    // still 17.
    ASSERT_EQ(stand.Zugnummer, 17);
    ASSERT_EQ(stand.Zugfarbe, Schwarz);
    ASSERT_TRUE(SpielstandSchreiben(Pfad("oper.brt"), stand).Ok());

    const TLauf aus = Starte({Pfad("oper.brt")});
    EXPECT_EQ(aus.Rueckgabe, 0);
    EXPECT_EQ(aus.Fehler, "");
    EXPECT_EQ(aus.Aus, OperPgn);

    // The same game written to a file must have the same bytes as on standard output, and both
    // streams must then stay empty.
    const TLauf datei = Starte({"-o", Pfad("oper.pgn"), Pfad("oper.brt")});
    EXPECT_EQ(datei.Rueckgabe, 0);
    EXPECT_EQ(datei.Aus + datei.Fehler, "");
    EXPECT_EQ(Lies(Pfad("oper.pgn")), OperPgn);
}

// Runs each refused call and checks its exit status, the program name before the message and an
// empty standard output. Status 1 stands for a file that cannot be used, 2 for a wrong command
// line.
TEST_F(Werkzeug, RefusalsWriteNothing) {
    std::ofstream(Pfad("kurz.brt"), std::ios::binary) << std::string(100, '\0');
    ASSERT_TRUE(SpielstandSchreiben(Pfad("gut.brt"), Partie("e2e4")).Ok());
    // Fehler needs to be only a part of the message; it also names the row when a check fails.
    struct TFall {
        std::vector<std::string> Argumente;
        int Rueckgabe;
        std::string Fehler;
    };
    // The file x.pgn does not exist, yet the rows with --to-brt expect 2 and not the 1 of a
    // missing file: a wrong command line is what has to be reported.
    const TFall faelle[] = {
        {{Pfad("fehlt.brt")},
         1,
         "Datei " + Pfad("fehlt.brt") +
             " kann nicht geöffnet werden. Datei oder Verzeichnis nicht gefunden."},
        {{Pfad("kurz.brt")},
         1,
         "Datei " + Pfad("kurz.brt") +
             " ist kein gültiger Spielstand. Die Datei ist zu kurz (100 von 2368 Bytes)."},
        {{"-o", Pfad("fehlt/x.pgn"), Pfad("gut.brt")}, 1, "kann nicht erstellt werden"},
        {{"-o", Pfad("gut.brt"), Pfad("gut.brt")}, 1, "ist die Spielstanddatei selbst"},
        {{}, 2, "Es fehlt die Spielstanddatei."},
        {{"-x", Pfad("gut.brt")}, 2, "Unbekannte Option"},
        {{"--date", "17.05.2024", Pfad("gut.brt")}, 2, "--date erwartet ein Datum"},
        {{"--white", "A", "--white", "B", Pfad("gut.brt")}, 2, "--white ist mehrfach angegeben."},
        {{Pfad("gut.brt"), "--round"}, 2, "Nach --round fehlt der Wert."},
        {{"--game", "2", Pfad("gut.brt")}, 2, "--game gilt nur zusammen mit --to-brt."},
        {{"--to-brt", Pfad("x.pgn")}, 2, "Zu --to-brt gehört -o"},
        {{"--to-brt", Pfad("x.pgn"), "-o", Pfad("x.brt"), Pfad("gut.brt")},
         2,
         "Zu --to-brt gehört keine Spielstanddatei"},
        {{"--to-brt", Pfad("x.pgn"), "--game", "0", "-o", Pfad("x.brt")},
         2,
         "--game erwartet eine Partienummer ab 1"},
    };
    // Kept from before the runs, because one row names the game file as its own output and must
    // leave it as it was.
    const std::string gut = Lies(Pfad("gut.brt"));
    for (const TFall& f : faelle) {
        const TLauf lauf = Starte(f.Argumente);
        SCOPED_TRACE(f.Fehler);
        EXPECT_EQ(lauf.Rueckgabe, f.Rueckgabe);
        EXPECT_EQ(lauf.Aus, "");
        EXPECT_TRUE(lauf.Fehler.starts_with("kladdenblatt-pgn: ")) << lauf.Fehler;
        EXPECT_NE(lauf.Fehler.find(f.Fehler), std::string::npos) << lauf.Fehler;
    }
    // The tool must not create the missing directory in order to write into it.
    EXPECT_FALSE(fs::exists(Pfad("fehlt")));
    EXPECT_EQ(Lies(Pfad("gut.brt")), gut);
}

TEST_F(Werkzeug, VersionLikeTheWindowProgram) {
    const TLauf lauf = Starte({"--version"});
    EXPECT_EQ(lauf.Rueckgabe, 0);
    EXPECT_EQ(lauf.Fehler, "");
    // Only the name is fixed, so that a new version number does not break the test.
    EXPECT_TRUE(lauf.Aus.starts_with("kladdenblatt-pgn ")) << lauf.Aus;
}

TEST_F(Werkzeug, HelpInGermanAndEnglish) {
    const TLauf lauf = Starte({"--help"});
    EXPECT_EQ(lauf.Rueckgabe, 0);
    EXPECT_EQ(lauf.Fehler, "");
    EXPECT_NE(lauf.Aus.find("Aufruf: kladdenblatt-pgn [TAGS] [-o AUSGABE.pgn] SPIEL.brt"),
              std::string::npos);
    EXPECT_NE(lauf.Aus.find("Usage: kladdenblatt-pgn [TAGS] [-o OUTPUT.pgn] GAME.brt"),
              std::string::npos);
    EXPECT_NE(lauf.Aus.find("--to-brt"), std::string::npos);
}

// Several game files make one database; a broken one among them is reported,
// left out and makes the exit status 1, the others are still written.
TEST_F(Werkzeug, ArchiveWithOneBrokenFile) {
    const TSpielstandDatei oper = Partie(OperZuege);
    const TSpielstandDatei narr = Partie("f2f3 e7e5 g2g4 d8h4");
    ASSERT_TRUE(SpielstandSchreiben(Pfad("a.brt"), oper).Ok());
    std::ofstream(Pfad("kaputt.brt"), std::ios::binary) << std::string(100, '\0');
    ASSERT_TRUE(SpielstandSchreiben(Pfad("b.brt"), narr).Ok());

    // The quotes in the player's name pass through the shell's single quotes unchanged and have to
    // be escaped in the PGN text.
    const TLauf lauf =
        Starte({"--white", "Paul \"Pawel\" Morphy", "--date", "1858.??.??", "--event", "Paris",
                "-o", Pfad("alle.pgn"), Pfad("a.brt"), Pfad("kaputt.brt"), Pfad("b.brt")});
    // The status tells a script that a file was left out, although the output was written; the
    // message names which one.
    EXPECT_EQ(lauf.Rueckgabe, 1);
    EXPECT_EQ(lauf.Aus, "");
    EXPECT_EQ(lauf.Fehler,
              "kladdenblatt-pgn: Datei " + Pfad("kaputt.brt") +
                  " ist kein gültiger Spielstand. Die Datei ist zu kurz (100 von 2368 Bytes).\n")
        << lauf.Fehler;
    TPgnTags tags;
    tags.White = "Paul \"Pawel\" Morphy";
    tags.Date = "1858.??.??";
    tags.Event = "Paris";
    const std::string pgn = Lies(Pfad("alle.pgn"));
    // The games stand in the order of the arguments, with the same tags on each. Comparing with
    // PgnText ties the tool to the function the library offers.
    EXPECT_EQ(pgn, PgnText(oper, tags) + PgnText(narr, tags));

    // The database reads back as two games with the tags given.
    const TPgnDatenbank gelesen(pgn);
    ASSERT_TRUE(gelesen.Ok()) << gelesen.Fehler();
    ASSERT_EQ(gelesen.Anzahl(), 2u);
    // Tags counts from 0, so this is the second game. Its name must come back without the escapes.
    EXPECT_EQ(gelesen.Tags(1).White, tags.White);
    // No result was given on the command line: 0-1 comes from the mate in this game, while the one
    // before it ended 1-0.
    EXPECT_EQ(gelesen.Tags(1).Result, "0-1");

    // Only broken files: nothing is written.
    const TLauf nichts = Starte({"-o", Pfad("keine.pgn"), Pfad("kaputt.brt")});
    EXPECT_EQ(nichts.Rueckgabe, 1);
    // An empty collection must not be left behind either.
    EXPECT_FALSE(fs::exists(Pfad("keine.pgn")));
}

// The other direction: the game file the window would save after opening the PGN.
TEST_F(Werkzeug, PgnGameToGameFile) {
    // OperPgn ends with an empty line, so the tag line that follows opens a second game.
    std::ofstream(Pfad("zwei.pgn")) << OperPgn << "[White \"B\"]\n\n1. f3 e5 2. g4 Qh4# 0-1\n";
    std::ofstream(Pfad("ep.pgn")) << "1. e4 Nf6 2. e5 d5 3. exd6 *\n";
    // One unreadable game among good ones does not hide them.
    std::ofstream(Pfad("kaputt.pgn")) << "[White \"A\"]\n\n1. e4 *\n\n"
                                         "[White \"\"Socrates Expert\"\"]\n\n1. d4 *\n\n"
                                         "[White \"C\"]\n\n1. c4 *\n";
    // The option --game may stand before or after --to-brt, and without it the first game is
    // taken. All rows write g.brt, so each later run also replaces an existing file.
    const std::pair<std::vector<std::string>, TSpielstandDatei> gute[] = {
        {{"--to-brt", Pfad("zwei.pgn"), "-o", Pfad("g.brt")}, Partie(OperZuege)},
        {{"--game", "2", "--to-brt", Pfad("zwei.pgn"), "-o", Pfad("g.brt")},
         Partie("f2f3 e7e5 g2g4 d8h4")},
        {{"--to-brt", Pfad("kaputt.pgn"), "-o", Pfad("g.brt")}, Partie("e2e4")},
        {{"--to-brt", Pfad("kaputt.pgn"), "--game", "3", "-o", Pfad("g.brt")}, Partie("c2c4")},
    };
    for (const auto& [argumente, stand] : gute) {
        const TLauf lauf = Starte(argumente);
        EXPECT_EQ(lauf.Rueckgabe, 0) << lauf.Fehler;
        EXPECT_EQ(lauf.Aus + lauf.Fehler, "");
        // The whole file is compared with the encoded state, so the board, the record, the side to
        // move and the move number all have to match.
        const auto bytes = SpielstandKodieren(stand);
        EXPECT_EQ(Lies(Pfad("g.brt")), std::string(bytes.begin(), bytes.end()));
    }

    // The faulty tag line of kaputt.pgn is its fifth line: tag, empty line, moves and empty line
    // come before it. The message counts lines over the whole file, not within the game.
    const std::pair<std::vector<std::string>, std::string> schlechte[] = {
        {{"--to-brt", Pfad("ep.pgn"), "-o", Pfad("n.brt")},
         "Datei " + Pfad("ep.pgn") +
             ": Partie 1, Zug 3 (Weiß: exd6): Schlagen en passant kann das Programm nicht "
             "aufzeichnen."},
        {{"--to-brt", Pfad("zwei.pgn"), "--game", "3", "-o", Pfad("n.brt")},
         "Datei " + Pfad("zwei.pgn") + " enthält nur 2 Partien."},
        {{"--to-brt", Pfad("kaputt.pgn"), "--game", "2", "-o", Pfad("n.brt")},
         "Datei " + Pfad("kaputt.pgn") +
             ": Partie 2, Zeile 5: Die Tag-Zeile „[…]“ ist fehlerhaft.\n"},
        {{"--to-brt", Pfad("fehlt.pgn"), "-o", Pfad("n.brt")}, "kann nicht geöffnet werden"},
        {{"--to-brt", Pfad("zwei.pgn"), "-o", Pfad("zwei.pgn")}, "ist die PGN-Datei selbst"},
    };
    for (const auto& [argumente, fehler] : schlechte) {
        const TLauf lauf = Starte(argumente);
        EXPECT_EQ(lauf.Rueckgabe, 1);
        EXPECT_NE(lauf.Fehler.find(fehler), std::string::npos) << lauf.Fehler;
    }
    // Checked once after all rows, since every row but the last names this file as its output and
    // none may create it.
    EXPECT_FALSE(fs::exists(Pfad("n.brt")));
}

// Under the full rules a game with en passant goes into a game file and comes
// back as the same moves; one with an under-promotion cannot go in.
TEST_F(Werkzeug, FullRulesBothWays) {
    std::ofstream(Pfad("ep.pgn")) << "1. e4 Nf6 2. e5 d5 3. exd6 *\n";
    std::ofstream(Pfad("unter.pgn")) << "1. h4 g5 2. hxg5 h6 3. gxh6 Nf6 4. h7 Ng8 5. hxg8=R *\n";
    const TLauf hin = Starte({"--regeln=fide", "--to-brt", Pfad("ep.pgn"), "-o", Pfad("ep.brt")});
    EXPECT_EQ(hin.Rueckgabe, 0) << hin.Fehler;
    const TLauf zurueck = Starte({"--regeln=fide", Pfad("ep.brt")});
    EXPECT_EQ(zurueck.Rueckgabe, 0) << zurueck.Fehler;
    // The line breaks around the moves show that they stand alone: there is no comment about a
    // refused move, and the game is told to its end.
    EXPECT_NE(zurueck.Aus.find("\n1. e4 Nf6 2. e5 d5 3. exd6 *\n"), std::string::npos)
        << zurueck.Aus;
    // The same file without the option is judged by the program's rules. The capture on the empty
    // square d6 is then a move they refuse, and the text says so.
    const TLauf einfach = Starte({Pfad("ep.brt")});
    EXPECT_NE(einfach.Aus.find("White's move 3 in the record, E5-D6"), std::string::npos)
        << einfach.Aus;

    const TLauf unter =
        Starte({"--regeln=fide", "--to-brt", Pfad("unter.pgn"), "-o", Pfad("unter.brt")});
    EXPECT_EQ(unter.Rueckgabe, 1);
    EXPECT_EQ(unter.Fehler, "kladdenblatt-pgn: Datei " + Pfad("unter.pgn") +
                                ": Partie 1, Zug 5 (Weiß: hxg8=R): Ein Spielstand hält nur die "
                                "Umwandlung in eine Dame fest; diese Partie lässt sich nur als "
                                "PGN speichern.\n");
    // The refusal must come before any output is created, because the file could hold only a
    // promotion to a queen.
    EXPECT_FALSE(fs::exists(Pfad("unter.brt")));
    // An unknown rule set is a wrong command line, not a reason to fall back to the usual rules.
    EXPECT_EQ(Starte({"--regeln=fifa", Pfad("ep.brt")}).Rueckgabe, 2);
}

} // namespace

namespace {

// The tool run by the shell, for redirections and for a time limit: a hang is
// the fault some of these tests look for, and shows as exit status 124.
int StarteMitShell(const std::string& Befehl) {
    const std::string voll = "timeout 20 sh -c '" + Befehl + "'";
    // system returns a wait status like pclose; timeout passes on the exit status of the command
    // when it ends in time.
    const int status = std::system(voll.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Double quotes, because the whole command is put into single ones.
const std::string WerkzeugBefehl = "\"" KLADDE_PGN_WERKZEUG "\"";

// "-o /dev/stdout" and its kin write where the shell points that descriptor; a
// collection the shell appends to keeps every game it had.
TEST_F(Werkzeug, OutputToAnOpenDescriptorAppendsWhereTheShellAppends) {
    ASSERT_TRUE(SpielstandSchreiben(Pfad("g.brt"), Partie("e2e4 e7e5")).Ok());
    // The text from a plain run is the measure, so this test does not depend on the details of the
    // format.
    const std::string pgn = Starte({Pfad("g.brt")}).Aus;
    ASSERT_FALSE(pgn.empty());
    const std::pair<const char*, const char*> faelle[] = {
        {"/dev/stdout", ">>"},      {"-", ">>"},
        {"/dev/fd/1", ">>"},        {"/dev/stderr", "2>>"},
        {"/proc/self/fd/2", "2>>"}, {"/dev/fd/7", "7>>"},
    };
    const std::string sammlung = Pfad("sammlung.pgn");
    for (const auto& [ausgabe, umleitung] : faelle) {
        SCOPED_TRACE(ausgabe);
        // Starts each row with the same single game; opening the stream cuts off what the row
        // before appended.
        std::ofstream(sammlung) << "[Event \"alt\"]\n\n*\n\n";
        struct stat alt {};
        ASSERT_EQ(::stat(sammlung.c_str(), &alt), 0);
        EXPECT_EQ(StarteMitShell(WerkzeugBefehl + " -o " + ausgabe + " \"" + Pfad("g.brt") + "\" " +
                                 umleitung + " \"" + sammlung + "\""),
                  0);
        EXPECT_EQ(Lies(sammlung), "[Event \"alt\"]\n\n*\n\n" + pgn);
        struct stat neu {};
        ASSERT_EQ(::stat(sammlung.c_str(), &neu), 0);
        // The same inode shows that the open file itself was written. A finished file renamed over
        // the old name would have another one, and the shell's descriptor would still point at the
        // old file.
        EXPECT_EQ(neu.st_ino, alt.st_ino) << "the collection was replaced";
    }
    // Into a pipe, which no file could stand for.
    EXPECT_EQ(StarteMitShell(WerkzeugBefehl + " -o /dev/stdout \"" + Pfad("g.brt") +
                             "\" | cat > \"" + sammlung + "\""),
              0);
    // The status checked above is that of cat, the last command of the pipeline, so this text is
    // what shows that the tool wrote its output.
    EXPECT_EQ(Lies(sammlung), pgn);
}

// A device or a named pipe is written in place, with every write checked; a
// pipe without a reader is refused at once instead of waiting for one.
TEST_F(Werkzeug, OutputToADeviceOrANamedPipeIsWrittenInPlace) {
    ASSERT_TRUE(SpielstandSchreiben(Pfad("g.brt"), Partie("d2d4")).Ok());
    const std::string pgn = Starte({Pfad("g.brt")}).Aus;
    const std::string pipe = Pfad("pipe.pgn");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);

    TLauf lauf = Starte({"-o", "/dev/null", Pfad("g.brt")});
    EXPECT_EQ(lauf.Rueckgabe, 0);
    // Renaming a finished file over the name would, with the rights to do so, leave an ordinary
    // file in place of the device.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));

    // On Linux /dev/full can be opened but answers every write with "no space left". The tool must
    // therefore notice a failed write, not just a failed opening.
    lauf = Starte({"-o", "/dev/full", Pfad("g.brt")});
    EXPECT_EQ(lauf.Rueckgabe, 1);
    EXPECT_EQ(lauf.Fehler, "kladdenblatt-pgn: Datei \"/dev/full\" kann nicht beschrieben werden. "
                           "Auf dem Gerät ist kein Speicherplatz mehr verfügbar.\n");

    // Opening a named pipe for writing normally waits for a reader. The run goes through the time
    // limit, so that such a wait would end as 124 instead of stopping the tests.
    EXPECT_EQ(StarteMitShell(WerkzeugBefehl + " -o \"" + pipe + "\" \"" + Pfad("g.brt") +
                             "\" 2>\"" + Pfad("fehler.txt") + "\""),
              1);
    EXPECT_NE(Lies(Pfad("fehler.txt")).find("Pipe ohne Leser"), std::string::npos);

    // With a reader that is there before the tool starts (the output is
    // smaller than what the pipe holds, so nobody needs to read meanwhile).
    const int leser = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(leser, 0);
    lauf = Starte({"-o", pipe, Pfad("g.brt")});
    EXPECT_EQ(lauf.Rueckgabe, 0) << lauf.Fehler;
    // The buffer has 100 bytes more than expected, so that surplus output would show in the
    // comparison.
    std::string gelesen(pgn.size() + 100, '\0');
    // The tool has already ended, but its bytes stay in the pipe as long as this descriptor is
    // open.
    const ssize_t n = ::read(leser, gelesen.data(), gelesen.size());
    ::close(leser);
    // A failed read returns -1, which would become a huge length when cast to size_t. Taken as 0
    // it gives an empty text, and the comparison fails plainly.
    EXPECT_EQ(gelesen.substr(0, static_cast<std::size_t>(std::max<ssize_t>(n, 0))), pgn);
    // The name must still be the pipe, not an ordinary file put in its place.
    EXPECT_TRUE(fs::is_fifo(pipe));
}

// A pipe whose writer never writes, a socket and an endless device as the game
// file: refused at once, never waited on.
TEST_F(Werkzeug, InputThatIsNoFileIsRefusedAtOnce) {
    const std::string pipe = Pfad("pipe.brt");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string sockel = Pfad("sockel.brt");
    const int sockelFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    // The path is copied into an array of fixed size. It has to be shorter than the array, so that
    // the copy fits and a zero byte from the initialisation ends it.
    ASSERT_LT(sockel.size(), sizeof adresse.sun_path);
    std::copy(sockel.begin(), sockel.end(), adresse.sun_path);
    // bind creates the socket's entry in the file system. Nothing listens on it; the tool only has
    // to see what kind of file it is.
    ASSERT_EQ(::bind(sockelFd, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse), 0);
    for (const std::string& eingabe : {pipe, sockel, std::string("/dev/zero")}) {
        SCOPED_TRACE(eingabe);
        // The shell holds the pipe open for writing while the tool runs.
        EXPECT_EQ(StarteMitShell("exec 3<>\"" + pipe + "\"; " + WerkzeugBefehl + " \"" + eingabe +
                                 "\" 2>\"" + Pfad("fehler.txt") + "\""),
                  1);
        // All three kinds get the same message, and the comparison with the whole text leaves no
        // room for a second one.
        EXPECT_EQ(Lies(Pfad("fehler.txt")),
                  "kladdenblatt-pgn: Datei " + eingabe + " ist keine gewöhnliche Datei.\n");
    }
    ::close(sockelFd);
}

} // namespace
