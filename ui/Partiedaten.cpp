/*
 * Turns a set of game tags into editable fields and gives new tags back only once a check has
 * passed. The constructor fills the widgets with the texts from PartiedatenEingabe; accept()
 * gathers them into the same struct and hands it to PartiedatenPruefen, together with the tags the
 * dialog began with. A refusal leaves the dialog open with the message shown, while a pass stores
 * the checked tags before closing. ZeigePartiedaten runs this round for callers and tells a cancel
 * from an acceptance.
 */
#include "Partiedaten.h"

#include "PartiedatenText.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// The length goes along because a string_view need not end in a zero byte.
QString Q(std::string_view Text) {
    return QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
}

QLineEdit* NeuesFeld(QWidget* Dialog, const char* Name, const std::string& Text) {
    auto* e = new QLineEdit(Q(Text), Dialog);
    e->setObjectName(QLatin1String(Name));
    return e;
}

} // namespace

// Both copies start equal. Vorher stays as given for the check, while Neu changes only in
// accept(), so Tags() returns the original tags until then.
TPartiedatenDialog::TPartiedatenDialog(const TPartiedaten& Tags, QWidget* parent, bool ErgebnisFest)
    : QDialog(parent), Vorher(Tags), Neu(Tags) {
    setWindowTitle(QStringLiteral("Partiedaten"));
    const TPartiedatenEingabe felder = PartiedatenEingabe(Tags);
    WeissEdit = NeuesFeld(this, "Weiss", felder.Weiss);
    SchwarzEdit = NeuesFeld(this, "Schwarz", felder.Schwarz);
    TurnierEdit = NeuesFeld(this, "Turnier", felder.Turnier);
    OrtEdit = NeuesFeld(this, "Ort", felder.Ort);
    DatumEdit = NeuesFeld(this, "Datum", felder.Datum);
    DatumEdit->setPlaceholderText(QStringLiteral("TT.MM.JJJJ"));
    DatumEdit->setToolTip(
        QStringLiteral("Tag.Monat.Jahr, etwa 14.03.2026; Unbekanntes als ??, etwa ??.03.2026"));
    RundeEdit = NeuesFeld(this, "Runde", felder.Runde);

    ErgebnisComboBox = new QComboBox(this);
    ErgebnisComboBox->setObjectName(QStringLiteral("Ergebnis"));
    for (const TErgebnisWahl& w : ErgebnisWahlen) {
        // The entry shows Anzeige but carries Pgn as its data. accept() reads the data, so the
        // shown wording never reaches the tags.
        ErgebnisComboBox->addItem(Q(w.Anzeige), Q(w.Pgn));
    }
    // The value of ErgebnisWahl serves as the row, so it must follow the order in which the loop
    // added the entries.
    ErgebnisComboBox->setCurrentIndex(static_cast<int>(ErgebnisWahl(felder.Ergebnis)));
    if (ErgebnisFest) {
        // A disabled box keeps its current entry, so accept() still passes this result on.
        ErgebnisComboBox->setEnabled(false);
        ErgebnisComboBox->setToolTip(QStringLiteral("Das Brett hat die Partie entschieden."));
    }

    FehlerLabel = new QLabel(this);
    FehlerLabel->setObjectName(QStringLiteral("Fehler"));
    FehlerLabel->setTextFormat(Qt::PlainText); // a typed text is no markup
    FehlerLabel->setWordWrap(true);
    FehlerLabel->hide();

    auto* formular = new QFormLayout;
    formular->addRow(QStringLiteral("&Weiß:"), WeissEdit);
    formular->addRow(QStringLiteral("&Schwarz:"), SchwarzEdit);
    formular->addRow(QStringLiteral("&Turnier:"), TurnierEdit);
    formular->addRow(QStringLiteral("&Ort:"), OrtEdit);
    formular->addRow(QStringLiteral("&Datum:"), DatumEdit);
    formular->addRow(QStringLiteral("&Runde:"), RundeEdit);
    formular->addRow(QStringLiteral("&Ergebnis:"), ErgebnisComboBox);

    // OK and Abbrechen come in German from Qt's translation.
    auto* knoepfe = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(knoepfe, &QDialogButtonBox::accepted, this, &TPartiedatenDialog::accept);
    connect(knoepfe, &QDialogButtonBox::rejected, this, &TPartiedatenDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(formular);
    layout->addWidget(FehlerLabel);
    layout->addWidget(knoepfe);
    WeissEdit->setMinimumWidth(360);
    WeissEdit->setFocus();
}

void TPartiedatenDialog::accept() {
    // The values are matched to the struct by position and all are strings, so two swapped lines
    // would compile and mix up the fields.
    const TPartiedatenEingabe felder{WeissEdit->text().toStdString(),
                                     SchwarzEdit->text().toStdString(),
                                     TurnierEdit->text().toStdString(),
                                     OrtEdit->text().toStdString(),
                                     DatumEdit->text().toStdString(),
                                     RundeEdit->text().toStdString(),
                                     ErgebnisComboBox->currentData().toString().toStdString()};
    const TPartiedatenPruefung p = PartiedatenPruefen(felder, Vorher);
    if (!p.Ok()) {
        FehlerLabel->setText(Q(p.Fehler));
        FehlerLabel->show();
        // Starting with WeissEdit keeps the pointer from ever being null, and the Weiss case has
        // nothing left to do.
        QLineEdit* feld = WeissEdit;
        switch (p.Feld) {
        case TPartiedatenFeld::Weiss:
            break;
        case TPartiedatenFeld::Schwarz:
            feld = SchwarzEdit;
            break;
        case TPartiedatenFeld::Turnier:
            feld = TurnierEdit;
            break;
        case TPartiedatenFeld::Ort:
            feld = OrtEdit;
            break;
        case TPartiedatenFeld::Datum:
            feld = DatumEdit;
            break;
        case TPartiedatenFeld::Runde:
            feld = RundeEdit;
            break;
        }
        feld->setFocus();
        // With the whole text selected, the next key typed replaces the refused entry.
        feld->selectAll();
        return;
    }
    // Must come before QDialog::accept(), which ends exec(); the caller then reads Tags().
    Neu = p.Tags;
    QDialog::accept();
}

std::optional<TPartiedaten> ZeigePartiedaten(QWidget* Fenster, const TPartiedaten& Tags,
                                             bool ErgebnisFest) {
    TPartiedatenDialog d(Tags, Fenster, ErgebnisFest);
    if (d.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // The tags are copied into the optional before the dialog on the stack is destroyed.
    return d.Tags();
}
