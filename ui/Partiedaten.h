#pragma once
// The dialog "Partiedaten": who played, where and when, and how the game
// ended. It shows the tags as a person reads them and gives them back only
// when every field is acceptable; a refused entry is explained inside the
// dialog, which stays open on the field to mend.

#include "PartiedatenText.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;

class TPartiedatenDialog : public QDialog {
    Q_OBJECT
public:
    // `ErgebnisFest`: the board decides the result, which shows but cannot be chosen.
    explicit TPartiedatenDialog(const TPartiedaten& Tags, QWidget* parent = nullptr,
                                bool ErgebnisFest = false);

    // The edited tags, once the dialog has been accepted.
    [[nodiscard]] const TPartiedaten& Tags() const { return Neu; }

    // OK: takes the fields when they are acceptable, otherwise says why and stays open.
    void accept() override;

private:
    TPartiedaten Vorher;
    TPartiedaten Neu;
    QLineEdit* WeissEdit;
    QLineEdit* SchwarzEdit;
    QLineEdit* TurnierEdit;
    QLineEdit* OrtEdit;
    QLineEdit* DatumEdit;
    QLineEdit* RundeEdit;
    QComboBox* ErgebnisComboBox;
    QLabel* FehlerLabel;
};

// Shows the dialog modal over `Fenster`: the edited tags, nothing when cancelled.
[[nodiscard]] std::optional<TPartiedaten>
ZeigePartiedaten(QWidget* Fenster, const TPartiedaten& Tags, bool ErgebnisFest = false);
