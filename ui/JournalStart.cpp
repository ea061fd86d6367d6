// The window's side of the journal: the question at start and the one box
// that tells when games are not being kept.
#include "KladdenblattGrafikUnit.h"

#include "SitzungsJournal.h"

#include <QMetaObject>

void TKladdenblattForm::StarteJournal(const std::string& Ordner) {
    if (Journal) {
        return;
    }
    TJournalBeginn beginn = BeginneJournal(
        Sitzung, Ordner,
        [this](const std::string& Frage) {
            return Dialoge().Wiederherstellen(QString::fromStdString(Frage));
        },
        // The writer reports from its own thread, once per run; the box opens
        // on this one, and the writer never waits for it.
        [this](const std::string& Text) {
            QMetaObject::invokeMethod(
                this, [this, text = QString::fromStdString(Text)] { Dialoge().Fehler(text); },
                Qt::QueuedConnection);
        });
    if (!beginn.Meldung.empty()) {
        Dialoge().Fehler(QString::fromStdString(beginn.Meldung));
    }
    if (beginn.Wiederhergestellt) {
        ZeigeVerlauf();
    }
    Journal = std::move(beginn.Journal);
}
