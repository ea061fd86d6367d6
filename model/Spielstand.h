#pragma once
// The one game in progress. It lives for the whole run in the program-wide
// `Spiel`; the rules take copies of the board, move entry changes the live
// game, the game file saves and restores part of it.

#include "Typen.h"

#include <array>
#include <cstdint>

struct TSpielstand {
    TBrett Brett;                            // the live board
    TZug AktZug;                             // the move being entered
    TBool Ausgewaehlt;                       // a from-square is picked, the second click is awaited
    TProtokoll Protokoll;                    // the move record
    TFeld LeerFeld;                          // what a square becomes when its piece leaves
    std::int32_t Zugnummer;                  // the current full move, grows after Black's move
    std::int32_t Feldgroesse;                // pixel pitch of one board cell
    std::uint8_t Zugfarbe;                   // the side to move
    std::array<std::int32_t, 2> Bildversatz; // image index = Figur + Bildversatz[Farbe]
    std::array<TBool, 3> Rochade;  // per side: may still castle; [Keine] rides along in files
    std::array<TBool, 2> ImSchach; // the side was put in check and has not moved since
    // Field by field, so that padding never decides whether two games are the same.
    friend bool operator==(const TSpielstand&, const TSpielstand&) = default;
};

// Zero before start-up, like every program-wide variable.
inline TSpielstand Spiel{};

// The empty record from which `Protokoll` is cleared; never changed.
inline constexpr TProtokoll LeerProtokoll{};

// The starting position. Leaves AktZug, LeerFeld, Feldgroesse, Bildversatz and
// Rochade[Keine] alone, and touches no window element.
void Grundstellung();

// The start-up values the main window sets when it is created: the starting
// position, LeerFeld, the cell pitch and the image offsets.
void Startwerte(std::int32_t Feldgroesse);

// The other side: Weiss gives Schwarz, every other code gives Weiss.
[[nodiscard]] constexpr std::uint8_t Gegner(std::uint8_t Farbe) {
    return Farbe == Weiss ? Schwarz : Weiss;
}

// The starting board on its own, for tests and tools.
[[nodiscard]] TBrett GrundstellungsBrett();
