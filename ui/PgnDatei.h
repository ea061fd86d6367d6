#pragma once
// The window's side of PGN files: reading one whole before anything changes,
// the list to pick a game from, and the messages.

#include "Dialoge.h"
#include "PgnLesen.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

// Whether the window treats a file as PGN: by its name's ending, in any case.
[[nodiscard]] bool IstPgnName(const QString& Datei);
// The same for a name as the system spells it.
[[nodiscard]] bool IstPgnPfad(const std::string& Pfad);

// A PGN file split into games; a game is read whole only when it is asked for.
class TPgnDatei : public TPartienListe {
public:
    explicit TPgnDatei(TPgnDatenbank Datenbank) : datenbank_(std::move(Datenbank)) {}
    explicit TPgnDatei(QString Fehler) : fehler_(std::move(Fehler)) {}

    // The whole message for the error box; empty when read.
    [[nodiscard]] const QString& Fehler() const { return fehler_; }
    [[nodiscard]] bool Ok() const { return fehler_.isEmpty(); }

    [[nodiscard]] int Anzahl() const override;
    [[nodiscard]] QString Zeile(int Partie) const override;
    [[nodiscard]] std::vector<int> Suche(const QString& Text) const override;
    // Game `Partie` (0-based) read whole, ready for PgnNachspielen.
    [[nodiscard]] TPgnPartie Partie(int Partie) const;

private:
    std::optional<TPgnDatenbank> datenbank_;
    QString fehler_;
};

// Reads and splits the whole file, named as the system spells it; touches no
// game state. A text that holds no game at all is an error here.
[[nodiscard]] TPgnDatei PgnDateiLesen(const std::string& Pfad);

// "Datei <full path> kann nicht geladen werden. <Grund>" for a PGN the program refuses.
[[nodiscard]] QString PgnFehlerText(const std::string& Pfad, const std::string& Grund);

// "White – Black, Event, Date, n Züge" (each tag cut to 40 characters), and
// "…, nicht lesbar" for a game whose text cannot be read: how the list names a game.
[[nodiscard]] QString PartieZeile(const TPgnPartie& Partie);
