// kladdenblatt-pgn: writes game files as PGN, to standard output or safely
// into a file, and a PGN game back as a game file. Everything it knows of
// chess is in the pgn library.

#include "DateiZugriff.h"
#include "Pgn.h"
#include "PgnLesen.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view Name = "kladdenblatt-pgn";

// German first, then the same in English. main parses the options by hand, so a change there has
// to be carried into both halves.
constexpr std::string_view Hilfe =
    "Aufruf: kladdenblatt-pgn [TAGS] [-o AUSGABE.pgn] SPIEL.brt [SPIEL2.brt …]\n"
    "        kladdenblatt-pgn --to-brt PARTIE.pgn [--game N] -o SPIEL.brt\n"
    "\n"
    "Schreibt Spielstände als PGN (Portable Game Notation), das Austauschformat\n"
    "aller Schachprogramme, auf die Standardausgabe oder mit -o sicher in die Datei\n"
    "AUSGABE.pgn. Die Züge werden von der Grundstellung aus nachgespielt und in\n"
    "der üblichen algebraischen Notation (SAN) geschrieben. Was sich nicht als\n"
    "Partie nach den Schachregeln erzählen lässt, etwa eine Rochade über ein\n"
    "bedrohtes Feld, beendet die Züge mit einem Kommentar. Mehrere Spielstände\n"
    "ergeben eine PGN-Datenbank in der angegebenen Reihenfolge; ein Spielstand,\n"
    "der nicht gelesen werden kann, wird gemeldet und übersprungen.\n"
    "\n"
    "Mit --to-brt geht es umgekehrt: die Partie aus PARTIE.pgn wird nach den\n"
    "Regeln des Programms nachgespielt und als Spielstand gespeichert, genau wie\n"
    "das Fenster sie nach dem Öffnen speichern würde.\n"
    "\n"
    "TAGS gelten für jede geschriebene Partie:\n"
    "  --white NAME       Weiß\n"
    "  --black NAME       Schwarz\n"
    "  --event TEXT       Turnier oder Anlass\n"
    "  --site TEXT        Ort\n"
    "  --date JJJJ.MM.TT  Datum, unbekannte Ziffern als ?\n"
    "  --round TEXT       Runde\n"
    "\n"
    "  --regeln=fide      nach den vollständigen Schachregeln: Schlagen en passant,\n"
    "                     Umwandlung in jede Figur, Rochaderechte je Turm; eine\n"
    "                     Partie mit Unterverwandlung kann kein Spielstand fassen\n"
    "  --regeln=einfach   nach den Regeln des Programms (Vorgabe)\n"
    "  -o DATEI           in DATEI schreiben statt auf die Standardausgabe\n"
    "  --to-brt DATEI     die Partie aus DATEI als Spielstand schreiben (mit -o)\n"
    "  --game N           die N-te Partie der PGN-Datei (Vorgabe: die erste)\n"
    "  -h, --help         diese Hilfe\n"
    "  --version          die Version\n"
    "\n"
    "Rückgabewert: 0 bei Erfolg, 1 wenn eine Datei nicht gelesen oder geschrieben\n"
    "werden kann oder kein gültiger Spielstand oder keine nachspielbare Partie ist,\n"
    "2 bei falschem Aufruf.\n"
    "\n"
    "Usage: kladdenblatt-pgn [TAGS] [-o OUTPUT.pgn] GAME.brt [GAME2.brt ...]\n"
    "       kladdenblatt-pgn --to-brt GAME.pgn [--game N] -o GAME.brt\n"
    "\n"
    "Writes game files as PGN (Portable Game Notation), the format every chess\n"
    "program reads, to standard output, or with -o safely into the file\n"
    "OUTPUT.pgn. The moves are replayed from the starting position and written\n"
    "in Standard Algebraic Notation (SAN). Whatever cannot be told as a game of\n"
    "standard chess, such as castling across an attacked square, ends the moves\n"
    "with a comment. Several game files make one PGN database in the order\n"
    "given; a game file that cannot be read is reported and skipped.\n"
    "\n"
    "With --to-brt it goes the other way: the game in GAME.pgn is replayed under\n"
    "the program's rules and saved as the game file the window would save after\n"
    "opening it.\n"
    "\n"
    "TAGS apply to every game written:\n"
    "  --white NAME       White\n"
    "  --black NAME       Black\n"
    "  --event TEXT       event\n"
    "  --site TEXT        site\n"
    "  --date YYYY.MM.DD  date, unknown digits as ?\n"
    "  --round TEXT       round\n"
    "\n"
    "  --regeln=fide      under the full rules of chess: capture en passant,\n"
    "                     promotion to any piece, castling rights per rook; a game\n"
    "                     with an under-promotion does not fit a game file\n"
    "  --regeln=einfach   under the program's rules (default)\n"
    "  -o FILE            write to FILE instead of standard output\n"
    "  --to-brt FILE      write the game in FILE as a game file (with -o)\n"
    "  --game N           the N-th game of the PGN file (default: the first)\n"
    "  -h, --help         this help\n"
    "  --version          the version\n"
    "\n"
    "Exit status: 0 on success, 1 when a file cannot be read or written or is\n"
    "not a sound game file or no game that can be replayed, 2 when the call is\n"
    "wrong.\n";

