#pragma once
// The tags every PGN game carries.

#include <string>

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
