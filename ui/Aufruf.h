#pragma once
// The program's command line: a game to open at start, --help and --version,
// and the options that Qt itself understands, which are handed on to Qt alone.

#include <optional>
#include <string>
#include <vector>

class TKladdenblattForm;

struct TAufruf {
    enum class TArt { Start, Hilfe, Version, Fehler };
    TArt Art = TArt::Start;
    std::optional<std::string> Datei;     // the game to open at start
    std::vector<std::string> QtArgumente; // the program name and Qt's options, in order
    std::string Fehler;                   // what is wrong with the call, in German
};

[[nodiscard]] TAufruf LiesAufruf(int argc, const char* const* argv);

// Answers a call that does not start the window: the help or the version on
// standard output, a wrong call on standard error. Returns the exit code.
[[nodiscard]] int BeantworteAufruf(const TAufruf& Aufruf);

// Opens `Datei` as "Spiel laden" would right after start, once the event loop
// runs, so that an error box shows over the window that is already up. The
// name is taken as the bytes the system gave: it need not be UTF-8.
void OeffneBeimStart(TKladdenblattForm& Form, const std::string& Datei);
