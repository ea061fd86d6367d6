#pragma once
// What the program's start needs from below the session: checked output for
// --help and --version, and a game's name from the command line made whole.

#include <optional>
#include <string>
#include <string_view>

// Writes `Text` to standard output; a full disk or a closed pipe is an error
// too. The German message when it failed.
[[nodiscard]] std::optional<std::string> AusgabeGeprueft(std::string_view Text);

// A name given on the command line as an absolute path, on its bytes (which
// need not be UTF-8), so that the error box names the file by a full path as
// it does for a name from the open dialog. Unchanged when empty or when the
// working folder is gone.
[[nodiscard]] std::string StartPfad(const std::string& Datei);
