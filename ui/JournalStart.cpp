// The window's side of the journal and the discarded games: the question at
// start, the one box that tells when games are not being kept, and the list
// "Verworfene Partien".
#include "KladdenblattGrafikUnit.h"

#include "SitzungsJournal.h"
#include "VerworfenePartien.h"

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
        },
        [this](const std::vector<TPartieZeileText>& Zeilen) -> std::optional<std::size_t> {
            const auto gewaehlt = Dialoge().Ungesicherte(AlsPartieZeilen(Zeilen));
            if (!gewaehlt || *gewaehlt < 0) {
                return std::nullopt;
            }
            return static_cast<std::size_t>(*gewaehlt);
        });
    if (!beginn.Meldung.empty()) {
        Dialoge().Fehler(QString::fromStdString(beginn.Meldung));
    }
    if (beginn.Wiederhergestellt) {
        ZeigeVerlauf();
    }
    Verworfene = std::move(beginn.Verworfene);
    Journal = std::move(beginn.Journal);
}

void TKladdenblattForm::VerworfeneZeigen() {
    const TVerworfeneListe liste = Verworfene->Liste();
    if (!liste.Meldung.empty()) {
        Dialoge().Fehler(QString::fromStdString(liste.Meldung));
    }
    const auto gewaehlt = Dialoge().Verworfene(AlsPartieZeilen(liste.Zeilen));
    if (!gewaehlt || *gewaehlt < 0) {
        return;
    }
    const TLadeFolge f = Verworfene->Oeffnen(static_cast<std::size_t>(*gewaehlt));
    if (!f.Geladen) {
        if (!f.Fehler.empty()) {
            Dialoge().Fehler(QString::fromStdString(f.Fehler));
        }
        return;
    }
    ZeigeVerlauf();
}
