#pragma once
// Every modal box and dialog of the window goes through this seam, so that
// tests can answer them without a person. `TQtDialoge` shows the real ones.

#include "PartiedatenText.h"
#include "Partienwahl.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QPrinter;
class QWidget;
class QFileDialog;

// The games of a PGN file as the list to pick from shows them. The list asks
// only for the rows it draws, so that a file of a million games is listed at once.
class TPartienListe {
public:
    virtual ~TPartienListe() = default;
    [[nodiscard]] virtual int Anzahl() const = 0;
    // How the list names game `Partie` (0-based).
    [[nodiscard]] virtual QString Zeile(int Partie) const = 0;
    // The games, in order, whose players or event contain `Text`, whatever its case.
    [[nodiscard]] virtual std::vector<int> Suche(const QString& Text) const = 0;
    // Where the games come from, as the question names it: "Die Datei".
    [[nodiscard]] virtual QString Herkunft() const { return QStringLiteral("Die Datei"); }
};

// How a person answered a question that can also be cancelled.
enum class TAntwort : std::uint8_t { Ja, Nein, Abbrechen };

class TDialoge {
public:
    virtual ~TDialoge() = default;
    // A plain message with an OK button (the check messages).
    virtual void ShowMessage(const QString& Text) = 0;
    // An error box with a stop icon and an OK button.
    virtual void Fehler(const QString& Text) = 0;
    // The quit question: true for "&Ja".
    virtual bool Bestaetigung(const QString& Text) = 0;
    // The file dialogs offer game files first and PGN files second; with the
    // PGN filter chosen, a name typed without an ending gets ".pgn".
    // The open dialog; nothing when cancelled. Remembers the last file itself.
    virtual std::optional<QString> Oeffnen() = 0;
    // The save dialog proposing `Vorschlag`; nothing when cancelled.
    virtual std::optional<QString> Speichern(const QString& Vorschlag) = 0;
    // The print dialog for `Drucker`; true when the user confirms.
    virtual bool Drucken(QPrinter& Drucker) = 0;
    // The list of the games in a PGN file, which typing filters by player and
    // event; the index in `Partien` of the one picked, nothing when cancelled.
    virtual std::optional<int> WaehlePartie(const TPartienListe& Partien) = 0;
    // Ends the program at once with exit code 0.
    virtual void Halt() = 0;
    // The help box: plain text under the title "Kladdenblatt".
    virtual void Hilfe(const QString& Text) = 0;
    // The dialog "Partiedaten" showing `Tags`: the edited tags, nothing when
    // cancelled. `ErgebnisFest`: the result shows but cannot be changed.
    virtual std::optional<TPartiedaten> Partiedaten(const TPartiedaten& Tags,
                                                    bool ErgebnisFest = false) = 0;
    // A question under the title "Kladdenblatt" with "Ja", "Nein" and "Abbrechen".
    virtual TAntwort Frage(const QString& Text) = 0;
    // The question at start whether to restore an unsaved game: true for
    // "&Ja", the default button.
    virtual bool Wiederherstellen(const QString& Text) = 0;
    // The window "Verworfene Partien" listing `Partien`, newest first: the
    // row of the game to open, nothing when it was closed.
    virtual std::optional<int> Verworfene(const std::vector<TPartieZeile>& Partien) = 0;
    // At start, for several unsaved games left behind: the row of the one to
    // restore, nothing for none.
    virtual std::optional<int> Ungesicherte(const std::vector<TPartieZeile>& Partien) = 0;
    // Under the full rules, for a pawn that reaches the last rank: "&Dame",
    // "&Turm", "&Läufer", "&Springer", the queen first and the default. The
    // piece (Dame, Turm, Laeufer, Springer); nothing for Escape.
    virtual std::optional<std::uint8_t> Umwandlung() = 0;
};

class TQtDialoge : public TDialoge {
public:
    explicit TQtDialoge(QWidget* Fenster);
    ~TQtDialoge() override;

    void ShowMessage(const QString& Text) override;
    void Fehler(const QString& Text) override;
    bool Bestaetigung(const QString& Text) override;
    std::optional<QString> Oeffnen() override;
    std::optional<QString> Speichern(const QString& Vorschlag) override;
    bool Drucken(QPrinter& Drucker) override;
    std::optional<int> WaehlePartie(const TPartienListe& Partien) override;
    void Halt() override;
    void Hilfe(const QString& Text) override;
    std::optional<TPartiedaten> Partiedaten(const TPartiedaten& Tags, bool ErgebnisFest) override;
    TAntwort Frage(const QString& Text) override;
    bool Wiederherstellen(const QString& Text) override;
    std::optional<int> Verworfene(const std::vector<TPartieZeile>& Partien) override;
    std::optional<int> Ungesicherte(const std::vector<TPartieZeile>& Partien) override;
    std::optional<std::uint8_t> Umwandlung() override;

private:
    QWidget* Fenster;
    QString LetzteDatei; // what the open dialog proposes next time
};
