#include "DrawGrid.h"

#include "BrettAnzeige.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace {
constexpr QRgb Silber = qRgb(0xC0, 0xC0, 0xC0);
constexpr int Pitch = TDrawGrid::DefaultColWidth + TDrawGrid::GridLineWidth;
} // namespace

TDrawGrid::TDrawGrid(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(Rand);
    setFixedSize(Innen + 2 * Rand, Innen + 2 * Rand);
    // Only Tab brings the focus here: a click is a move, and the mouse's
    // user sees no cursor.
    setFocusPolicy(Qt::TabFocus);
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
    if (const auto z = Cursor()) {
        // The highlight colour shows on black and white cells alike.
        const QRect r = CellRect(z->Spalte, z->Zeile).translated(innen.topLeft());
        const QColor farbe = palette().color(QPalette::Active, QPalette::Highlight);
        constexpr int d = 3;
        p.fillRect(QRect(r.left(), r.top(), r.width(), d), farbe);
        p.fillRect(QRect(r.left(), r.bottom() - d + 1, r.width(), d), farbe);
        p.fillRect(QRect(r.left(), r.top() + d, d, r.height() - 2 * d), farbe);
        p.fillRect(QRect(r.right() - d + 1, r.top() + d, d, r.height() - 2 * d), farbe);
    }
}

std::optional<TZelle> TDrawGrid::Cursor() const {
    if (CursorAn && hasFocus()) {
        return CursorFeld;
    }
    return std::nullopt;
}

void TDrawGrid::ZeigeCursor() {
    CursorAn = true;
    if (hasFocus()) {
        ZeigeCursorZelle();
        MeldeCursor();
    } else {
        setFocus(Qt::OtherFocusReason);
    }
}

void TDrawGrid::ZeigeCursorZelle() {
    ZeigeInnen(CellRect(CursorFeld.Spalte, CursorFeld.Zeile));
}

void TDrawGrid::MeldeCursor() {
    if (!QAccessible::isActive() || !Cursor()) {
        return;
    }
    QAccessibleEvent e(this, QAccessible::Focus);
    e.setChild(CursorFeld.Zeile * Zellen + CursorFeld.Spalte);
    QAccessible::updateAccessibility(&e);
}

void TDrawGrid::Ansagen(const QString& Text) {
    Ansage = Text;
    AnsageZelle = Cursor();
    if (!QAccessible::isActive()) {
        return;
    }
    QAccessibleEvent e(this, QAccessible::DescriptionChanged);
    if (AnsageZelle) {
        e.setChild(AnsageZelle->Zeile * Zellen + AnsageZelle->Spalte);
    }
    QAccessible::updateAccessibility(&e);
}

QString TDrawGrid::AnsageAuf(TZelle Zelle) const {
    return AnsageZelle == Zelle ? Ansage : QString();
}

QString TDrawGrid::Beschreibung() const {
    const QString stand = Lagebeschreibung ? Lagebeschreibung() : QString();
    if (Ansage.isEmpty() || AnsageZelle) {
        return stand;
    }
    return stand.isEmpty() ? Ansage : Ansage + QStringLiteral(". ") + stand;
}

void TDrawGrid::focusInEvent(QFocusEvent* event) {
    // What was said belongs to its moment: a box that opened with it took the
    // focus, and the screen reader read it from there. Coming back reads the
    // state afresh.
    Ansage.clear();
    AnsageZelle.reset();
    switch (event->reason()) {
    case Qt::MouseFocusReason:
        CursorAn = false;
        break;
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
        break; // back in the window: the cursor as it was
    default:
        CursorAn = true;
        break;
    }
    QFrame::focusInEvent(event);
    ZeigeCursorZelle();
    MeldeCursor();
}

void TDrawGrid::focusOutEvent(QFocusEvent* event) {
    QFrame::focusOutEvent(event);
    ZeigeCursorZelle();
}

void TDrawGrid::keyPressEvent(QKeyEvent* event) {
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    int dx = 0;
    int dy = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        dx = -1;
        break;
    case Qt::Key_Right:
        dx = 1;
        break;
    case Qt::Key_Up:
        dy = -1;
        break;
    case Qt::Key_Down:
        dy = 1;
        break;
    case Qt::Key_Space:
        break;
    default:
        QFrame::keyPressEvent(event);
        return;
    }
    if (mods != Qt::NoModifier) {
        QFrame::keyPressEvent(event);
        return;
    }
    if (!CursorAn) {
        // The first key after the mouse only shows where the cursor is.
        ZeigeCursor();
        return;
    }
    if (dx == 0 && dy == 0) {
        emit TasteAufZelle(CursorFeld);
        return;
    }
    const TZelle neu{std::clamp(CursorFeld.Spalte + dx, 0, Zellen - 1),
                     std::clamp(CursorFeld.Zeile + dy, 0, Zellen - 1)};
    if (neu == CursorFeld) {
        return;
    }
    ZeigeCursorZelle();
    CursorFeld = neu;
    ZeigeCursorZelle();
    MeldeCursor();
}

void TDrawGrid::mousePressEvent(QMouseEvent* event) {
    if (CursorAn) {
        CursorAn = false;
        ZeigeCursorZelle();
    }
    // A double click arrives here too (QWidget's default turns it into a
    // press), so it counts as two clicks.
    emit MouseDown(event->button(), event->modifiers(),
                   event->position().toPoint() - contentsRect().topLeft());
}
