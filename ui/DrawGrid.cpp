#include "DrawGrid.h"

#include "BrettAnzeige.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {
constexpr QRgb Silber = qRgb(0xC0, 0xC0, 0xC0);
constexpr int Pitch = TDrawGrid::DefaultColWidth + TDrawGrid::GridLineWidth;
} // namespace

TDrawGrid::TDrawGrid(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(Rand);
    setFixedSize(Innen + 2 * Rand, Innen + 2 * Rand);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage& TDrawGrid::Leinwand() const {
    if (Abbild.isNull()) {
        NeuesAbbild();
    }
    return Abbild;
}

void TDrawGrid::NeuesAbbild() const {
    // The cells start in the grid's background (the window colour, white) with the silver grid
    // lines between them; only the program's drawing operations fill them.
    const qreal dpr = devicePixelRatioF();
    QImage neu(QSize(Innen, Innen) * dpr, QImage::Format_RGB32);
    neu.setDevicePixelRatio(dpr);
    neu.fill(Qt::white);
    QPainter p(&neu);
    for (int i = 1; i < Zellen; ++i) {
        const int linie = i * Pitch - GridLineWidth;
        p.fillRect(QRect(linie, 0, GridLineWidth, Innen), QColor(Silber));
        p.fillRect(QRect(0, linie, Innen, GridLineWidth), QColor(Silber));
    }
    if (!Abbild.isNull()) {
        // Keep what was drawn when the screen's pixel ratio changes.
        p.drawImage(QRect(0, 0, Innen, Innen), Abbild);
    }
    p.end();
    Abbild = std::move(neu);
}

QRect TDrawGrid::CellRect(int Spalte, int Zeile) const {
    return {Spalte * Pitch, Zeile * Pitch, DefaultColWidth, DefaultRowHeight};
}

std::optional<TZelle> TDrawGrid::MouseToCell(QPoint Punkt) const {
    if (Punkt.x() < 0 || Punkt.y() < 0 || Punkt.x() >= Innen || Punkt.y() >= Innen) {
        return std::nullopt;
    }
    // A grid line belongs to the cell on its left or above it, so that every
    // pixel of the inner area answers a click.
    return TZelle{Punkt.x() / Pitch, Punkt.y() / Pitch};
}

void TDrawGrid::CopyRect(int Spalte, int Zeile, std::uint32_t CopyMode) {
    const QRect r = CellRect(Spalte, Zeile);
    QPainter p(&Leinwand());
    switch (CopyMode) {
    case BLACKNESS:
        p.fillRect(r, Qt::black);
        break;
    case WHITENESS:
        p.fillRect(r, Qt::white);
        break;
    case DSTINVERT:
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.fillRect(r, Qt::white);
        break;
    default:
        return;
    }
    p.end();
    ZeigeInnen(r);
}

void TDrawGrid::Draw(const QImage& Bild, int x, int y) {
    if (Bild.isNull()) {
        return;
    }
    const QRect ziel(x, y, Bild.width(), Bild.height());
    QPainter p(&Leinwand());
    // Nearest neighbour keeps the pictures pure black and white at any pixel ratio.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(ziel, Bild);
    p.end();
    ZeigeInnen(ziel);
}

QRgb TDrawGrid::Pixel(int x, int y) const {
    const QImage& bild = Leinwand();
    const qreal dpr = bild.devicePixelRatio();
    return bild.pixel(static_cast<int>(x * dpr), static_cast<int>(y * dpr));
}

void TDrawGrid::ZeigeInnen(const QRect& Bereich) {
    update(Bereich.translated(contentsRect().topLeft()));
}

void TDrawGrid::paintEvent(QPaintEvent* event) {
    if (Abbild.isNull() || !qFuzzyCompare(devicePixelRatioF(), Abbild.devicePixelRatio())) {
        NeuesAbbild(); // the first paint, or moved to a screen with another pixel ratio
    }
    QPainter p(this);
    // A closed board looks exactly like an open one: the frame is drawn in the
    // colours of an enabled grid, where Qt would draw a disabled one lighter.
    QStyleOptionFrame rahmen;
    initStyleOption(&rahmen);
    rahmen.state |= QStyle::State_Enabled;
    rahmen.palette.setCurrentColorGroup(isVisible() && !isActiveWindow() ? QPalette::Inactive
                                                                         : QPalette::Active);
    style()->drawControl(QStyle::CE_ShapedFrame, &rahmen, &p, this);
    const QRect innen = contentsRect();
    const QRect bereich = event->rect().intersected(innen);
    if (bereich.isEmpty()) {
        return;
    }
    const QRect quelle = bereich.translated(-innen.topLeft());
    const qreal dpr = Abbild.devicePixelRatio();
    p.drawImage(
        bereich, Abbild,
        QRectF(quelle.x() * dpr, quelle.y() * dpr, quelle.width() * dpr, quelle.height() * dpr));
}

void TDrawGrid::mousePressEvent(QMouseEvent* event) {
    // A double click arrives here too (QWidget's default turns it into a
    // press), so it counts as two clicks.
    emit MouseDown(event->button(), event->modifiers(),
                   event->position().toPoint() - contentsRect().topLeft());
}
