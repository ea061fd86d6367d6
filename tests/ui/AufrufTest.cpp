// The command line: what is read from it, the game it opens over the shown
// window, and the answers the built program gives without opening a window.
#include "TestDialoge.h"

#include "Aufruf.h"
#include "BrettText.h"
#include "SpielstandDatei.h"
#include "SpielstandUebertragen.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>

#include <fstream>
#include <string>
#include <vector>

namespace {

using Liste = std::vector<std::string>;

// A file name as the system spells it.
std::string Name(const QString& Datei) {
    // encodeName yields the name's bytes in a QByteArray, and toStdString then copies them
    // unchanged. Calling toStdString on the QString itself would give UTF-8 whatever the system's
    // file name encoding is.
    return QFile::encodeName(Datei).toStdString();
}

// Builds a command line as main() would get it, with the program name in front: one argument gives
// a count of 2. No null pointer ends the array, so the count alone marks its end.
TAufruf Lies(const Liste& Argumente) {
    std::vector<const char*> argv{"kladdenblatt"};
    // Taken by reference, because argv keeps pointers into these strings; a copy made per round
    // would leave them dangling.
    for (const auto& a : Argumente) {
        argv.push_back(a.c_str());
    }
    return LiesAufruf(static_cast<int>(argv.size()), argv.data());
}

// Each row goes through Lies, and the fields of the result are compared as far as the row's Art
// gives them a meaning. In the row of Qt options, xcb and :1 must be taken as values of the
// options before them, not as the game; partie.brt, in between, must not reach Qt.
TEST(Aufruf, ReadsOneGameFileAndHandsQtOnlyItsOwnOptions) {
    using A = TAufruf::TArt;
    const struct {
        const char* Name;
        Liste Argumente;
        A Art;
        std::optional<std::string> Datei;
        Liste QtArgumente; // after the program name
        std::string Fehler;
    } faelle[] = {
        // Starting
        {"nothing", {}, A::Start, std::nullopt, {}, ""},
        {"a game", {"partie.brt"}, A::Start, "partie.brt", {}, ""},
        {"Qt's options around a game",
         {"-platform", "xcb", "--style=fusion", "partie.brt", "-reverse", "--display", ":1"},
         A::Start,
         "partie.brt",
         {"-platform", "xcb", "--style=fusion", "-reverse", "--display", ":1"},
         ""},
        {"a name after -- even if it looks like an option",
         {"--", "--help"},
         A::Start,
         "--help",
         {},
         ""},
        {"a lone dash is a name", {"-"}, A::Start, "-", {}, ""},
        {"a name that is no UTF-8 keeps its bytes",
         {"bad\xff\xfe.brt"},
         A::Start,
         "bad\xff\xfe.brt",
         {},
         ""},
        // Answered without a window; the first such option wins
        {"help", {"-h"}, A::Hilfe, std::nullopt, {}, ""},
        {"help after a game",
         {"partie.brt", "--help", "--gibtsnicht"},
         A::Hilfe,
         "partie.brt",
         {},
         ""},
        {"version", {"--version"}, A::Version, std::nullopt, {}, ""},
        // Wrong calls
        {"unknown option",
         {"--gibtsnicht"},
         A::Fehler,
         std::nullopt,
         {},
         "Unbekannte Option \"--gibtsnicht\"."},
        {"unknown single-dash option",
         {"-v"},
         A::Fehler,
         std::nullopt,
         {},
         "Unbekannte Option \"-v\"."},
        {"two games",
         {"a.brt", "b.brt"},
         A::Fehler,
         "a.brt",
         {},
         "Es ist nur eine Datei erlaubt (ein Spielstand oder eine PGN-Partie)."},
        {"Qt option without its value",
         {"-platform"},
         A::Fehler,
         std::nullopt,
         {},
         "Nach -platform fehlt ein Wert."},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.Name);
        const TAufruf a = Lies(f.Argumente);
        EXPECT_EQ(a.Art, f.Art);
        EXPECT_EQ(a.Fehler, f.Fehler);
        // What was read before a mistake is left open: the row with two games lists a.brt, but
        // only its Art and message are compared.
        if (f.Art != A::Fehler) {
            EXPECT_EQ(a.Datei, f.Datei);
        }
        // Qt's arguments matter only when a window will be opened. They begin with the program
        // name, since Qt takes the first entry as that, so a row with an empty list still expects
        // one entry.
        if (f.Art == A::Start) {
            Liste qt{"kladdenblatt"};
            qt.insert(qt.end(), f.QtArgumente.begin(), f.QtArgumente.end());
            EXPECT_EQ(a.QtArgumente, qt);
        }
    }
}

