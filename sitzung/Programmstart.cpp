/*
 * Lets two start-up steps report failure by value: a message for output, the unchanged name for a
 * path.
 */
#include "Programmstart.h"

#include "DateiZugriff.h"

#include <filesystem>
#include <system_error>

std::optional<std::string> AusgabeGeprueft(std::string_view Text) {
    const TSpeicherAusgang geschrieben = AusgabeSchreiben("-", Text);
    if (!geschrieben.Ok()) {
        return DateiFehlerText("-", geschrieben.Fehler);
    }
    return std::nullopt;
}

std::string StartPfad(const std::string& Datei) {
    if (Datei.empty()) {
        return Datei;
    }
    // With an error code, absolute does not throw filesystem_error.
    std::error_code fehler;
    std::string pfad = std::filesystem::absolute(Datei, fehler).string();
    return fehler ? Datei : pfad;
}
