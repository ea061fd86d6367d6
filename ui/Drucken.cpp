#include "Drucken.h"

#include "Druckseite.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

namespace {

// What a printer queue lists and a PDF carries as its title.
const QString AuftragsName = QStringLiteral("Kladdenblatt – Zugprotokoll");

const QString KannNicht = QStringLiteral("Das Zugprotokoll kann nicht gedruckt werden: ");

QString NichtBereit(const QPrinter& Drucker) {
    if (Drucker.outputFormat() == QPrinter::PdfFormat) {
        // Without any printer the print dialog only offers a PDF file.
        if (Drucker.outputFileName().isEmpty()) {
            return KannNicht + QStringLiteral("Es ist kein Drucker eingerichtet.");
        }
        return KannNicht + QStringLiteral("Die Datei „%1“ lässt sich nicht anlegen.")
                               .arg(Drucker.outputFileName());
    }
    return KannNicht +
           QStringLiteral("Der Drucker „%1“ ist nicht bereit.").arg(Drucker.printerName());
}

} // namespace

std::unique_ptr<QPrinter> NeuerDrucker() {
    auto drucker = std::make_unique<QPrinter>(QPrinter::HighResolution);
    drucker->setDocName(AuftragsName);
    return drucker;
}

QString DruckeProtokoll(QPrinter& Drucker, const TProtokoll& Protokoll, std::int32_t Zugnummer,
                        const TPartiedaten* Daten, std::span<const std::uint8_t> Umwandlungen) {
    // A PDF printer without a file would be left half-begun by a failing
    // begin() and refuse every later setting, so it is not even tried.
    const bool ohneDatei =
        Drucker.outputFormat() == QPrinter::PdfFormat && Drucker.outputFileName().isEmpty();
    Drucker.setDocName(AuftragsName);
    QPainter p;
    if (ohneDatei || !Drucker.isValid() || !p.begin(&Drucker)) {
        return NichtBereit(Drucker);
    }
    QFont schrift(QStringLiteral("Arial"));
    schrift.setPointSize(10);
    p.setFont(schrift);
    // Measured on the printer: its resolution, not the screen's, sets the widths.
    const QFontMetrics masse(p.font(), &Drucker);

    // The painter's origin is the top left corner of the printable area, and
    // width() and height() are that area in device pixels.
    const auto seite = Druckseite(
        Protokoll, Zugnummer, Drucker.width(), Drucker.height(),
        [&masse](const std::string& t) {
            return masse.horizontalAdvance(QString::fromStdString(t));
        },
        Daten, Umwandlungen);
    // drawText takes the baseline; the layout gives the top left corner.
    const int oberlaenge = masse.ascent();
    for (const TDruckText& t : seite) {
        p.drawText(t.X, t.Y + oberlaenge, QString::fromStdString(t.Text));
    }

    if (Drucker.printerState() == QPrinter::Error) {
        // A half-sent page is worth nothing: drop the job rather than finish it.
        const bool abgebrochen = Drucker.abort();
        p.end();
        return abgebrochen
                   ? QStringLiteral("Der Druckauftrag für das Zugprotokoll ist fehlgeschlagen "
                                    "und wurde abgebrochen.")
                   : QStringLiteral("Der Druckauftrag für das Zugprotokoll ist fehlgeschlagen.");
    }
    if (!p.end()) {
        return QStringLiteral("Der Druckauftrag für das Zugprotokoll ist fehlgeschlagen. Das Blatt "
                              "ist vielleicht nicht gedruckt worden.");
    }
    return {};
}
