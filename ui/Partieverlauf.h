#pragma once
// The window "Partieverlauf": the players and the event over the record as a
// German score sheet writes it, the half-move the game stands at selected,
// those Ctrl+Y would bring back greyed. A click on a move, or the arrow keys,
// Home and End, take the game there through the session's take-backs and
// bring-backs; the main window, which listens to the session, then shows it
// as after Ctrl+Z. An ordinary window of its own beside the main window,
// which owns it; it talks to the session and hands typed keys and dropped
// files on to the main window's entry (TEingabeZiel).

#include "Sitzung.h"

#include <QList>
#include <QTableView>
#include <QWidget>

#include <functional>

class QAction;
class QLabel;
class TDialoge;
class TEingabeZiel;
class TZuglisteModell;

// The table of moves: its keys walk the game, not the cells, and a drag
// selects nothing, so that the selection is always where the game stands.
class TZugTabelle : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;
    // Gets the keys the list handles; true when it did.
    std::function<bool(int Taste)> BeiTaste;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};

class TPartieverlauf : public QWidget {
    Q_OBJECT
public:
    // What it shares with the window that owns it: the session, the boxes
    // (asked for each time, as the owner may change them), the move entry and
    // the commands, whose keys work here too.
    TPartieverlauf(TSitzung& Sitzung_, std::function<TDialoge&()> Dialoge_, TEingabeZiel& Eingabe_,
                   const QList<QAction*>& Befehle, QWidget* Besitzer);
    ~TPartieverlauf() override;

    // "Vollständige Regeln", shown only while the full rules of chess are on.
    QLabel* RegelnLabel;
    QLabel* SpielerLabel;
    QLabel* TurnierLabel;
    TZugTabelle* Tabelle;
    TZuglisteModell* Modell;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void Aenderung(TAenderung Art);
    void ZeigeDaten();
    void ZeigeRegeln();
    // Selects the half-move the game stands at and scrolls to it.
    void ZeigeStand();
    void Geklickt(const QModelIndex& Zelle);
    bool Taste(int Taste);

    TSitzung& Sitzung_;
    std::function<TDialoge&()> Dialoge_;
    TEingabeZiel& Eingabe_;
    std::size_t Hoerer_ = 0;
};
