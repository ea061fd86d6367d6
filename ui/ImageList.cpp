/*
 * Draws through Bild, which checks the index first; the first valid request loads the whole set.
 */
#include "ImageList.h"

#include "DrawGrid.h"

void TImageList::Lade() {
    for (int i = 0; i < Anzahl; ++i) {
        // Padded to two digits: index 7 reads figur07.xpm.
        Bilder[i] = QImage(QStringLiteral(":/bilder/figur%1.xpm").arg(i, 2, 10, QLatin1Char('0')))
                        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    Geladen = true;
}

const QImage& TImageList::Bild(int Index) {
    // Static, so the returned reference outlives the call.
    static const QImage keins;
    if (Index < 0 || Index >= Anzahl) {
        return keins;
    }
    if (!Geladen) {
        Lade();
    }
    return Bilder[Index];
}

void TImageList::Draw(TDrawGrid& Grid, int x, int y, int Index) {
    Grid.Draw(Bild(Index), x, y);
}
