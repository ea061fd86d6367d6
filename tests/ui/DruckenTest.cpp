// Printing the score sheet for real: into a PDF file that pdftotext reads
// back, through the window's print button, through Qt's print dialog, and
// with a printer whose job breaks down half-way.

#include "Drucken.h"
#include "Dialoge.h"
#include "PgnLesen.h"
#include "TestDialoge.h"
#include "hilfe/Daten.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QPaintEngine>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace {

// The words of a one-page PDF as pdftotext places them, in points from the
// page's top left corner.
struct TPdfSeite {
    double Breite = 0;
    double Hoehe = 0;
    struct TWort {
        // Top left corner, then bottom right corner.
        double X0, Y0, X1, Y1;
    };
    // A multimap because the same text can stand on a page more than once.
    std::multimap<QString, TWort> Woerter;

    // With several equal words it is not defined which one comes back, so callers should ask for
    // words that occur once. A missing word reports a failure and returns a box far off the page,
    // which lets the test go on without dereferencing end().
    [[nodiscard]] TWort Wort(const QString& Text) const {
        const auto it = Woerter.find(Text);
        EXPECT_NE(it, Woerter.end()) << "no word " << Text.toStdString();
        return it == Woerter.end() ? TWort{-1000, -1000, -1000, -1000} : it->second;
    }
};

// Lets pdftotext write every word with its bounding box as HTML to standard output and picks page
// size and words out of that with two patterns. Failures are reported but do not stop the caller,
// which then gets a page with zero sizes or no words.
TPdfSeite LiesPdf(const QString& Datei) {
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-bbox"), Datei, QStringLiteral("-")});
    // Also false when the program could not be started at all. The limit is 30 seconds.
    EXPECT_TRUE(pdftotext.waitForFinished(30000)) << "pdftotext (poppler-utils) must be installed";
    const QString html = QString::fromUtf8(pdftotext.readAllStandardOutput());

    TPdfSeite s;
    static const QRegularExpression seite(
        QStringLiteral(R"x(<page width="([\d.]+)" height="([\d.]+)")x"));
    static const QRegularExpression wort(QStringLiteral(
        R"x(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)x"));
    const auto m = seite.match(html);
    EXPECT_TRUE(m.hasMatch()) << html.toStdString();
    s.Breite = m.captured(1).toDouble();
    s.Hoehe = m.captured(2).toDouble();
    EXPECT_EQ(html.count(QStringLiteral("<page ")), 1) << "one page";
    for (auto it = wort.globalMatch(html); it.hasNext();) {
        const auto w = it.next();
        // Group 5 is the text and groups 1 to 4 are the box in the order of TWort's fields, so
        // pattern and struct must change together.
        s.Woerter.insert({w.captured(5),
                          {w.captured(1).toDouble(), w.captured(2).toDouble(),
                           w.captured(3).toDouble(), w.captured(4).toDouble()}});
    }
    return s;
}

// An empty file name gives a printer without an output file, which the error cases use.
std::unique_ptr<QPrinter> PdfDrucker(const QString& Datei) {
    auto d = std::make_unique<QPrinter>(QPrinter::HighResolution);
    d->setOutputFormat(QPrinter::PdfFormat);
    d->setOutputFileName(Datei);
    return d;
}

