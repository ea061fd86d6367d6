#pragma once
// The layout of the score sheet, worked out apart from any printer: given the
// record, the move number, the printable area and a way to measure text, it
// says which text goes where. The printing code only paints the result.

#include "Typen.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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
[[nodiscard]] std::vector<TDruckText>
Druckseite(const TProtokoll& Protokoll, std::int32_t Zugnummer, int PageWidth, int PageHeight,
           const std::function<int(const std::string&)>& TextWidth);