// A start with a file, as main() does it: the window is up, then the file is opened.
class StartMitDatei : public DateiFensterTest {};

// OeffneBeimStart only arranges the opening; processEvents carries it out. The board being
// disabled beforehand and enabled afterwards shows that order.
TEST_F(StartMitDatei, AGoodFileIsLoadedAndDrawnOnceTheEventLoopRuns) {
    const TSpielstandDatei stand{
        7, Schwarz, {0, 1, 0}, *BrettAus("Ke1 Qd1 ke8 pe5"), LeerProtokoll};
    Schreibe("partie.brt", Kodiert(stand));

    Form->OeffneBeimStart(Name(Pfad("partie.brt")));
    EXPECT_FALSE(Form->BrettDrawGrid->isEnabled()) << "nothing happens before the loop runs";
    QCoreApplication::processEvents();

    EXPECT_TRUE(AusSpiel(Spiel) == stand);
    EXPECT_TRUE(Dialoge->Aufrufe.empty());
    EXPECT_TRUE(Form->BrettDrawGrid->isEnabled());
    // The number is the piece's picture, here 3 for the white queen and 12 for the black pawn; -1
    // stands for an empty square.
    EXPECT_TRUE(ZelleZeigt("d1", 3));
    EXPECT_TRUE(ZelleZeigt("e5", 12));
    EXPECT_TRUE(ZelleZeigt("e2", -1)) << "the whole board is drawn, empty squares too";
    EXPECT_EQ(Text(Form->ZugfarbeLabel), "schwarz");
    EXPECT_EQ(Text(Form->ZugnummerLabel), "Zug 7:");
}

// The file holds two games, so the choice dialog is asked once and Partien answers it with index
// 0, the first. Its three half-moves leave Black to move in move 2, with the knight gone from g1
// to f3. The ending in capitals must not hinder the opening.
TEST_F(StartMitDatei, APgnGameIsReplayedAndOneOfSeveralPickedFromTheList) {
    Schreibe("partie.PGN", "1. e4 e5 2. Nf3 *\n\n1. d4 *\n");
    Dialoge->Partien = {0};
    Form->OeffneBeimStart(Name(Pfad("partie.PGN")));
    QCoreApplication::processEvents();

    ASSERT_EQ(Dialoge->Aufrufe.size(), 1u);
    EXPECT_EQ(Dialoge->Aufrufe[0].Art, "WaehlePartie");
    EXPECT_TRUE(Form->BrettDrawGrid->isEnabled());
    EXPECT_TRUE(ZelleZeigt("e4", 5));
    EXPECT_TRUE(ZelleZeigt("f3", 1));
    EXPECT_TRUE(ZelleZeigt("g1", -1));
    EXPECT_EQ(Text(Form->ZugfarbeLabel), "schwarz");
    EXPECT_EQ(Text(Form->ZugnummerLabel), "Zug 2:");
}

// A name from the command line is the system's bytes, which need not be UTF-8;
// a QString made from them could not find the file again.
TEST_F(StartMitDatei, ANameThatIsNoUtf8OpensInBothFormats) {
    const TSpielstandDatei stand{3, Weiss, {1, 1, 0}, *BrettAus("Ke1 ke8 pe5"), LeerProtokoll};
    const auto bytes = SpielstandKodieren(stand);
    // Folder and name are joined as bytes, so the invalid name never passes through a QString on
    // its way to the file or the window.
    const std::string ordner = Name(Ordner.path());
    const struct {
        std::string Name;
        std::string Inhalt;
        const char* Feld; // a square the game leaves a piece on
        int Bild;
    } faelle[] = {
        {"/bad\xff\xfe.brt", std::string(bytes.begin(), bytes.end()), "e5", 12},
        {"/bad\xff\xfe.pgn", "1. e4 e5 2. Nf3 *\n", "f3", 1},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.Name);
        {
            // The inner block closes the stream, so the content is on file before the window opens
            // it.
            std::ofstream aus(ordner + f.Name, std::ios::binary);
            aus << f.Inhalt;
        }
        // Window and dialogs are shared by both rows, so calls recorded in the first must not
        // count in the second.
        Dialoge->Aufrufe.clear();
        Form->OeffneBeimStart(ordner + f.Name);
        QCoreApplication::processEvents();
        EXPECT_EQ(Dialoge->Nachrichten(), std::vector<QString>{});
        EXPECT_TRUE(Form->BrettDrawGrid->isEnabled());
        // This tells the rows apart, as the board is already enabled from the first one: f3 is
        // empty in the first game, so a knight there can only come from the second.
        EXPECT_TRUE(ZelleZeigt(f.Feld, f.Bild));
    }
}

