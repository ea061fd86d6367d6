#pragma once
// The model's one reach into the screen: castling draws its rook. The window
// implements this interface; tests use a recording one. The model itself
// never needs a display.

#include "Typen.h"

#include <cstdint>

// Raster operations with which a cell is filled or inverted.
enum TRasterOp : std::uint32_t {
    BLACKNESS = 0x00000042,
    WHITENESS = 0x00FF0062,
    DSTINVERT = 0x00550009
};

// The colour of a square from the sum of its file and rank: odd is black.
// Only the lowest bit of the sum counts.
[[nodiscard]] constexpr std::uint32_t Feldfarbe(std::uint8_t Summe) {
    return (Summe & 1) != 0 ? BLACKNESS : WHITENESS;
}

class TBrettAnzeige {
public:
    virtual ~TBrettAnzeige() = default;
    // Draws image `Bild` of the piece images into the cell of square `Feld`.
    virtual void ZeichneFigur(int Bild, TKoord Feld) = 0;
    // Fills the cell of square `Feld` with its plain square colour.
    virtual void FuelleFeld(TKoord Feld) = 0;
};

// Set by the main window while it exists; null means nothing is drawn.
inline TBrettAnzeige* BrettAnzeige = nullptr;