TEST(Drucken, ScoreSheetInAPdfFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString datei = dir.filePath(QStringLiteral("blatt.pdf"));
    // Starts with an empty record. White's third move stays empty on purpose, to get a line with
    // Black's move alone, and the jump to 70 and 71 reaches the end of the first column without
    // filling it.
    TProtokoll p{};
    p(1, Weiss) = ZugAus("e2e4");
    p(1, Schwarz) = ZugAus("e7e5");
    p(2, Weiss) = ZugAus("g1f3");
    p(2, Schwarz) = ZugAus("b8c6");
    p(3, Schwarz) = ZugAus("g8f6");
    p(70, Weiss) = ZugAus("d1h5");
    p(71, Weiss) = ZugAus("h5f7");
    auto drucker = PdfDrucker(datei);
    // An empty string means success; otherwise the text is the message for the user.
    ASSERT_EQ(DruckeProtokoll(*drucker, p, 71), QString());

    const TPdfSeite s = LiesPdf(datei);
    const auto titel = s.Wort(QStringLiteral("Kladdenblatt"));
    const auto n1 = s.Wort(QStringLiteral("1"));
    const auto w1 = s.Wort(QStringLiteral("E2-E4"));
    const auto b1 = s.Wort(QStringLiteral("E7-E5"));
    const auto n2 = s.Wort(QStringLiteral("2"));
    const auto w2 = s.Wort(QStringLiteral("G1-F3"));
    const auto b3 = s.Wort(QStringLiteral("G8-F6"));
    const auto n70 = s.Wort(QStringLiteral("70"));
    const auto n71 = s.Wort(QStringLiteral("71"));
    const auto w71 = s.Wort(QStringLiteral("H5-F7"));
    constexpr double Genau = 0.1; // points; a device pixel at 1200 dpi is 0.06

    // Arial at 10 points, that is Liberation Sans on Linux, centred at the top.
    EXPECT_NEAR(titel.X1 - titel.X0, 55.7, 0.5) << "another font or size";
    EXPECT_NEAR((titel.X0 + titel.X1) / 2, s.Breite / 2, 0.5);
    // Texts stand by their top left corner, the margins a fiftieth of the printable area.
    const QRect bereich = drucker->pageLayout().paintRectPixels(drucker->resolution());
    // Converts device pixels to the points of pdftotext: 72 points per inch over dots per inch, so
    // 0.06 at 1200 dpi.
    const double punkt = 72.0 / drucker->resolution();
    EXPECT_NEAR(titel.Y0, (bereich.top() + bereich.height() / 50) * punkt, 0.3);
    EXPECT_NEAR(n1.X0, (bereich.left() + bereich.width() / 50) * punkt, 0.3);

    // Number, White, Black on one line, at half and one and a half units.
    const double zeile = n2.Y0 - n1.Y0;
    // The distance between White's and Black's column is the unit in which the other horizontal
    // positions are checked.
    const double einheit = b1.X0 - w1.X0;
    // Line height and unit are measured on the page itself. Without these lower bounds a sheet
    // with everything printed on one spot would satisfy the relative checks.
    EXPECT_GT(zeile, 5);
    EXPECT_GT(einheit, 20);
    for (const auto& w : {w1, b1}) {
        EXPECT_NEAR(w.Y0, n1.Y0, Genau);
    }
    EXPECT_NEAR(w1.X0 - n1.X0, einheit / 2, 1);
    // Two empty lines between title and line 1.
    EXPECT_NEAR(n1.Y0 - titel.Y0, 3 * zeile, Genau);
    EXPECT_NEAR(w2.X0, w1.X0, Genau);
    // Black's move alone: no number on its line.
    EXPECT_NEAR(b3.Y0, n1.Y0 + 2 * zeile, Genau);
    EXPECT_NEAR(b3.X0, b1.X0, Genau);
    EXPECT_EQ(s.Woerter.count(QStringLiteral("3")), 0U);
    // Line 70 ends the first column; move 71 opens the second at the height of move 1.
    EXPECT_NEAR(n70.X0, n1.X0, Genau);
    EXPECT_NEAR(n70.Y0, n1.Y0 + 69 * zeile, Genau);
    EXPECT_NEAR(n71.Y0, n1.Y0, Genau);
    EXPECT_NEAR(n71.X0 - n1.X0, 3 * einheit, Genau);
    EXPECT_NEAR(w71.X0, w1.X0 + 3 * einheit, Genau);
    // The numbers are 1, 2, 70 and 71. The total also shows that the empty moves 4 to 69 print
    // nothing.
    EXPECT_EQ(s.Woerter.size(), 12U) << "title, 4 numbers and 7 move texts";

    // The job's name is what a printer queue lists and the PDF's title.
    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), {datei});
    ASSERT_TRUE(pdfinfo.waitForFinished(30000));
    const QString info = QString::fromUtf8(pdfinfo.readAllStandardOutput());
    // With the multiline option ^ and $ match at each line of pdfinfo's output, so the title line
    // is found wherever it stands.
    static const QRegularExpression titelZeile(QStringLiteral(R"(^Title:\s*(.*)$)"),
                                               QRegularExpression::MultilineOption);
    EXPECT_EQ(titelZeile.match(info).captured(1), QStringLiteral("Kladdenblatt – Zugprotokoll"))
        << info.toStdString();
}

