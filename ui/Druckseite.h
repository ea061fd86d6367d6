#pragma once
// The layout of the score sheet, worked out apart from any printer: given the
// record, the move number, the printable area and a way to measure text, it
// says which text goes where. The printing code only paints the result.

#include "Typen.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

struct TPartiedaten;

// One piece of text, placed by its top left corner in device units.
struct TDruckText {
    int X;
    int Y;
    std::string Text;
    friend bool operator==(const TDruckText&, const TDruckText&) = default;
};

inline constexpr const char* Druckseitentitel = "Kladdenblatt";
inline constexpr int ZeilenJeSpalte = 70;

// The title first, then line by line: number, White's move, Black's move.
//
// `Daten` are the game's data, or nullptr for a game without any (see
// HatPartiedaten): such a game prints exactly the page it always did. With
// data, the line of data (PartiedatenZeile) comes second, centred one line
// below the title and shortened with "…" to the width between the margins;
// and a decided result comes last, on the line after the last move, in the
// numbers' column. The title and the moves stay where they are.
//
// `Umwandlungen` names the piece each half-move (0 = White's first) made of a
// pawn, as the full rules of chess let it choose: a rook, bishop or knight is
// written after the move (E7-E8S); a queen, all the record knows, is not.
[[nodiscard]] std::vector<TDruckText>
Druckseite(const TProtokoll& Protokoll, std::int32_t Zugnummer, int PageWidth, int PageHeight,
           const std::function<int(const std::string&)>& TextWidth,
           const TPartiedaten* Daten = nullptr, std::span<const std::uint8_t> Umwandlungen = {});
