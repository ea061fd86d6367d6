#include "PgnDatei.h"

#include "PartiedatenText.h"

QString PartieZeile(const TPgnPartie& Partie) {
    const auto t = [](const std::string& s) { return QString::fromStdString(s); };
    const auto zuege = static_cast<qsizetype>((Partie.Zuege.size() + 1) / 2);
    const QString runde = IstBekannt(Partie.Tags.Round)
                              ? QStringLiteral(", Runde ") + t(Partie.Tags.Round)
                              : QString();
    const std::string ergebnis{ErgebnisWahlen[ErgebnisWahl(Partie.Tags.Result)].Anzeige};
    return QStringLiteral("%1 – %2, %3, %4, %5%6, %7")
        .arg(t(Partie.Tags.White), t(Partie.Tags.Black), t(Partie.Tags.Event), t(Partie.Tags.Date),
             zuege == 1 ? QStringLiteral("1 Zug") : QStringLiteral("%1 Züge").arg(zuege), runde,
             t(ergebnis));
}