// The game's data on paper: the line under the title and the result after
// the last move, with the title and every move where a page without data has them.
TEST(Drucken, ScoreSheetWithDataInAPdfFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TProtokoll p{};
    p(1, Weiss) = ZugAus("e2e4");
    p(1, Schwarz) = ZugAus("e7e5");
    p(2, Weiss) = ZugAus("g1f3");
    p(2, Schwarz) = ZugAus("b8c6");
    const TPartiedaten daten = BeispielDaten();
    const QString ohne = dir.filePath(QStringLiteral("ohne.pdf"));
    const QString mit = dir.filePath(QStringLiteral("mit.pdf"));
    // The temporary printer lives until the end of this statement, so the file is complete before
    // it is read. The current move 3 has no entry in the record, which is why the result is
    // expected directly below move 2.
    ASSERT_EQ(DruckeProtokoll(*PdfDrucker(ohne), p, 3), QString());
    ASSERT_EQ(DruckeProtokoll(*PdfDrucker(mit), p, 3, &daten), QString());

    const TPdfSeite a = LiesPdf(ohne);
    const TPdfSeite b = LiesPdf(mit);
    constexpr double Genau = 0.1;
    // Each word of the page without data must stand at the same place on the page with data. Extra
    // words on the second page are allowed here and checked afterwards.
    for (const auto& [text, w] : a.Woerter) {
        // The added data may repeat a word of the plain page, so all occurrences are tried and one
        // at the old place is enough.
        const auto [von, bis] = b.Woerter.equal_range(text);
        EXPECT_TRUE(std::any_of(von, bis,
                                [&w](const auto& v) {
                                    return std::abs(v.second.X0 - w.X0) < Genau &&
                                           std::abs(v.second.Y0 - w.Y0) < Genau;
                                }))
            << text.toStdString() << " moved";
    }

    const auto titel = a.Wort(QStringLiteral("Kladdenblatt"));
    const auto n1 = a.Wort(QStringLiteral("1"));
    const auto n2 = a.Wort(QStringLiteral("2"));
    const double zeile = n2.Y0 - n1.Y0;
    const auto anfang = b.Wort(QStringLiteral("Weiß:"));
    const auto ende = b.Wort(QStringLiteral("14.03.2026"));
    EXPECT_NEAR(anfang.Y0, titel.Y0 + zeile, Genau) << "one line under the title";
    EXPECT_NEAR(ende.Y0, anfang.Y0, Genau);
    // The middle between the left edge of the line's first word and the right edge of its last.
    EXPECT_NEAR((anfang.X0 + ende.X1) / 2, b.Breite / 2, 0.5) << "centred";
    for (const char* wort : {"–", "Schwarz:", "Vereinsmeisterschaft", "·", "Runde"}) {
        EXPECT_NEAR(b.Wort(QString::fromUtf8(wort)).Y0, anfang.Y0, Genau) << wort;
    }
    const auto ergebnis = b.Wort(QStringLiteral("Ergebnis:"));
    EXPECT_NEAR(ergebnis.Y0, n2.Y0 + zeile, Genau) << "the line after the last move";
    EXPECT_NEAR(ergebnis.X0, n1.X0, Genau) << "in the numbers' column";
    EXPECT_NEAR(b.Wort(QStringLiteral("½-½")).Y0, ergebnis.Y0, Genau);
}

struct TFehlerFall {
    const char* Name;
    QString Datei; // "" for none
    QString Meldung;
};

