/*
 * Turns the argument vector into a TAufruf and answers those calls that end without a window.
 * LiesAufruf walks the arguments once from left to right, sorting them into a file to open,
 * options collected for Qt, and requests for help or the version. The first request or mistake
 * ends the walk, so later arguments are not looked at. BeantworteAufruf then maps the resulting
 * Art to output and an exit code.
 */
#include "Aufruf.h"

#include "Programmstart.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

namespace {

constexpr std::string_view Hilfe =
    "Aufruf: kladdenblatt [SPIEL.brt | PARTIE.pgn]\n"
    "\n"
    "Kladdenblatt: Zwei Personen spielen an einem Rechner eine Schachpartie und\n"
    "schreiben sie mit. Mit SPIEL.brt beginnt das Programm mit diesem Spielstand,\n"
    "als wäre er gleich nach dem Start mit „Spiel laden“ geöffnet worden; eine\n"
    "PGN-Partie PARTIE.pgn wird ebenso von der Grundstellung aus nachgespielt.\n"
    "\n"
    "  -h, --help  diese Hilfe\n"
    "  --version   die Version\n"
    "  --          was folgt, ist ein Dateiname\n"
    "\n"
    "Dazu versteht das Programm die Optionen von Qt, etwa -platform NAME,\n"
    "-display ANZEIGE oder -style STIL.\n"
    "\n"
    "Rückgabewert: 0 nach dem Ende, 2 bei falschem Aufruf.\n"
    "\n"
    "Usage: kladdenblatt [GAME.brt | GAME.pgn]\n"
    "\n"
    "Kladdenblatt: two people record a game of chess they play at one computer.\n"
    "Given GAME.brt, the program starts with that game, as if it had been opened\n"
    "with \"Spiel laden\" (load game) right after start; a PGN game GAME.pgn is\n"
    "replayed from the starting position the same way.\n"
    "\n"
    "  -h, --help  this help\n"
    "  --version   the version\n"
    "  --          what follows is a file name\n"
    "\n"
    "Qt's own options, such as -platform NAME, -display DISPLAY or -style STYLE,\n"
    "are understood as well.\n"
    "\n"
    "Exit status: 0 after the end, 2 when the call is wrong.\n";

// Qt's options that take a value as the next argument, and those that stand
// alone; Qt also accepts each with two dashes.
constexpr std::array QtMitWert{"-platform",        "-platformpluginpath",
                               "-platformtheme",   "-plugin",
                               "-qwindowgeometry", "-geometry",
                               "-qwindowtitle",    "-title",
                               "-qwindowicon",     "-icon",
                               "-display",         "-name",
                               "-session",         "-style",
                               "-stylesheet"};
constexpr std::array QtOhneWert{"-reverse", "-widgetcount", "-testability",
                                "-nograb",  "-dograb",      "-sync"};
// These carry their value in the same argument, so they are matched by prefix and no further
// argument is consumed.
constexpr std::array QtMitGleich{"-style=", "-stylesheet=", "-qmljsdebugger="};

// The list elements are C strings, but comparing them with a string_view compares the text, not
// the pointers. The whole option must match: "-style=x" is not found through "-style".
bool Enthaelt(const auto& Liste, std::string_view Option) {
    return std::find(Liste.begin(), Liste.end(), Option) != Liste.end();
}

int Ausgeben(std::string_view Text) {
    // A full disk or a closed pipe on standard output is an error too.
    if (const auto fehler = AusgabeGeprueft(Text)) {
        std::fprintf(stderr, "kladdenblatt: %s\n", fehler->c_str());
        return 1;
    }
    return 0;
}

} // namespace

TAufruf LiesAufruf(int argc, const char* const* argv) {
    TAufruf aufruf;
    // Even with argc at 0 the first entry is filled, so the list always starts with a program name
    // as an argv does.
    aufruf.QtArgumente.emplace_back(argc > 0 ? argv[0] : "kladdenblatt");
    const auto falsch = [&aufruf](std::string Text) {
        aufruf.Art = TAufruf::TArt::Fehler;
        aufruf.Fehler = std::move(Text);
        return aufruf;
    };
    bool nurDateien = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // A lone "-" and an empty argument count as file names, as does everything after "--",
        // even if it begins with a dash.
        const bool option = !nurDateien && a.size() > 1 && a.front() == '-';
        if (!option) {
            if (aufruf.Datei) {
                return falsch(
                    "Es ist nur eine Datei erlaubt (ein Spielstand oder eine PGN-Partie).");
            }
            aufruf.Datei = std::string(a);
            continue;
        }
        if (a == "-h" || a == "--help") {
            aufruf.Art = TAufruf::TArt::Hilfe;
            return aufruf;
        }
        if (a == "--version") {
            aufruf.Art = TAufruf::TArt::Version;
            return aufruf;
        }
        if (a == "--") {
            nurDateien = true;
            continue;
        }
        // One dash is dropped for the lookup only: "--platform" is found as "-platform", yet the
        // argument is handed on as it was typed.
        const std::string_view qt = a.starts_with("--") ? a.substr(1) : a;
        if (Enthaelt(QtMitWert, qt)) {
            if (i + 1 >= argc) {
                return falsch("Nach " + std::string(a) + " fehlt ein Wert.");
            }
            aufruf.QtArgumente.emplace_back(a);
            // Stepping i here keeps the loop from reading the value as a file or option; it is
            // taken unseen, even if it starts with a dash.
            aufruf.QtArgumente.emplace_back(argv[++i]);
        } else if (Enthaelt(QtOhneWert, qt) ||
                   std::any_of(QtMitGleich.begin(), QtMitGleich.end(),
                               [qt](std::string_view p) { return qt.starts_with(p); })) {
            aufruf.QtArgumente.emplace_back(a);
        } else {
            return falsch("Unbekannte Option \"" + std::string(a) + "\".");
        }
    }
    return aufruf;
}

int BeantworteAufruf(const TAufruf& Aufruf) {
    switch (Aufruf.Art) {
    case TAufruf::TArt::Hilfe:
        return Ausgeben(Hilfe);
    case TAufruf::TArt::Version:
        // KLADDE_VERSION has to be a string literal, since it is joined to its neighbours at
        // compile time.
        return Ausgeben("kladdenblatt " KLADDE_VERSION "\n");
    case TAufruf::TArt::Fehler:
        std::fprintf(stderr,
                     "kladdenblatt: %s\nAufruf: kladdenblatt [SPIEL.brt | PARTIE.pgn]\n"
                     "Mehr mit „kladdenblatt --help“.\n",
                     Aufruf.Fehler.c_str());
        return 2;
    case TAufruf::TArt::Start:
        // Start has nothing to answer and falls out to 0.
        break;
    }
    return 0;
}
