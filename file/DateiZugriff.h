#pragma once
// Reading and writing game files on disk without ever losing a game: a load
// reads and checks the whole file before the caller changes anything, a save
// goes to a temporary file beside the target and replaces the target only once
// every byte is on the disk.
//
// Paths are byte strings as the system takes them (UTF-8 on our systems); every
// text returned here is German UTF-8 for the window to show as it is.

#include "SpielstandDatei.h"

#include <span>
#include <string>

enum class TDateiFehlerArt : std::uint8_t {
    Keiner,
    NichtGeoeffnet,   // load: the file could not be opened or read (Fehlernummer)
    Ungueltig,        // load: the file is not a sound game file (Format)
    NichtErstellt,    // save: the file could not be created or replaced (Fehlernummer)
    NichtGeschrieben, // save: writing or flushing failed, e.g. a full disk (Fehlernummer)
};

struct TDateiFehler {
    TDateiFehlerArt Art = TDateiFehlerArt::Keiner;
    int Fehlernummer = 0; // errno
    TFormatFehler Format{};
};

struct TLadeErgebnis {
    TSpielstandDatei Stand{}; // only meaningful when Ok()
    TDateiFehler Fehler{};
    [[nodiscard]] bool Ok() const { return Fehler.Art == TDateiFehlerArt::Keiner; }
};

struct TSpeicherErgebnis {
    TDateiFehler Fehler{};
    [[nodiscard]] bool Ok() const { return Fehler.Art == TDateiFehlerArt::Keiner; }
};

// Reads the first 2368 bytes and checks them; touches no game state. A file that
// cannot be opened or read gives NichtGeoeffnet, one that is too short or holds
// values out of range gives Ungueltig.
[[nodiscard]] TLadeErgebnis SpielstandLesen(const std::string& Pfad);

// Writes a temporary file in the target's folder, flushes it to the disk and
// renames it over the target; on any failure the temporary file is removed and
// an existing target is left as it was. A target that is a symbolic link to an
// existing file is followed, so the link stays and its file gets the game. A new
// file gets the usual permissions (0666 less the umask), a replaced one keeps
// its own. A target that exists but may not be written is refused, as a
// write-protected file should be. Call with SIGXFSZ ignored (the program does),
// so that a file-size limit shows as the error EFBIG instead of ending the program.
[[nodiscard]] TSpeicherErgebnis SpielstandSchreiben(const std::string& Pfad,
                                                    const TSpielstandDatei& Stand);

// The same safe write for any bytes, for tools that write other files.
[[nodiscard]] TSpeicherErgebnis DateiSicherSchreiben(const std::string& Pfad,
                                                     std::span<const std::uint8_t> Bytes);

// The system's description of an errno value, in German for the usual ones.
[[nodiscard]] std::string SystemFehlerText(int Fehlernummer);

// "Datei <Pfad> kann nicht geöffnet werden. <Grund>." with the full path.
[[nodiscard]] std::string OeffnenFehlerText(const std::string& Pfad, const std::string& Grund);
// "Datei "<Pfad>" kann nicht erstellt werden. <Grund>." with the full path.
[[nodiscard]] std::string ErstellenFehlerText(const std::string& Pfad, const std::string& Grund);

// The whole message for a failed load or save of Pfad, ready for an error box:
// the two texts above with the system's reason, or for a refused file
// "Datei <Pfad> ist kein gültiger Spielstand. <Grund>". Empty for Keiner.
[[nodiscard]] std::string DateiFehlerText(const std::string& Pfad, const TDateiFehler& Fehler);
