#pragma once
// Reading and writing game files on disk without ever losing a game: a load
// reads and checks the whole file before the caller changes anything, a save
// goes to a temporary file beside the target and replaces the target only once
// every byte is on the disk. Only regular files are read or replaced: a pipe, a
// socket or a device is refused before anything could block on it.
//
// Paths are byte strings as the system takes them (UTF-8 on our systems); every
// text returned here is German UTF-8 for the window to show as it is.

#include "SpielstandDatei.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>

enum class TDateiFehlerArt : std::uint8_t {
    Keiner,
    NichtGeoeffnet,         // load: the file could not be opened or read (Fehlernummer)
    Ungueltig,              // load: the file is not a sound game file (Format)
    NichtErstellt,          // save: the file could not be created or replaced (Fehlernummer)
    NichtGeschrieben,       // save: writing or flushing failed, e.g. a full disk (Fehlernummer)
    KeineGewoehnlicheDatei, // a pipe, socket, device or open descriptor where a file belongs
    NichtBeschrieben, // output written in place (descriptor, device, pipe) failed (Fehlernummer)
};

struct TDateiFehler {
    TDateiFehlerArt Art = TDateiFehlerArt::Keiner;
    int Fehlernummer = 0; // errno
    TFormatFehler Format{};
};

struct TLadeAusgang {
    TSpielstandDatei Spielstand{}; // only meaningful when Ok()
    TDateiFehler Fehler{};
    [[nodiscard]] bool Ok() const { return Fehler.Art == TDateiFehlerArt::Keiner; }
};

struct TSpeicherAusgang {
    TDateiFehler Fehler{};
    [[nodiscard]] bool Ok() const { return Fehler.Art == TDateiFehlerArt::Keiner; }
};

// Reads at most `Hoechstens` bytes from the start of a regular file into
// `Inhalt`, opened so that nothing can block: a pipe, socket or device gives
// KeineGewoehnlicheDatei at once, other failures NichtGeoeffnet. A caller that
// wants the whole file asks for one byte more than it accepts and checks the size.
[[nodiscard]] TDateiFehler DateiLesen(const std::string& Pfad, std::string& Inhalt,
                                      std::size_t Hoechstens);

// Reads the first 2368 bytes of a game file and checks them; touches no game
// state. A file that cannot be opened or read gives NichtGeoeffnet, one that is
// too short or holds values out of range gives Ungueltig, anything but a
// regular file or a folder KeineGewoehnlicheDatei (at once, also for a pipe
// whose writer never writes).
[[nodiscard]] TLadeAusgang SpielstandLesen(const std::string& Pfad);

// Writes the game into an unnamed file in the target's folder, flushes it to the
// disk, and only then names it (".<name>.kladde-N") and renames it over the
// target at once. A crash at any moment leaves the complete old or the complete
// new file, and a temporary file only when it strikes between those two steps
// (or, where the file system has no unnamed files, during the whole write); the
// next save of that target removes it. On any failure an existing target is
// left as it was. A target that is a symbolic link to an existing file is
// followed, so the link stays and its file gets the game. A new file gets the
// usual permissions (0666 less the umask), a replaced one keeps its own. A
// target that exists but may not be written is refused, as a write-protected
// file should be, and so is one that is no regular file (a device, a pipe,
// /dev/stdout and the like): renaming over it would replace the node itself or
// the file a shell redirected into. Call with SIGXFSZ ignored (the program
// does), so that a file-size limit shows as the error EFBIG instead of ending
// the program.
[[nodiscard]] TSpeicherAusgang SpielstandSchreiben(const std::string& Pfad,
                                                   const TSpielstandDatei& Stand);

// The same safe write for any bytes, for tools that write other files.
[[nodiscard]] TSpeicherAusgang DateiSicherSchreiben(const std::string& Pfad,
                                                    std::span<const std::uint8_t> Bytes);

// A tool's output named on its command line. "-", /dev/stdout, /dev/stderr,
// /dev/fd/N and /proc/self/fd/N (also through a symbolic link) are written to
// that open descriptor as it is, appending where the shell appends. A character
// device or a named pipe is opened without blocking and written in place; a pipe
// without a reader is refused at once (ENXIO). Everything else goes through
// DateiSicherSchreiben. Write errors come back as NichtBeschrieben.
[[nodiscard]] TSpeicherAusgang AusgabeSchreiben(const std::string& Pfad,
                                                std::span<const std::uint8_t> Bytes);
[[nodiscard]] inline TSpeicherAusgang AusgabeSchreiben(const std::string& Pfad,
                                                       std::string_view Text) {
    return AusgabeSchreiben(
        Pfad, std::span(reinterpret_cast<const std::uint8_t*>(Text.data()), Text.size()));
}

// Makes every missing folder on the way to Ordner, each 0700: the state folder
// is the user's alone. Returns 0 or the errno.
[[nodiscard]] int OrdnerAnlegen(const std::string& Ordner);
// Puts the folder's entries (a new, renamed or removed name) on the disk.
void OrdnerSpuelen(const std::string& Ordner);
// Renames a file that cannot be read to Pfad.kaputt-K, K the first free
// number, never replacing an earlier one. Returns the new path, or an empty
// one and the errno. Spuelen: the folder's change goes to the disk at once;
// whoever moves many aside flushes once at the end instead.
[[nodiscard]] std::pair<std::string, int> Beiseitelegen(const std::string& Pfad,
                                                        bool Spuelen = true);

// The system's description of an errno value in German: every error that
// opening, reading, writing, flushing, renaming, linking and closing a file can
// give, else "Systemfehler N". Never the system's English text.
[[nodiscard]] std::string SystemFehlerText(int Fehlernummer);

// "Datei <Pfad> kann nicht geöffnet werden. <Grund>." with the full path.
[[nodiscard]] std::string OeffnenFehlerText(const std::string& Pfad, const std::string& Grund);
// "Datei "<Pfad>" kann nicht erstellt werden. <Grund>." with the full path.
[[nodiscard]] std::string ErstellenFehlerText(const std::string& Pfad, const std::string& Grund);

// The file named as a message names it: absolute, without "." and "..".
[[nodiscard]] std::string VollerPfad(const std::string& Pfad);

// The whole message for a failed load or save of Pfad, ready for an error box:
// the two texts above with the system's reason, for a refused file
// "Datei <Pfad> ist kein gültiger Spielstand. <Grund>", for a pipe or device
// "Datei <Pfad> ist keine gewöhnliche Datei.", for a failed write in place
// "Datei "<Pfad>" kann nicht beschrieben werden. <Grund>." ("Die Standardausgabe
// …" for "-"), and for an empty path "Es wurde kein Dateiname angegeben.".
// Empty for Keiner.
[[nodiscard]] std::string DateiFehlerText(const std::string& Pfad, const TDateiFehler& Fehler);
