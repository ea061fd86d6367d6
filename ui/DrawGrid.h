#pragma once
// The board grid: 8 × 8 cells of 48 pixels with 1-pixel silver lines inside a
// 2-pixel sunken border. The grid never draws cells on its own; the program's
// drawing operations change a retained picture of the cells, and the paint
// event only shows that picture, so a covered window shows the same board
// when it comes back.

#include <QFrame>
#include <QImage>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class TImageList;

struct TZelle {
    int Spalte;
    int Zeile;
    friend bool operator==(const TZelle&, const TZelle&) = default;
};

class TDrawGrid : public QFrame {
    Q_OBJECT
public:
    static constexpr int Zellen = 8;
    static constexpr int DefaultColWidth = 48;
    static constexpr int DefaultRowHeight = 48;
    static constexpr int GridLineWidth = 1;
    static constexpr int Rand = 2;
    static constexpr int Innen = Zellen * DefaultColWidth + (Zellen - 1) * GridLineWidth; // 391

    explicit TDrawGrid(QWidget* parent = nullptr);

    // The 48 × 48 rectangle of a cell in the grid's inner coordinates.
    [[nodiscard]] QRect CellRect(int Spalte, int Zeile) const;
    // The cell under a point in the grid's inner coordinates; a point on a grid
    // line counts to the cell left of or above it, only a point outside the
    // inner area (the border, say) gives none.
    [[nodiscard]] std::optional<TZelle> MouseToCell(QPoint Punkt) const;

    // Fills a cell with BLACKNESS or WHITENESS, or inverts it with DSTINVERT.
    void CopyRect(int Spalte, int Zeile, std::uint32_t CopyMode);
    // Draws a picture through its mask with its top left corner at (x, y).
    void Draw(const QImage& Bild, int x, int y);

    // The retained picture, one pixel per logical pixel (for tests and the
    // benchmark): the colour at a point of the inner area.
    [[nodiscard]] QRgb Pixel(int x, int y) const;
    [[nodiscard]] const QImage& Bild() const { return Leinwand(); }

    // The keyboard's cursor: a frame drawn over the picture, never into it,
    // shown while the grid has focus that came from the keyboard. It starts
    // on E2, where a game's first move usually begins, and stays where it
    // was left.
    [[nodiscard]] std::optional<TZelle> Cursor() const;
    [[nodiscard]] TZelle CursorZelle() const { return CursorFeld; }
    // Takes the focus from the keyboard: the cursor shows.
    void ZeigeCursor();

    // What assistive technology reads about a cell, and whether it is the
    // picked one; the window fills them in, the grid knows no game.
    std::function<QString(TZelle)> Zellenname;
    std::function<bool(TZelle)> ZelleGewaehlt;
    // Where the game stands, read as the board's description.
    std::function<QString()> Lagebeschreibung;

    // Tells a screen reader `Text` on the board: as the description of the
    // cursor's cell while the cursor shows, else of the board itself, where
    // it stands before the state of the game until the board loses focus.
    void Ansagen(const QString& Text);
    // What was last said on a cell, and on which; nothing on another cell.
    [[nodiscard]] QString AnsageAuf(TZelle Zelle) const;
    // The board's description: the last thing said on it, then the state of the game.
    [[nodiscard]] QString Beschreibung() const;

signals:
    // A mouse button went down at a point in the grid's inner coordinates.
    void MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint Punkt);
    // Space on the cursor's cell: a click there without the mouse.
    void TasteAufZelle(TZelle Zelle);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The retained picture, made on first use: the pixel ratio is only known
    // once the grid is on its screen, and start-up has nothing to paint yet.
    QImage& Leinwand() const;
    void NeuesAbbild() const;
    void ZeigeInnen(const QRect& Bereich);
    void ZeigeCursorZelle();
    void MeldeCursor();

    mutable QImage Abbild;
    TZelle CursorFeld{4, 6};
    bool CursorAn = false;
    QString Ansage;
    std::optional<TZelle> AnsageZelle;
};
