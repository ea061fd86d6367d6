#pragma once
// The window's side of PGN files: the list to pick one game of several from,
// which asks the session for a game's row only when it is drawn or searched.

#include "Dialoge.h"
#include "Sitzung.h"

#include <QString>

#include <vector>

// The games of a PGN file as the pick list shows them.
class TPgnDatei : public TPartienListe {
public:
    explicit TPgnDatei(const TPartienAuswahl& Auswahl,
                       QString Herkunft = QStringLiteral("Die Datei"))
        : auswahl_(Auswahl), herkunft_(std::move(Herkunft)) {}

    [[nodiscard]] int Anzahl() const override;
    [[nodiscard]] QString Zeile(int Partie) const override;
    [[nodiscard]] std::vector<int> Suche(const QString& Text) const override;
    [[nodiscard]] QString Herkunft() const override { return herkunft_; }

private:
    const TPartienAuswahl& auswahl_;
    QString herkunft_;
};