TEST(Drucken, PrinterThatCannotStartGetsAMessageAndStaysUsable) {
    QTemporaryDir dir;
    // The folder fehlt is never created, so the file in it cannot be made.
    const QString fehlt = dir.filePath(QStringLiteral("fehlt/blatt.pdf"));
    const TFehlerFall faelle[] = {
        {"no printer, no file", QString(),
         QStringLiteral(
             "Das Zugprotokoll kann nicht gedruckt werden: Es ist kein Drucker eingerichtet.")},
        {"file in a missing folder", fehlt,
         QStringLiteral(
             "Das Zugprotokoll kann nicht gedruckt werden: Die Datei „%1“ lässt sich nicht "
             "anlegen.")
             .arg(fehlt)},
    };
    for (const auto& f : faelle) {
        // One printer object serves both attempts of a case: first the failing target, then a good
        // one.
        auto drucker = PdfDrucker(f.Datei);
        EXPECT_EQ(DruckeProtokoll(*drucker, LeerProtokoll, 1), f.Meldung) << f.Name;
        // The window keeps its printer: the next try with a good file must work.
        const QString gut = dir.filePath(QStringLiteral("gut.pdf"));
        drucker->setOutputFileName(gut);
        EXPECT_EQ(drucker->outputFileName(), gut) << f.Name;
        EXPECT_EQ(DruckeProtokoll(*drucker, LeerProtokoll, 1), QString()) << f.Name;
        // remove() fails on a missing file, so this proves that the retry wrote one and clears it
        // away for the next case.
        EXPECT_TRUE(QFile::remove(gut)) << f.Name;
    }
}

// A printer whose job breaks down once drawing has begun, as a spooler that
// went away would; it records what the printing code does about it.
class TStoerDruckwerk : public QPaintEngine, public QPrintEngine {
public:
    // Claims every paint feature, so the painter hands the drawing to this engine instead of
    // emulating parts of it.
    TStoerDruckwerk() : QPaintEngine(QPaintEngine::AllFeatures) {}
    // Goes from Idle to Active in begin(), to Error with the first text drawn and to Aborted in
    // abort().
    QPrinter::PrinterState Zustand = QPrinter::Idle;
    bool Abgebrochen = false;
    bool Beendet = false;

    bool begin(QPaintDevice*) override {
        Zustand = QPrinter::Active;
        return true;
    }
    bool end() override {
        Beendet = true;
        // An Error or Aborted state must survive the end of painting; resetting it here would hide
        // the failure from code that asks for the state afterwards.
        if (Zustand == QPrinter::Active) {
            Zustand = QPrinter::Idle;
        }
        return true;
    }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    // The first text breaks the job. By then begin() has succeeded, so the failure can be noticed
    // just through the printer's state.
    void drawTextItem(const QPointF&, const QTextItem&) override { Zustand = QPrinter::Error; }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    Type type() const override { return QPaintEngine::User; }

    void setProperty(PrintEnginePropertyKey, const QVariant&) override {}
    QVariant property(PrintEnginePropertyKey Key) const override {
        // The printer reports this as its output file, but nothing is ever written under that
        // name.
        return Key == PPK_OutputFileName ? QVariant(QStringLiteral("stoerung.pdf")) : QVariant();
    }
    bool newPage() override { return true; }
    bool abort() override {
        Abgebrochen = true;
        Zustand = QPrinter::Aborted;
        return true;
    }
    // The values have to fit together, since layout is computed from them: 2400 pixels at 300 dpi
    // are 8 inches or 203 mm, and 3400 pixels are about 288 mm.
    int metric(QPaintDevice::PaintDeviceMetric m) const override {
        switch (m) {
        case QPaintDevice::PdmWidth:
            return 2400;
        case QPaintDevice::PdmHeight:
            return 3400;
        case QPaintDevice::PdmWidthMM:
            return 203;
        case QPaintDevice::PdmHeightMM:
            return 288;
        case QPaintDevice::PdmDepth:
            return 32;
        case QPaintDevice::PdmNumColors:
            return 0;
        case QPaintDevice::PdmDevicePixelRatio:
            return 1;
        case QPaintDevice::PdmDevicePixelRatioScaled:
            // The ratio 1 from above in Qt's scaled integer form.
            return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
        default:
            return 300; // the resolutions
        }
    }
    QPrinter::PrinterState printerState() const override { return Zustand; }
};

struct TStoerDrucker : QPrinter {
    // One object plays both roles, paint engine and print engine. QPrinter does not take ownership
    // of it, so it must outlive the printer.
    explicit TStoerDrucker(TStoerDruckwerk& Werk) { setEngines(&Werk, &Werk); }
};

TEST(Drucken, JobFailingWhileDrawingIsAbandoned) {
    // Declared before the printer, so it is destroyed after it.
    TStoerDruckwerk werk;
    TStoerDrucker drucker(werk);
    EXPECT_EQ(
        DruckeProtokoll(drucker, LeerProtokoll, 1),
        QStringLiteral(
            "Der Druckauftrag für das Zugprotokoll ist fehlgeschlagen und wurde abgebrochen."));
    EXPECT_TRUE(werk.Abgebrochen);
    EXPECT_TRUE(werk.Beendet) << "the painter lets go of the printer";
}