void Melde(const std::string& Text) {
    // data() may go to %s only because Name views a string literal, which ends in a zero byte; a
    // string_view in general does not promise one.
    std::fprintf(stderr, "%s: %s\n", Name.data(), Text.c_str());
}

// Returns the exit status for a wrong call, so main can report and leave in one statement. Text
// has to be a finished sentence, since the pointer to the help is put right behind it.
int FalscherAufruf(const std::string& Text) {
    Melde(Text + " Hilfe/help: kladdenblatt-pgn --help");
    return 2;
}

// Writes to a path or, with "-", to standard output, which may be a full disk
// or a closed pipe: that is an error too.
int Schreibe(const std::string& Pfad, std::string_view Text) {
    // The result is already an exit status, 0 or 1, which callers hand on as their own.
    const TSpeicherAusgang geschrieben = AusgabeSchreiben(Pfad, Text);
    if (!geschrieben.Ok()) {
        Melde(DateiFehlerText(Pfad, geschrieben.Fehler));
        return 1;
    }
    return 0;
}

bool DieselbeDatei(const std::string& a, const std::string& b) {
    std::error_code ec;
    // This compares the files themselves and not the spelling of the paths, so a link or "./a.brt"
    // beside "a.brt" is noticed. With the error code nothing is thrown, and an output that does
    // not exist yet counts as different.
    return std::filesystem::equivalent(a, b, ec) && !ec;
}

// A date as the standard writes it, unknown digits as '?': 1858.??.??.
bool IstPgnDatum(std::string_view d) {
    if (d.size() != 10 || d[4] != '.' || d[7] != '.') {
        return false;
    }
    for (std::size_t i = 0; i < d.size(); ++i) {
        if (i != 4 && i != 7 && !(d[i] == '?' || (d[i] >= '0' && d[i] <= '9'))) {
            return false;
        }
    }
    return true;
}

// The command line as main has collected it. An empty optional means "not given", which lets main
// notice repeated options and combinations that do not go together; the defaults are filled in
// with value_or where a value is used.
struct TAufruf {
    // In the order given, which is also the order of the games in the PGN output.
    std::vector<std::string> Eingaben;
    std::optional<std::string> Ausgabe;
    std::optional<std::string> PgnEingabe; // --to-brt
    // Counts from 1; main lets through only 1 to 999999999.
    std::optional<int> Partie;             // --game
    std::optional<TRegelwerk> Regeln;      // --regeln
    TPgnTags Tags;
    // Tags alone cannot tell whether an option was given, because "--white ?" sets the value that
    // is there anyway. This list serves the test for repeats and the refusal of tags with
    // --to-brt.
    std::vector<std::string> TagOptionen; // given so far, each at most once
};

