#pragma once
// The modal window that lists kept games to choose one from: "Verworfene
// Partien" (the games replaced or ended without saving) and, at start, the
// unsaved games that programs which are gone left behind. It is fed a plain
// list, newest first; the newest is selected, Return or a double click
// chooses, Escape closes.

#include <QDateTime>
#include <QDialog>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;

// One game of the list.
struct TPartieZeile {
    QString Weiss;   // empty or "?": not known
    QString Schwarz; // as Weiss
    int Zugnummer = 1;
    QString Ergebnis; // "*", "1-0", "0-1", "1/2-1/2"
    QDateTime Zeit{}; // when it was kept
};

// How the list names the players: "Anna – Bernd", "Anna – ?", "ohne Namen".
[[nodiscard]] QString SpielerText(const TPartieZeile& Zeile);
// "16.12.2026 18:40", in the local time.
[[nodiscard]] QString ZeitText(const QDateTime& Zeit);

class TPartienwahl : public QDialog {
    Q_OBJECT
public:
    // Titel: the window's title; Frage: the line above the list; Leer: what
    // an empty list says; Knopf: the button that chooses.
    TPartienwahl(const QString& Titel, const QString& Frage, const QString& Leer,
                 const QString& Knopf, const std::vector<TPartieZeile>& Zeilen,
                 QWidget* Eltern = nullptr);

    // The row chosen (0 is the newest); nothing before the window was
    // accepted or when the list is empty.
    [[nodiscard]] std::optional<int> Gewaehlt() const;
    [[nodiscard]] QTreeWidget* Liste() const { return liste_; }

    // The two uses of the window.
    [[nodiscard]] static std::unique_ptr<TPartienwahl>
    Verworfene(const std::vector<TPartieZeile>& Zeilen, QWidget* Eltern);
    [[nodiscard]] static std::unique_ptr<TPartienwahl>
    Ungesicherte(const std::vector<TPartieZeile>& Zeilen, QWidget* Eltern);

private:
    QTreeWidget* liste_;
    QLabel* leer_;
    QPushButton* waehlen_;
};

struct TPartieZeileText;
// The session's rows as the window shows them.
[[nodiscard]] std::vector<TPartieZeile>
AlsPartieZeilen(const std::vector<TPartieZeileText>& Zeilen);
