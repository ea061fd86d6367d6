#pragma once
// The window's side of PGN files: the list to pick one game of several from,
// which reads a game's tags only when its row is drawn or searched.

#include "Dialoge.h"
#include "Sitzung.h"

#include <QString>

#include <vector>

// The games of a PGN file as the pick list shows them.
class TPgnDatei : public TPartienListe {
public:
    explicit TPgnDatei(const TPgnDatenbank& Datenbank) : datenbank_(Datenbank) {}

    [[nodiscard]] int Anzahl() const override;
    [[nodiscard]] QString Zeile(int Partie) const override;
    [[nodiscard]] std::vector<int> Suche(const QString& Text) const override;

private:
    const TPgnDatenbank& datenbank_;
};

// "White – Black, Event, Date, n Züge, Runde r, result" (each tag cut to 40
// characters; the round only when it is known, an open result as "offen"),
// and "…, nicht lesbar" for a game whose text cannot be read: how the list
// names a game.
[[nodiscard]] QString PartieZeile(const TPgnPartie& Partie);
