#include "Dialoge.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>

namespace {

const QString Filter = QStringLiteral("Brett (*.brt)");

std::unique_ptr<QFileDialog> NeuerDateiDialog(QWidget* Fenster, QFileDialog::AcceptMode Modus) {
    auto d = std::make_unique<QFileDialog>(Fenster);
    d->setAcceptMode(Modus);
    d->setNameFilter(Filter);
    d->setDefaultSuffix(QStringLiteral("brt"));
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
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), Text,
                    QMessageBox::Ok, Fenster);
    box.exec();
}

void TQtDialoge::Fehler(const QString& Text) {
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), Text,
                    QMessageBox::Ok, Fenster);
    box.exec();
}

bool TQtDialoge::Bestaetigung(const QString& Text) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Bestätigung"), Text,
                    QMessageBox::NoButton, Fenster);
    QPushButton* ja = box.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
    QPushButton* nein = box.addButton(QStringLiteral("&Nein"), QMessageBox::NoRole);
    box.setDefaultButton(ja);
    box.setEscapeButton(nein);
    box.exec();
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
    return d.exec() == QDialog::Accepted;
}

void TQtDialoge::Halt() {
    QCoreApplication::exit(0);
}