// The print button: the dialog, then the sheet, then a redraw in every case.
TEST_F(FensterTest, PrintButtonPrintsOnConfirmAndRedrawsAlways) {
    QTemporaryDir dir;
    const QString datei = dir.filePath(QStringLiteral("blatt.pdf"));
    const QString fehlt = dir.filePath(QStringLiteral("fehlt/blatt.pdf"));
    // The cases are a cancel, a normal print and a target that cannot be written. The last one
    // prints nothing but must show its message and still redraw.
    const struct {
        const char* Name;
        bool Antwort;
        QString Datei; // "": the window makes its own printer
        bool Gedruckt;
        std::vector<QString> Meldungen;
    } faelle[] = {
        {"cancelled", false, QString(), false, {}},
        {"confirmed", true, datei, true, {}},
        {"confirmed, file cannot be made",
         true,
         fehlt,
         false,
         {QStringLiteral(
              "Das Zugprotokoll kann nicht gedruckt werden: Die Datei „%1“ lässt sich nicht "
              "anlegen.")
              .arg(fehlt)}},
    };
    for (const auto& f : faelle) {
        SetUp();
        // Otherwise the window's printer is left alone, and the check below shows that the window
        // then provides one itself.
        if (!f.Datei.isEmpty()) {
            Form->Drucker = PdfDrucker(f.Datei);
        }
        Dialoge->Antworten = {f.Antwort};
        ASSERT_FALSE(ZelleZeigt("a1", 0)) << f.Name << ": nothing drawn before";
        Form->DruckenSpeedButton->click();
        ASSERT_GE(Dialoge->Aufrufe.size(), 1U) << f.Name;
        EXPECT_EQ(Dialoge->Aufrufe[0].Art, "Drucken") << f.Name;
        EXPECT_NE(Form->Drucker, nullptr) << f.Name;
        // QFileInfo reports size 0 for a missing file, so this covers both a missing and an empty
        // PDF.
        EXPECT_EQ(QFileInfo(datei).size() > 0, f.Gedruckt) << f.Name;
        // Without the removal the sheet of the confirmed case would count as printed in the next
        // one.
        QFile::remove(datei);
        EXPECT_EQ(Dialoge->Nachrichten(), f.Meldungen) << f.Name;
        EXPECT_TRUE(ZelleZeigt("a1", 0)) << f.Name << ": the board is drawn anew";
        EXPECT_TRUE(ZelleZeigt("e8", 11)) << f.Name;
        TearDown();
    }
}

