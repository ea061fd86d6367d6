#include "Dialoge.h"

#include "Partiedaten.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString BrettFilter = QStringLiteral("Brett (*.brt)");
const QString PgnFilter = QStringLiteral("PGN-Partie (*.pgn)");
// The title of every message and error box: the program's name and nothing else.
const QString Titel = QStringLiteral("Kladdenblatt");

// A box that shows its text as written: a file name such as "<b>x</b>.brt" is
// a name, not markup.
void ZeigeWoertlich(QMessageBox& Box) {
    Box.setTextFormat(Qt::PlainText);
    Box.exec();
}

std::unique_ptr<QFileDialog> NeuerDateiDialog(QWidget* Fenster, QFileDialog::AcceptMode Modus) {
    auto d = std::make_unique<QFileDialog>(Fenster);
    d->setAcceptMode(Modus);
    d->setNameFilters({BrettFilter, PgnFilter});
    d->setDefaultSuffix(QStringLiteral("brt"));
    // The window tells PGN by the name's ending, so the chosen filter has to
    // reach the name (Qt's own save dialog also swaps the ending of a name
    // already in the field).
    QObject::connect(d.get(), &QFileDialog::filterSelected, d.get(),
                     [dialog = d.get()](const QString& Filter) {
                         dialog->setDefaultSuffix(Filter == PgnFilter ? QStringLiteral("pgn")
                                                                      : QStringLiteral("brt"));
                     });
    d->setDirectory(QDir::currentPath());
    // Qt's own dialog, so that it looks and behaves the same everywhere; the
    // save dialog replaces an existing file without asking, as the program always did.
    d->setOption(QFileDialog::DontUseNativeDialog);
    d->setOption(QFileDialog::DontConfirmOverwrite);
    // The open dialog does not insist that the named file exist; a missing one gets the open error.
    d->setFileMode(QFileDialog::AnyFile);
    return d;
}

std::optional<QString> Zeige(QFileDialog& d) {
    std::optional<QString> ergebnis;
    if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty()) {
        ergebnis =
            QDir::toNativeSeparators(QFileInfo(d.selectedFiles().constFirst()).absoluteFilePath());
    }
    return ergebnis;
}

} // namespace

TQtDialoge::TQtDialoge(QWidget* fenster) : Fenster(fenster) {}
TQtDialoge::~TQtDialoge() = default;

void TQtDialoge::ShowMessage(const QString& Text) {
    QMessageBox box(QMessageBox::NoIcon, Titel, Text, QMessageBox::Ok, Fenster);
    ZeigeWoertlich(box);
}

void TQtDialoge::Fehler(const QString& Text) {
    QMessageBox box(QMessageBox::Critical, Titel, Text, QMessageBox::Ok, Fenster);
    ZeigeWoertlich(box);
}

bool TQtDialoge::Bestaetigung(const QString& Text) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Bestätigung"), Text,
                    QMessageBox::NoButton, Fenster);
    QPushButton* ja = box.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
    QPushButton* nein = box.addButton(QStringLiteral("&Nein"), QMessageBox::NoRole);
    box.setDefaultButton(ja);
    box.setEscapeButton(nein);
    ZeigeWoertlich(box);
    return box.clickedButton() == ja;
}

std::optional<QString> TQtDialoge::Oeffnen() {
    auto d = NeuerDateiDialog(Fenster, QFileDialog::AcceptOpen);
    d->setWindowTitle(QStringLiteral("Öffnen"));
    if (!LetzteDatei.isEmpty()) {
        d->selectFile(LetzteDatei);
    }
    auto datei = Zeige(*d);
    if (datei) {
        LetzteDatei = *datei;
    }
    return datei;
}

std::optional<QString> TQtDialoge::Speichern(const QString& Vorschlag) {
    auto d = NeuerDateiDialog(Fenster, QFileDialog::AcceptSave);
    d->setWindowTitle(QStringLiteral("Speichern unter"));
    d->selectFile(Vorschlag);
    return Zeige(*d);
}

bool TQtDialoge::Drucken(QPrinter& Drucker) {
    QPrintDialog d(&Drucker, Fenster);
    d.setWindowTitle(QStringLiteral("Drucken"));
    return d.exec() == QDialog::Accepted;
}

std::optional<int> TQtDialoge::WaehlePartie(const QStringList& Partien) {
    QDialog d(Fenster);
    d.setWindowTitle(QStringLiteral("Partie wählen"));
    auto* text =
        new QLabel(QStringLiteral("Die Datei enthält %1 Partien. Welche soll geladen werden?")
                       .arg(Partien.size()),
                   &d);
    auto* liste = new QListWidget(&d);
    liste->setObjectName(QStringLiteral("Partien"));
    liste->addItems(Partien);
    liste->setCurrentRow(0);
    auto* knoepfe = new QDialogButtonBox(&d);
    knoepfe->addButton(QStringLiteral("&Laden"), QDialogButtonBox::AcceptRole)->setDefault(true);
    knoepfe->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    QObject::connect(knoepfe, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(knoepfe, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    QObject::connect(liste, &QListWidget::itemActivated, &d, &QDialog::accept);
    auto* layout = new QVBoxLayout(&d);
    layout->addWidget(text);
    layout->addWidget(liste);
    layout->addWidget(knoepfe);
    d.resize(520, 320);
    liste->setFocus();
    if (d.exec() != QDialog::Accepted || liste->currentRow() < 0) {
        return std::nullopt;
    }
    return liste->currentRow();
}

void TQtDialoge::Halt() {
    QCoreApplication::exit(0);
}

void TQtDialoge::Hilfe(const QString& Text) {
    QMessageBox box(QMessageBox::Information, Titel, Text, QMessageBox::Ok, Fenster);
    ZeigeWoertlich(box);
}

std::optional<TPgnTags> TQtDialoge::Partiedaten(const TPgnTags& Tags) {
    return ZeigePartiedaten(Fenster, Tags);
}

bool TQtDialoge::Wiederherstellen(const QString& Text) {
    QMessageBox box(QMessageBox::Question, Titel, Text, QMessageBox::NoButton, Fenster);
    QPushButton* ja = box.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
    QPushButton* nein = box.addButton(QStringLiteral("&Nein"), QMessageBox::NoRole);
    box.setDefaultButton(ja);
    box.setEscapeButton(nein);
    ZeigeWoertlich(box);
    return box.clickedButton() == ja;
}