// A game file for the PGN game: exit status as the tool returns it.
int ZuBrett(const TAufruf& a) {
    // PgnEingabe and Ausgabe must both be set, since they are dereferenced without a test; main
    // makes sure of it before calling. The output is written as the last step, so a game refused
    // on the way leaves an existing file as it was.
    const std::string& pfad = *a.PgnEingabe;
    std::string text;
    const TDateiFehler gelesen = PgnTextLesen(pfad, text);
    if (gelesen.Art != TDateiFehlerArt::Keiner) {
        Melde(DateiFehlerText(pfad, gelesen));
        return 1;
    }
    // Only the chosen game is read whole; the others are only counted.
    const TPgnDatenbank pgn(std::move(text));
    if (!pgn.Ok()) {
        Melde("Datei " + pfad + ": " + pgn.Fehler());
        return 1;
    }
    // The number counts from 1 as the user gives it. Ok() above means there is at least one game,
    // so the default of 1 always finds one.
    const auto nummer = static_cast<std::size_t>(a.Partie.value_or(1));
    if (nummer > pgn.Anzahl()) {
        Melde("Datei " + pfad + " enthält nur " + std::to_string(pgn.Anzahl()) +
              (pgn.Anzahl() == 1 ? " Partie." : " Partien."));
        return 1;
    }
    // The index counts from 0, and nummer is at least 1, so the subtraction cannot wrap. Whether
    // the game's text could be read is not asked here: PgnNachspielen refuses such a game and
    // gives its message.
    const TPgnPartie partie = pgn.Partie(nummer - 1);
    const TPgnSpiel spiel =
        PgnNachspielen(partie, static_cast<int>(nummer), a.Regeln.value_or(TRegelwerk::Einfach));
    if (!spiel.Ok()) {
        Melde("Datei " + pfad + ": " + spiel.Fehler);
        return 1;
    }
    // The record of a game file says where a pawn went, not what it became.
    for (std::size_t i = 0; i < spiel.Verlauf.Laenge(); ++i) {
        // Half-moves count from 0 and White begins, so an even index is White's. Index 27 is
        // reported as move 27 / 2 + 1 = 14, Schwarz. The same index finds the move as written in
        // partie.Zuege.
        const std::uint8_t u = spiel.Verlauf.Schritt(i).Voll.Umwandlung;
        // Under the program's own rules the replay has already refused every promotion but a
        // queen, so this test matters for --regeln=fide.
        if (u != Leer && u != Dame) {
            Melde("Datei " + pfad + ": Partie " + std::to_string(nummer) + ", Zug " +
                  std::to_string(i / 2 + 1) + " (" + (i % 2 == 0 ? "Weiß" : "Schwarz") + ": " +
                  PgnZitat(partie.Zuege[i]) +
                  "): Ein Spielstand hält nur die Umwandlung in eine Dame fest; diese Partie "
                  "lässt sich nur als PGN speichern.");
            return 1;
        }
    }
    const TSpielstandBytes bytes = SpielstandKodieren(spiel.Spielstand);
    // The length goes along with the pointer, so zero bytes in the game file do not cut it short.
    return Schreibe(*a.Ausgabe,
                    std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// All game files as one PGN database; a file that cannot be read is reported
// and left out, the others are still written.
int ZuPgn(const TAufruf& a) {
    // Every input is compared before the first one is read, so a clash leaves all files alone.
    // Without -o there is no output file to protect.
    if (a.Ausgabe) {
        for (const std::string& e : a.Eingaben) {
            if (DieselbeDatei(e, *a.Ausgabe)) {
                Melde("Die Ausgabedatei " + *a.Ausgabe +
                      " ist die Spielstanddatei selbst; sie bleibt unverändert.");
                return 1;
            }
        }
    }
    std::string pgn;
    bool fehler = false;
    for (const std::string& e : a.Eingaben) {
        const TLadeAusgang geladen = SpielstandLesen(e);
        if (!geladen.Ok()) {
            Melde(DateiFehlerText(e, geladen.Fehler));
            // Remembered for the exit status only; the loop goes on with the next file.
            fehler = true;
            continue;
        }
        // Each game ends in an empty line, which parts it from the next.
        pgn += PgnText(geladen.Spielstand, a.Tags, a.Regeln.value_or(TRegelwerk::Einfach));
    }
    // No input gave a game. Leaving before Schreibe keeps an existing output file from being
    // replaced by an empty one; the reasons have been reported in the loop.
    if (pgn.empty()) {
        return 1;
    }
    const int rueckgabe = Schreibe(a.Ausgabe.value_or("-"), pgn);
    // A skipped input makes the status 1 even when the rest was written well, so a script notices
    // that the database lacks a game.
    return fehler ? 1 : rueckgabe;
}

} // namespace

// One pass over the arguments fills TAufruf and refuses what is wrong in itself. Whether the
// options go together is judged after the loop, because they may come in any order.
int main(int argc, char** argv) {
    // A file-size limit then shows as an error instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);

    TAufruf a;
    // Set by "--": from then on every argument is an input file, even one that begins with '-'.
    bool nurDateien = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Acts as soon as it is reached, so a mistake in an earlier argument is reported instead,
        // while later arguments are not looked at. As the value of another option it is not seen
        // here: "--white --help" names the player "--help".
        if (!nurDateien && (arg == "-h" || arg == "--help")) {
            return Schreibe("-", Hilfe);
        }
        if (!nurDateien && arg == "--version") {
            return Schreibe("-", "kladdenblatt-pgn " KLADDE_VERSION "\n");
        }
        // A lone "-" and an empty argument count as file names too. The length test has to stand
        // before front(), which is undefined on an empty view.
        if (nurDateien || arg.size() <= 1 || arg.front() != '-') {
            a.Eingaben.emplace_back(arg);
            continue;
        }
        // Stands after the test for file names, so a second "--" is itself a file name.
        if (arg == "--") {
            nurDateien = true;
            continue;
        }
        // The value hangs on the option with '=', and 9 is the length of "--regeln=". Written as
        // two arguments, "--regeln fide" ends as an unknown option.
        if (arg.starts_with("--regeln=")) {
            const std::string_view wert = arg.substr(9);
            // A repeat is refused even when both values agree, as with the other options that
            // carry a value.
            if (a.Regeln) {
                return FalscherAufruf("--regeln ist mehrfach angegeben.");
            }
            if (wert != "fide" && wert != "einfach") {
                return FalscherAufruf("--regeln erwartet fide oder einfach, nicht \"" +
                                      std::string(wert) + "\".");
            }
            a.Regeln = wert == "fide" ? TRegelwerk::Voll : TRegelwerk::Einfach;
            continue;
        }
        // Points at the field the option fills, or is null when the option is no tag. The pointer
        // leads into a, so the value can be stored further down without asking for the name again.
        std::string* tag = arg == "--white"   ? &a.Tags.White
                           : arg == "--black" ? &a.Tags.Black
                           : arg == "--event" ? &a.Tags.Event
                           : arg == "--site"  ? &a.Tags.Site
                           : arg == "--date"  ? &a.Tags.Date
                           : arg == "--round" ? &a.Tags.Round
                                              : nullptr;
        // Every option left at this point takes the next argument as its value. An unknown one is
        // turned away first, so that it is not reported as lacking a value.
        const bool mitWert = tag != nullptr || arg == "-o" || arg == "--to-brt" || arg == "--game";
        if (!mitWert) {
            return FalscherAufruf("Unbekannte Option \"" + std::string(arg) + "\".");
        }
        if (i + 1 >= argc) {
            return FalscherAufruf(arg == "-o" ? "Nach -o fehlt der Name der Ausgabedatei."
                                              : "Nach " + std::string(arg) + " fehlt der Wert.");
        }
        // Takes the next argument whatever it looks like and moves i past it, so the loop does not
        // read it again as an option or a file.
        const std::string wert = argv[++i];
        const auto doppelt = [&] {
            return FalscherAufruf(std::string(arg) + " ist mehrfach angegeben.");
        };
        if (arg == "-o") {
            if (a.Ausgabe) {
                return doppelt();
            }
            a.Ausgabe = wert;
        } else if (arg == "--to-brt") {
            if (a.PgnEingabe) {
                return doppelt();
            }
            a.PgnEingabe = wert;
        } else if (arg == "--game") {
            if (a.Partie) {
                return doppelt();
            }
            // Nine digits: more games than a file of PgnHoechstGroesse can hold.
            const bool zahl = !wert.empty() && wert.size() <= 9 &&
                              wert.find_first_not_of("0123456789") == std::string::npos;
            // stoi runs only once zahl holds; on other text it could throw. Nine digits fit an
            // int, leading zeros are allowed ("007" is game 7), and "0" is refused by the
            // comparison.
            if (!zahl || std::stoi(wert) < 1) {
                return FalscherAufruf("--game erwartet eine Partienummer ab 1, nicht \"" + wert +
                                      "\".");
            }
            a.Partie = std::stoi(wert);
        } else {
            // Only the date has a form to keep; the other tag values are taken as typed.
            if (arg == "--date" && !IstPgnDatum(wert)) {
                return FalscherAufruf("--date erwartet ein Datum wie 2024.05.17 oder 2024.??.??, "
                                      "nicht \"" +
                                      wert + "\".");
            }
            // Looks for the option's name, not its value, so a second --white is refused before it
            // can overwrite the first.
            if (std::find(a.TagOptionen.begin(), a.TagOptionen.end(), arg) != a.TagOptionen.end()) {
                return doppelt();
            }
            a.TagOptionen.emplace_back(arg);
            *tag = wert;
        }
    }

    if (a.PgnEingabe) {
        if (!a.Eingaben.empty()) {
            return FalscherAufruf("Zu --to-brt gehört keine Spielstanddatei als Eingabe.");
        }
        // ZuBrett does not use the tags, so they are refused rather than silently dropped.
        // --regeln passes, since it steers the replay in both directions.
        if (!a.TagOptionen.empty()) {
            return FalscherAufruf("Tags gelten nur für die Ausgabe als PGN.");
        }
        // ZuBrett dereferences Ausgabe, so this test must come before the call, and before the
        // comparison of the two files just below.
        if (!a.Ausgabe) {
            return FalscherAufruf("Zu --to-brt gehört -o mit dem Namen des Spielstands.");
        }
        // The call is well formed but would overwrite its own source, hence status 1 and not 2.
        if (DieselbeDatei(*a.PgnEingabe, *a.Ausgabe)) {
            Melde("Die Ausgabedatei " + *a.Ausgabe +
                  " ist die PGN-Datei selbst; sie bleibt "
                  "unverändert.");
            return 1;
        }
        return ZuBrett(a);
    }
    // ZuPgn writes every input and never looks at a game number, so one given here would have no
    // effect.
    if (a.Partie) {
        return FalscherAufruf("--game gilt nur zusammen mit --to-brt.");
    }
    // A call without arguments ends here too, with status 2 and the pointer to the help.
    if (a.Eingaben.empty()) {
        return FalscherAufruf("Es fehlt die Spielstanddatei.");
    }
    return ZuPgn(a);
}