// The print button hands the game's data to the page only when the game has
// any: a game without gets exactly the page it always got.
TEST_F(FensterTest, PrintButtonAddsTheGamesDataOnlyWhenThereAreAny) {
    QTemporaryDir dir;
    const QString fenster = dir.filePath(QStringLiteral("fenster.pdf"));
    const QString soll = dir.filePath(QStringLiteral("soll.pdf"));
    TPartiedaten datum;
    datum.Date = "2026.03.14";
    // Builds on the date, so this case has date and names together.
    TPartiedaten namen = datum;
    namen.White = "Anna Albrecht";
    namen.Black = "Bernd Bauer";
    // The last three flags are the expectation. MitDaten decides how the reference page is made;
    // the other two say which lines must be seen on the window's page.
    const struct {
        const char* Name;
        std::optional<TPartiedaten> Daten; // given in the dialog
        bool Aufgeben;
        bool MitDaten;  // the page gets the data
        bool Kopfzeile; // ... with the line under the title
        bool Ergebnis;  // ... and the result line
    } faelle[] = {
        {"no data", std::nullopt, false, false, false, false},
        {"the date alone is no data", datum, false, false, false, false},
        {"names", namen, false, true, true, false},
        {"a resignation alone", std::nullopt, true, true, false, true},
        {"names and a resignation", namen, true, true, true, true},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.Name);
        SetUp();
        Form->NeustartSpeedButton->click();
        // Three half-moves leave Black to move, so a resignation is Black's and the result is 1-0.
        Spiele("e2e4 e7e5 g1f3");
        if (f.Daten) {
            Dialoge->Daten = {*f.Daten};
            Form->PartiedatenAktion->trigger();
        }
        if (f.Aufgeben) {
            Form->AufgabeSpeedButton->click();
        }
        Form->Drucker = PdfDrucker(fenster);
        Dialoge->Antworten = {true};
        Form->DruckenSpeedButton->click();
        // Read after the resignation, so that the result is part of the data for the reference
        // page.
        const TPartiedaten daten = Form->Sitzung.Daten();
        // Makes the reference page by calling the printing function directly with the data pointer
        // the window is expected to pass, or null.
        ASSERT_EQ(DruckeProtokoll(*PdfDrucker(soll), Spiel.Protokoll, Spiel.Zugnummer,
                                  f.MitDaten ? &daten : nullptr),
                  QString());

        const TPdfSeite a = LiesPdf(fenster);
        const TPdfSeite b = LiesPdf(soll);
        // Flattens the words to text, left and top, because TWort has no comparison of its own.
        // Equal pages give equal decimal texts, so the numbers can be compared exactly.
        const auto woerter = [](const TPdfSeite& s) {
            std::vector<std::tuple<QString, double, double>> w;
            for (const auto& [text, wort] : s.Woerter) {
                w.emplace_back(text, wort.X0, wort.Y0);
            }
            return w;
        };
        EXPECT_EQ(woerter(a), woerter(b));
        // Equal pages alone would not show that the expected lines are there, as both could lack
        // them.
        EXPECT_EQ(a.Woerter.count(QStringLiteral("Weiß:")), f.Kopfzeile ? 1U : 0U);
        EXPECT_EQ(a.Woerter.count(QStringLiteral("Ergebnis:")), f.Ergebnis ? 1U : 0U);
        EXPECT_EQ(a.Woerter.count(QStringLiteral("1-0")), f.Ergebnis ? 1U : 0U)
            << "Black was to move";
        TearDown();
    }
}

// Qt's own print dialog comes up modal, in German, and a cancel gives false.
TEST_F(FensterTest, RealPrintDialogCancelled) {
    TQtDialoge echt(Form.get());
    const std::unique_ptr<QPrinter> drucker = NeuerDrucker();
    bool gesehen = false;
    QString titel;
    QStringList knoepfe;
    int versuche = 0;
    // Declared after the variables its handler captures by reference, so it is destroyed before
    // them.
    QTimer t;
    t.setInterval(20);
    // Runs inside the event loop of the open dialog, as the call to Drucken below does not return
    // until the dialog is closed.
    QObject::connect(&t, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (d == nullptr) {
            // Should the dialog never become the active modal widget, shut it
            // anyway rather than hang the run.
            if (++versuche < 250) {
                return;
            }
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* pd = qobject_cast<QPrintDialog*>(w); pd != nullptr && pd->isVisible()) {
                    d = pd;
                }
            }
            // Nothing found yet. The counter stays above the limit, so the next tick searches
            // again at once.
            if (d == nullptr) {
                return;
            }
        }
        gesehen = true;
        titel = d->windowTitle();
        for (const auto* k : d->findChildren<QAbstractButton*>()) {
            if (k->isVisible()) {
                // The ampersand marks the keyboard shortcut and may stand anywhere in the text, so
                // it is removed before the names are compared.
                knoepfe << QString(k->text()).remove(QLatin1Char('&'));
            }
        }
        // Title and buttons are read by now, while the dialog still exists. The timer stops before
        // the reject, so the handler does not run again.
        t.stop();
        d->reject();
    });
    // Must start before the next line, which blocks until the handler closes the dialog.
    t.start();
    EXPECT_FALSE(echt.Drucken(*drucker));
    // A call that returned false without showing any dialog would otherwise pass as a cancel.
    EXPECT_TRUE(gesehen);
    // German, although the tests run in a locale that is not.
    EXPECT_EQ(titel, "Drucken");
    for (const char* knopf : {"Drucken", "Abbrechen", "Eigenschaften"}) {
        EXPECT_TRUE(knoepfe.contains(QLatin1String(knopf)))
            << knopf << " in " << knoepfe.join('|').toStdString();
    }
}

} // namespace