TEST_F(StartMitDatei, AFileThatCannotBeLoadedLeavesAPlainStartAndSaysWhyWithTheFullPath) {
    Schreibe("kurz.brt", QByteArray(100, '\0'));
    const QString vorher = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(Ordner.path()));
    // Game and board picture as they are before any attempt; after each failed opening both must
    // still be the same.
    const TSpielstand start = Spiel;
    const QImage leer = Bild();

    const struct {
        const char* Name;
        const char* Meldung; // after "Datei <full path>"
    } faelle[] = {
        {"kurz.brt", " ist kein gültiger Spielstand. Die Datei ist zu kurz (100 von 2368 Bytes)."},
        {"fehlt.brt", " kann nicht geöffnet werden. Datei oder Verzeichnis nicht gefunden."},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.Name);
        Dialoge->Aufrufe.clear();
        Form->OeffneBeimStart(f.Name); // relative, as typed in a shell
        QCoreApplication::processEvents();

        ASSERT_EQ(Dialoge->Aufrufe.size(), 1u);
        EXPECT_EQ(Dialoge->Aufrufe[0].Art, "Fehler");
        // The name went in relative, yet the message must show it with its folder. This works
        // because the test's folder was made the current one.
        EXPECT_EQ(Dialoge->Aufrufe[0].Text, "Datei " + Pfad(f.Name) + QString::fromUtf8(f.Meldung));
        EXPECT_TRUE(AusSpiel(Spiel) == AusSpiel(start));
        EXPECT_FALSE(Form->BrettDrawGrid->isEnabled());
        EXPECT_EQ(Bild(), leer) << "the board stays undrawn";
        EXPECT_EQ(Text(Form->ZugnummerLabel), "Zug:");
    }
    // The working directory belongs to the whole process, so later tests would otherwise start in
    // this test's folder.
    QDir::setCurrent(vorher);
}

// The built program answers these before it would need a display: a platform
// that does not exist would stop it otherwise.
TEST(AufrufProgramm, HelpVersionAndWrongCallsAnswerWithoutAWindow) {
    // Both outputs are matched as patterns: "^$" asks for silence, and "(.|\n)*" spans lines
    // because a plain dot stops at a line break. The last pattern has no "$", so more usage text
    // may follow.
    const struct {
        QStringList Argumente;
        int Code;
        QString Ausgabe;    // regular expression for standard output
        QString Fehlertext; // regular expression for standard error
    } faelle[] = {
        {{"--help"},
         0,
         "^Aufruf: kladdenblatt \\[SPIEL.brt \\| PARTIE.pgn\\]\n(.|\n)*\nUsage: kladdenblatt ",
         "^$"},
        {{"--version"}, 0, "^kladdenblatt [0-9]+\\.[0-9]+\\.[0-9]+\n$", "^$"},
        {{"--gibtsnicht", "partie.brt"},
         2,
         "^$",
         "^kladdenblatt: Unbekannte Option \"--gibtsnicht\".\nAufruf: kladdenblatt "
         "\\[SPIEL.brt \\| PARTIE.pgn\\]\n"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.Argumente.join(' ').toStdString());
        QProcess p;
        // Starts from the full environment and changes one variable, so the program still finds
        // whatever else it needs from there.
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        umgebung.insert("QT_QPA_PLATFORM", "gibtsnicht");
        p.setProcessEnvironment(umgebung);
        p.start(QStringLiteral(KLADDENBLATT_PROGRAMM), f.Argumente);
        // Also false when the program could not be started, so the checks below only see a
        // finished run.
        ASSERT_TRUE(p.waitForFinished(30000));
        // Checked along with the code, because an exit code means nothing after a crash.
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), f.Code);
        const QString aus = QString::fromUtf8(p.readAllStandardOutput());
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_TRUE(QRegularExpression(f.Ausgabe).match(aus).hasMatch()) << aus.toStdString();
        EXPECT_TRUE(QRegularExpression(f.Fehlertext).match(err).hasMatch()) << err.toStdString();
    }
}

} // namespace
