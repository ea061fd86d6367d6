#pragma once
// The 14 piece pictures (48 × 48, masked): White's pieces are images 0..5,
// Black's 7..12, 6 and 13 plain white and black squares.

#include <QImage>

#include <array>

class TDrawGrid;

class TImageList {
public:
    static constexpr int Anzahl = 14;

    // Draws image `Index` through its mask with its top left corner at (x, y);
    // an index the list does not hold draws nothing.
    void Draw(TDrawGrid& Grid, int x, int y, int Index);
    [[nodiscard]] const QImage& Bild(int Index);

private:
    // Loaded on first use, so start-up does not wait for pictures that only
    // the first redraw needs.
    void Lade();
    std::array<QImage, Anzahl> Bilder;
    bool Geladen = false;
};
