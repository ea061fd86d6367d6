// kladdenblatt-pgn: writes a game file as PGN, to standard output or safely
// into a file. Everything it knows of chess is in the pgn library.

#include "DateiZugriff.h"
#include "Pgn.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view Name = "kladdenblatt-pgn";

constexpr std::string_view Hilfe =
    "Aufruf: kladdenblatt-pgn [-o AUSGABE.pgn] SPIEL.brt\n"
    "\n"
    "Schreibt den Spielstand SPIEL.brt als PGN (Portable Game Notation), das\n"
    "Austauschformat aller Schachprogramme, auf die Standardausgabe oder mit -o\n"
    "sicher in die Datei AUSGABE.pgn. Die Züge werden von der Grundstellung aus\n"
    "nachgespielt und in der üblichen algebraischen Notation (SAN) geschrieben.\n"
    "Was sich nicht als Partie nach den Schachregeln erzählen lässt, etwa eine\n"
    "Rochade über ein bedrohtes Feld, beendet die Züge mit einem Kommentar.\n"
    "\n"
    "  -o DATEI    in DATEI schreiben statt auf die Standardausgabe\n"
    "  -h, --help  diese Hilfe\n"
    "\n"
    "Rückgabewert: 0 bei Erfolg, 1 wenn eine Datei nicht gelesen oder geschrieben\n"
    "werden kann oder kein gültiger Spielstand ist, 2 bei falschem Aufruf.\n"
    "\n"
    "Usage: kladdenblatt-pgn [-o OUTPUT.pgn] GAME.brt\n"
    "\n"
    "Writes the game file GAME.brt as PGN (Portable Game Notation), the format\n"
    "every chess program reads, to standard output, or with -o safely into the\n"
    "file OUTPUT.pgn. The moves are replayed from the starting position and\n"
    "written in Standard Algebraic Notation (SAN). Whatever cannot be told as a\n"
    "game of standard chess, such as castling across an attacked square, ends\n"
    "the moves with a comment.\n"
    "\n"
    "  -o FILE     write to FILE instead of standard output\n"
    "  -h, --help  this help\n"
    "\n"
    "Exit status: 0 on success, 1 when a file cannot be read or written or is\n"
    "not a sound game file, 2 when the call is wrong.\n";

void Melde(const std::string& Text) {
    std::fprintf(stderr, "%s: %s\n", Name.data(), Text.c_str());
}

int FalscherAufruf(const std::string& Text) {
    Melde(Text + " Hilfe/help: kladdenblatt-pgn --help");
    return 2;
}

// Standard output may be a full disk or a closed pipe; that is an error too.
int Ausgeben(std::string_view Text) {
    const bool geschrieben = std::fwrite(Text.data(), 1, Text.size(), stdout) == Text.size();
    if (!geschrieben || std::fflush(stdout) != 0) {
        Melde("Die Standardausgabe kann nicht beschrieben werden. " + SystemFehlerText(errno) +
              ".");
        return 1;
    }
    return 0;
}

bool DieselbeDatei(const std::string& a, const std::string& b) {
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec) && !ec;
}

} // namespace

int main(int argc, char** argv) {
    // A file-size limit then shows as an error instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);

    std::optional<std::string> eingabe;
    std::optional<std::string> ausgabe;
    bool nurDateien = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (!nurDateien && (a == "-h" || a == "--help")) {
            return Ausgeben(Hilfe);
        }
        if (!nurDateien && a == "--") {
            nurDateien = true;
        } else if (!nurDateien && a == "-o") {
            if (i + 1 >= argc) {
                return FalscherAufruf("Nach -o fehlt der Name der Ausgabedatei.");
            }
            if (ausgabe) {
                return FalscherAufruf("-o ist mehrfach angegeben.");
            }
            ausgabe = argv[++i];
        } else if (!nurDateien && a.size() > 1 && a.front() == '-') {
            return FalscherAufruf("Unbekannte Option \"" + std::string(a) + "\".");
        } else if (eingabe) {
            return FalscherAufruf("Es ist nur eine Spielstanddatei erlaubt.");
        } else {
            eingabe = std::string(a);
        }
    }
    if (!eingabe) {
        return FalscherAufruf("Es fehlt die Spielstanddatei.");
    }

    const TLadeErgebnis geladen = SpielstandLesen(*eingabe);
    if (!geladen.Ok()) {
        Melde(DateiFehlerText(*eingabe, geladen.Fehler));
        return 1;
    }
    const std::string pgn = PgnText(geladen.Stand);

    if (ausgabe) {
        if (DieselbeDatei(*eingabe, *ausgabe)) {
            Melde("Die Ausgabedatei " + *ausgabe +
                  " ist die Spielstanddatei selbst; sie bleibt unverändert.");
            return 1;
        }
        const TSpeicherErgebnis gespeichert = AusgabeSchreiben(*ausgabe, pgn);
        if (!gespeichert.Ok()) {
            Melde(DateiFehlerText(*ausgabe, gespeichert.Fehler));
            return 1;
        }
        return 0;
    }

    return Ausgeben(pgn);
}
