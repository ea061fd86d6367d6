#pragma once
// Where the list window hands on what belongs to the main window's move
// entry: typed keys, the word for a refused move, files dropped on it. The
// list window knows this much of the window that owns it, nothing more.

#include <QString>

class QKeyEvent;
class QMimeData;

class TEingabeZiel {
public:
    TEingabeZiel() = default;
    TEingabeZiel(const TEingabeZiel&) = delete;
    TEingabeZiel& operator=(const TEingabeZiel&) = delete;

    // What has been typed towards a move and not yet entered.
    [[nodiscard]] virtual const QString& Eingetippt() const = 0;
    // A key towards a typed move; true when it was one. Any key takes away
    // the word for a refused move (KurzwortWeg).
    virtual bool TasteGetippt(const QKeyEvent& Taste) = 0;
    virtual void KurzwortWeg() = 0;
    // Files dropped: one is opened as "Spiel laden" would, once the drop is
    // over; several or a folder get a word. False when they are no local
    // files, which are not taken.
    virtual bool Abgelegt(const QMimeData* Daten) = 0;

protected:
    ~TEingabeZiel() = default;
};
