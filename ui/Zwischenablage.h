#pragma once
// The clipboard's text for Ctrl+V, read in pieces and given up at a limit, so
// that a huge clipboard is refused before it fills the memory. Qt's clipboard
// reads the whole text before anyone can look at its size, and the X
// clipboard tells no size in advance; so under X (platform "xcb") the
// CLIPBOARD selection is asked for here, on a connection of its own, and
// read piece by piece, in the owner's increments (INCR) where it sends them
// so. Other platforms (offscreen, wayland) ask Qt's clipboard.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class TAblageArt : std::uint8_t {
    Text,     // the text, UTF-8
    KeinText, // nothing there, or nothing that is text
    ZuGross,  // more than the limit: given up before it was all read
};

struct TAblageText {
    TAblageArt Art = TAblageArt::KeinText;
    std::string Text; // only for Text
};

// The pieces of one transfer, given up as soon as they pass the limit. The
// pieces are joined once at the end, so an accepted text costs at most twice
// its size, and a refused one no more than the limit and one piece.
class TAblageSammler {
public:
    explicit TAblageSammler(std::size_t Hoechstens) : hoechstens_(Hoechstens) {}
    // The size the owner announces before the text (for an incremental
    // transfer a lower bound): false when that is already too much.
    [[nodiscard]] bool Angekuendigt(std::size_t Groesse);
    // False once the pieces so far pass the limit; the text is then dropped.
    [[nodiscard]] bool Stueck(std::string_view Stueck);
    [[nodiscard]] bool Zuviel() const { return zuviel_; }
    [[nodiscard]] std::size_t Groesse() const { return groesse_; }
    // The pieces as one text; the collector is empty afterwards.
    [[nodiscard]] std::string Text();

private:
    std::size_t hoechstens_;
    std::size_t groesse_ = 0;
    bool zuviel_ = false;
    std::vector<std::string> stuecke_;
};

// The clipboard's text, at most `Hoechstens` bytes of UTF-8.
[[nodiscard]] TAblageText ZwischenablageText(std::size_t Hoechstens);
