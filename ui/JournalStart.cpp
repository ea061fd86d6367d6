// The window's side of the journal: the question at start and the one box
// that tells when games are not being kept.
#include "KladdenblattGrafikUnit.h"

#include "PartiedatenText.h"
#include "SitzungsJournal.h"
#include "Spielstand.h"
#include "Spielzug.h"

#include <QMetaObject>

namespace {

QString Name(const std::string& Wert) {
    return IstBekannt(Wert) ? QString::fromStdString(Wert) : QStringLiteral("?");
}

// The question for an offered game; nothing when the session cannot take it.
// The game is tried on a scratch session over the borrowed live game, so the
// window's own session stays untouched until the user says yes.
std::optional<QString> Frage(std::span<const std::uint8_t> Zustand) {
    const TSpielLeihe leihe;
    TSitzung probe;
    if (!probe.Wiederherstellen(Zustand)) {
        return std::nullopt;
    }
    const TPgnTags daten = probe.Daten();
    QString wer;
    if (IstBekannt(daten.White) || IstBekannt(daten.Black)) {
        wer = QStringLiteral("%1 – %2, ").arg(Name(daten.White), Name(daten.Black));
    }
    return QStringLiteral("Die letzte Partie (%1Zug %2) wurde nicht gesichert. Wiederherstellen?")
        .arg(wer)
        .arg(Spiel.Zugnummer);
}

} // namespace

void TKladdenblattForm::StarteJournal(const std::string& Ordner) {
    if (Journal) {
        return;
    }
    TJournalStart start = JournalStarten(Ordner);
    // Whatever could not be offered is told in one box, with the folder's troubles.
    std::string meldung = start.Meldung;
    bool genommen = false;
    for (std::size_t i = 0; i < start.Funde.size() && !genommen; ++i) {
        const auto frage = Frage(start.Funde[i].Zustand);
        if (!frage) {
            const std::string text = start.Beiseitelegen(
                i, "Der Spielstand darin ist unvollständig oder widersprüchlich.");
            meldung += (meldung.empty() ? "" : "\n\n") + text;
        } else if (Dialoge().Wiederherstellen(*frage) &&
                   Sitzung.Wiederherstellen(start.Funde[i].Zustand)) {
            start.Annehmen(i);
            genommen = true;
        } else {
            start.Ablehnen(i);
        }
    }
    if (!meldung.empty()) {
        Dialoge().Fehler(QString::fromStdString(meldung));
    }
    if (genommen) {
        ZeigeOffen();
        ZeigeVerlauf();
    }
    // The writer reports from its own thread, once per run; the box opens on
    // this one, and the writer never waits for it.
    Journal = std::make_unique<TSitzungsJournal>(
        Sitzung, std::move(start.Eigener), [this](const std::string& Text) {
            QMetaObject::invokeMethod(
                this, [this, text = QString::fromStdString(Text)] { Dialoge().Fehler(text); },
                Qt::QueuedConnection);
        });
}
