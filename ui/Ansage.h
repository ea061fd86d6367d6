#pragma once
// What a screen reader hears without the user moving focus: every change of
// the game the session puts into words (a move, a take-back, the end of a
// game), and what the window has to say (why a typed move was refused).
// Qt's bridge to AT-SPI passes no announcement of its own; what a screen
// reader speaks is a change of the description of the object that has focus,
// so that is where the text goes: the board's cursor cell or the board, a
// button, the move list. A widget other than the board gets its own
// description back once the focus leaves it.

#include <QAccessible>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstddef>
#include <functional>

class QWidget;
class TDrawGrid;
class TSitzung;

class TAnsage : public QObject {
    Q_OBJECT
public:
    // Listens to `Sitzung` for as long as it lives, so it goes before the
    // session does; `Brett` is the board, whose cursor and description it
    // speaks through.
    TAnsage(TSitzung& Sitzung, TDrawGrid* Brett, QObject* parent);
    ~TAnsage() override;

    // Tells `Text` on whatever has the keyboard focus; nothing while no
    // assistive technology listens.
    void Sage(const QString& Text);

    // Whether assistive technology listens. Qt knows it from its bridge to
    // AT-SPI; tests and benchmarks on a platform without one say yes here.
    std::function<bool()> Zuhoerer = [] { return QAccessible::isActive(); };

private:
    void Geaendert();
    void GibZurueck();

    TSitzung& Sitzung;
    TDrawGrid* Brett;
    std::size_t Hoerer_;
    // The widget whose description now holds what was said, and what it held before.
    QPointer<QWidget> Beschrieben;
    QString Vorher;
};
