#pragma once
// The tags every PGN game carries.

#include <cstddef>
#include <string>

// The longest tag value a game may bring, in bytes: far beyond any name or
// event, and small enough that the running game's journal always holds it.
inline constexpr std::size_t PgnTagHoechstlaenge = 4096;

// The seven tag roster, with the values the standard gives for "unknown".
struct TPgnTags {
    std::string Event = "?";
    std::string Site = "?";
    std::string Date = "????.??.??";
    std::string Round = "?";
    std::string White = "?";
    std::string Black = "?";
    std::string Result = "*";
    friend bool operator==(const TPgnTags&, const TPgnTags&) = default;
};
