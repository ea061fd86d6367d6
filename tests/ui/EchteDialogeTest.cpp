// The real Qt dialogs, driven from the keyboard as a person would: a timer
// waits for the modal window, types into it and presses Enter or Escape.
#include "TestDialoge.h"

#include "Pgn.h"
#include "PgnDatei.h"
#include "SitzungIntern.h"
#include "SpielstandDatei.h"
#include "SpielstandUebertragen.h"
#include "hilfe/Daten.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>

namespace {

// Where a person's key press goes: the widget with the keyboard focus.
QWidget* Fokus(QWidget* Dialog) {
    // QWidget::focusWidget names the child that last received setFocus in this window, or null
    // when no child did. In that case the key goes to the window itself, so the result is non-null
    // for a dialog that exists.
    QWidget* f = Dialog->focusWidget();
    return f != nullptr ? f : Dialog;
}

// Typed character by character, umlauts too (QTest::keyClicks knows only ASCII);
// Qt's key codes for Latin-1 letters are their upper-case code points.
void Tippe(QWidget* Ziel, const QString& Text) {
    for (const QChar c : Text) {
        // Key and text differ on purpose. For 'ö' (U+00F6) the key is 0xD6, the code of 'Ö', while
        // the event's text stays 'ö', and the text is what a line edit inserts.
        const auto taste = static_cast<int>(c.toUpper().unicode());
        QKeyEvent druck(QEvent::KeyPress, taste, Qt::NoModifier, QString(c));
        QKeyEvent los(QEvent::KeyRelease, taste, Qt::NoModifier, QString(c));
        // sendEvent delivers at once and takes no ownership, so the events can live on the stack.
        // The widget has handled each character before the next one is made.
        QApplication::sendEvent(Ziel, &druck);
        QApplication::sendEvent(Ziel, &los);
    }
}

// The rows a list shows, top to bottom.
QStringList Zeilen(const QListView& Liste) {
    QStringList z;
    // Reads the model the view is attached to, not what is painted. A filter shows up here when it
    // removes rows from that model; rows merely hidden in the view would still be listed.
    for (int i = 0; i < Liste.model()->rowCount(); ++i) {
        z << Liste.model()->index(i, 0).data().toString();
    }
    return z;
}

// What a file dialog offered when it appeared, before the test touched it. BeantworteDateiDialog
// fills it from inside the dialog's event loop, so the test's instance has to stay alive until the
// dialog has closed.
struct TDateiDialogGesehen {
    QStringList Filter;
    QString Endung;
    QString Ordner;
    QString Name; // what the name field proposed
    QFileDialog::AcceptMode Modus = QFileDialog::AcceptOpen;
    // The inverse of the dialog's DontConfirmOverwrite option: false means that the dialog itself
    // does not ask before an existing file is replaced.
    bool FragtVorUeberschreiben = true;
    // after the PGN filter was chosen
    QString NameMitPgn;
    // This and the name before it stay empty unless the answer was asked to pick the PGN filter.
    QString EndungMitPgn;
};

// Runs the form with the Qt dialogs in place of those the base fixture set up. A modal dialog
// blocks its caller, so a test first arms an answer with BeimNaechstenDialog and then makes the
// call that opens the window. The timer fires in the dialog's own event loop, and the checks
// follow once the call has returned.
class EchteDialoge : public DateiFensterTest {
protected:
    void SetUp() override {
        DateiFensterTest::SetUp();
        Vorher = QDir::currentPath();
        // The file dialogs are expected to start in the working directory, so it is moved to the
        // test's own folder. Files saved under a bare name such as "partie" then land where
        // Dateien() and Lies() look.
        QDir::setCurrent(Ordner.path());
        Form->SetzeDialoge(std::make_unique<TQtDialoge>(Form.get()));
        // The inherited member is emptied once the form has its new dialogs; the tests of this
        // fixture reach them through Form->Dialoge().
        Dialoge = nullptr;
        // A box nobody answers (an unexpected error, say) must fail the test, not hang it.
        QObject::connect(&Waechter, &QTimer::timeout, &Waechter, [this] {
            QWidget* w = QApplication::activeModalWidget();
            // A window seen for the first time, or none at all, restarts the count. The same
            // window on 20 further ticks of 250 ms, about five seconds, counts as abandoned. The
            // comparison is with exactly 20, so a window that stays open is reported once and not
            // on every later tick.
            if (w == nullptr || w != Offen) {
                Offen = w;
                Ticks = 0;
            } else if (++Ticks == 20) {
                ADD_FAILURE() << "left open: " << w->metaObject()->className() << " "
                              << w->windowTitle().toStdString();
                // Closing ends the dialog's event loop, so the call that opened it returns and the
                // test can go on to its remaining checks.
                w->close();
            }
        });
        Waechter.start(250);
    }
    void TearDown() override {
        // Stopped before the base class takes the fixture down, so that the watchdog cannot fire
        // in the middle of it.
        Waechter.stop();
        DateiFensterTest::TearDown();
        // The working directory belongs to the whole process. Without this step the next test
        // would start in this test's folder.
        QDir::setCurrent(Vorher);
    }

    // Runs `Antwort` on the next modal window as soon as it is shown. It polls
    // rather than waits, so that the code opening the window is never held up,
    // also when an answer itself arranges the answer to the window after it.
    void BeimNaechstenDialog(std::function<void(QWidget*)> Antwort) {
        // Returns at once: it only arms a timer that looks for a modal window every 5 ms. Answers
        // armed together would compete for the same window, so an answer to a later window is
        // armed from inside the answer to the one before it.
        auto* t = new QTimer(&Waechter); // gone with the test
        t->setInterval(5);
        // The ten seconds run from the moment of arming, not from the first tick, so the code that
        // opens the window has to get there within that time.
        const QDeadlineTimer frist(10000);
        QObject::connect(t, &QTimer::timeout, [t, frist, Antwort = std::move(Antwort)] {
            QWidget* w = QApplication::activeModalWidget();
            // A modal window may be registered before it is on the screen. Until it is visible the
            // timer just keeps polling, and only an expired deadline gives up with a failure.
            if (w == nullptr || !w->isVisible()) {
                if (frist.hasExpired()) {
                    ADD_FAILURE() << "no dialog was shown";
                    t->deleteLater();
                    t->stop();
                }
                return;
            }
            // Stopped before the answer runs, because the answer may run the event loop itself,
            // and a live timer would then fire again and answer twice.
            t->stop();
            // The timer owns the connection and with it this closure, so deleting it directly
            // would destroy the code being run. Deferred deletion waits for control to return to
            // this event loop, so the closure also outlives nested loops started by the answer.
            t->deleteLater();
            Antwort(w);
        });
        t->start();
    }

    // Answers the next file dialog: types `Name` into its name field and presses
    // Enter, or presses Escape when there is no name. With `Pgn` it first picks
    // the second filter from the keyboard.
    void BeantworteDateiDialog(TDateiDialogGesehen& Gesehen, std::optional<QString> Name,
                               bool Pgn = false) {
        // Name and Pgn are copied because this function returns before the dialog appears; Gesehen
        // is a reference, so that the results reach the test. A failed ASSERT leaves just this
        // lambda: the dialog stays open and the watchdog closes it some seconds later.
        BeimNaechstenDialog([&Gesehen, Name, Pgn](QWidget* w) {
            auto* d = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(d, nullptr) << w->metaObject()->className();
            // fileNameEdit and fileTypeCombo are the object names of the widgets inside Qt's own
            // file dialog. A native dialog of the platform has no such children, and the check
            // below would fail.
            auto* feld = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(feld, nullptr);
            // Taken before any key is pressed, so these are the dialog's own proposals. The two
            // PGN fields are reset as well, so nothing remains from an earlier dialog when a test
            // reuses the struct.
            Gesehen = {d->nameFilters(),
                       d->defaultSuffix(),
                       d->directory().absolutePath(),
                       feld->text(),
                       d->acceptMode(),
                       !d->testOption(QFileDialog::DontConfirmOverwrite),
                       {},
                       {}};
            if (Pgn) {
                auto* filter = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
                ASSERT_NE(filter, nullptr);
                filter->setFocus();
                // The key goes through the combo box like a user's choice, so whatever the dialog
                // does on a change of filter happens too. Down moves from the first filter to the
                // second, and the name and suffix are read again right after it.
                QTest::keyClick(filter, Qt::Key_Down);
                Gesehen.NameMitPgn = feld->text();
                Gesehen.EndungMitPgn = d->defaultSuffix();
            }
            // No value means cancel. An empty string would be something else: it clears the field
            // and still presses Enter.
            if (Name) {
                feld->setFocus();
                feld->clear();
                QTest::keyClicks(feld, *Name);
                QTest::keyClick(feld, Qt::Key_Return);
            } else {
                QTest::keyClick(Fokus(d), Qt::Key_Escape);
            }
        });
    }

    QString Vorher;
    QTimer Waechter;
    // A QPointer becomes null when its window is destroyed, so a new window that happens to get
    // the same address is not taken for the old one.
    QPointer<QWidget> Offen;
    int Ticks = 0;
};

// The order matters as well as the text: BeantworteDateiDialog reaches the PGN filter with a
// single Down from the first entry.
const QStringList Filter = {"Brett (*.brt)", "PGN-Partie (*.pgn)"};

TEST_F(EchteDialoge, SaveAndLoadThroughTheFileDialogs) {
    Form->NeustartSpeedButton->click();
    Spiele("e2e4 e7e5");
    // A copy, because the game is restarted below and the loaded one has to be compared with what
    // was saved.
    const TSpielstand gespeichert = Spiel;

    TDateiDialogGesehen gesehen;
    BeantworteDateiDialog(gesehen, "partie");
    Form->SpeichernSpeedButton->click();
    EXPECT_EQ(gesehen.Modus, QFileDialog::AcceptSave);
    EXPECT_EQ(gesehen.Filter, Filter);
    EXPECT_EQ(gesehen.Endung, "brt");
    EXPECT_EQ(gesehen.Ordner, QDir::currentPath()) << "starts in the working directory";
    EXPECT_EQ(gesehen.Name, "spielstand.brt");
    EXPECT_FALSE(gesehen.FragtVorUeberschreiben);
    EXPECT_EQ(Dateien(), QStringList{"partie.brt"}) << "the default suffix was added";
    EXPECT_EQ(Lies("partie.brt"), Kodiert(AusSpiel(gespeichert)));

    // The same struct is filled anew by each dialog, so the name checked next is this dialog's
    // proposal and not the one seen before.
    BeantworteDateiDialog(gesehen, std::nullopt);
    Form->SpeichernSpeedButton->click();
    EXPECT_EQ(gesehen.Name, "spielstand.brt") << "proposed again after saving as partie.brt";
    EXPECT_EQ(Dateien(), QStringList{"partie.brt"}) << "cancelled: nothing written";

    // Starting a new game first makes the load prove something: with the saved position still on
    // the board, the comparison below would pass even if nothing had been read.
    Form->NeustartSpeedButton->click();
    BeantworteDateiDialog(gesehen, "partie.brt");
    Form->LadenSpeedButton->click();
    EXPECT_EQ(gesehen.Modus, QFileDialog::AcceptOpen);
    EXPECT_EQ(gesehen.Filter, Filter);
    EXPECT_EQ(gesehen.Endung, "brt");
    EXPECT_EQ(gesehen.Ordner, QDir::currentPath());
    EXPECT_EQ(gesehen.Name, "") << "nothing proposed at first";
    EXPECT_EQ(Kodiert(AusSpiel(Spiel)), Kodiert(AusSpiel(gespeichert)));
    // Checks the window as well as the game behind it: a load that changed the data without
    // redrawing the board would fail here.
    EXPECT_TRUE(ZelleZeigt("e4", 5));

    BeantworteDateiDialog(gesehen, std::nullopt);
    Form->LadenSpeedButton->click();
    EXPECT_EQ(gesehen.Name, "partie.brt") << "the open dialog remembers its last file";
    EXPECT_EQ(gesehen.Ordner, QDir::currentPath());
}

TEST_F(EchteDialoge, PgnThroughTheFiltersOfTheFileDialogsAndTheListOfGames) {
    Form->NeustartSpeedButton->click();
    Spiele("e2e4 e7e5 g1f3");
    const TSpielstand gespeichert = Spiel;

    TDateiDialogGesehen gesehen;
    BeantworteDateiDialog(gesehen, "partie", true);
    Form->SpeichernSpeedButton->click();
    EXPECT_EQ(gesehen.Filter, Filter);
    // The suffix was recorded before the filter was switched. The two checks after it show the
    // switch turning the proposal spielstand.brt into spielstand.pgn and the suffix into pgn,
    // which then completes the typed "partie".
    EXPECT_EQ(gesehen.Endung, "brt") << "game files stay the default";
    EXPECT_EQ(gesehen.NameMitPgn, "spielstand.pgn");
    EXPECT_EQ(gesehen.EndungMitPgn, "pgn");
    EXPECT_EQ(Dateien(), QStringList{"partie.pgn"});
    EXPECT_EQ(LiesText("partie.pgn"), PgnText(AusSpiel(gespeichert)));

    Form->NeustartSpeedButton->click();
    BeantworteDateiDialog(gesehen, "partie", true);
    Form->LadenSpeedButton->click();
    EXPECT_EQ(gesehen.Filter, Filter);
    EXPECT_EQ(gesehen.EndungMitPgn, "pgn");
    EXPECT_EQ(Kodiert(AusSpiel(Spiel)), Kodiert(AusSpiel(gespeichert)));
    EXPECT_TRUE(ZelleZeigt("f3", 1));

    // Two games: the list offers both, the first one chosen; Down and Enter take the second.
    Schreibe("zwei.pgn", "[White \"Anna\"]\n[Black \"Bernd\"]\n\n1. e4 *\n\n"
                         "[White \"Carl\"]\n[Black \"Dora\"]\n\n1. d4 d5 *\n");
    QString titel;
    QStringList zeilen;
    int vorgewaehlt = -1;
    BeimNaechstenDialog([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr);
        // Armed from inside the answer to the file dialog, because an answer armed together with
        // the outer one could take the file dialog for the list.
        BeimNaechstenDialog([&](QWidget* liste) {
            titel = liste->windowTitle();
            auto* l = liste->findChild<QListView*>(QStringLiteral("Partien"));
            ASSERT_NE(l, nullptr);
            zeilen = Zeilen(*l);
            vorgewaehlt = l->currentIndex().row();
            // The list starts on row 0, so one Down selects row 1, the game of Carl and Dora, and
            // Return accepts it. The focus is asked for again before each key.
            QTest::keyClick(Fokus(liste), Qt::Key_Down);
            QTest::keyClick(Fokus(liste), Qt::Key_Return);
        });
        auto* feld = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(feld, nullptr);
        // Typing replaces the file proposed from last time only in the active
        // window, as a person's typing would.
        d->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        feld->setFocus();
        feld->clear();
        QTest::keyClicks(feld, QStringLiteral("zwei.pgn"));
        QTest::keyClick(feld, Qt::Key_Return);
    });
    Form->LadenSpeedButton->click();
    EXPECT_EQ(titel, "Partie wählen");
    // Both games count as one move: White's move alone in the first, "1. e4", and a full pair in
    // the second, "1. d4 d5". Missing event and date appear as question marks, and the result "*"
    // as "offen".
    EXPECT_EQ(zeilen, (QStringList{"Anna – Bernd, ?, ????.??.??, 1 Zug, offen",
                                   "Carl – Dora, ?, ????.??.??, 1 Zug, offen"}));
    EXPECT_EQ(vorgewaehlt, 0);
    // These squares are d4 and d5, the two moves of the second game; the first game would have
    // left both empty. With one full move played, the next move number is 2.
    EXPECT_EQ(Spiel.Brett(3, 4), (TFeld{Bauer, Weiss}));
    EXPECT_EQ(Spiel.Brett(3, 5), (TFeld{Bauer, Schwarz}));
    EXPECT_EQ(Spiel.Zugnummer, 2);
}

// Typing in the list of games keeps those whose players or event contain the
// text, in any case; the game picked is named by its place in the whole file.
TEST_F(EchteDialoge, TypingInThePickListFiltersByPlayerAndEvent) {
    QFile pgn(Ordner.filePath("suche.pgn"));
    ASSERT_TRUE(pgn.open(QIODevice::WriteOnly));
    // Four games, numbered 0 to 3. The word anna occurs as White in game 0 and as Black in game 2,
    // and "open" in the events of games 1 and 3, each time in different case.
    pgn.write("[Event \"Blitz\"]\n[White \"Anna\"]\n[Black \"Bernd\"]\n[Date \"2024.01.01\"]\n"
              "\n1. e4 *\n\n"
              "[Event \"Open\"]\n[White \"Carl\"]\n[Black \"Dora\"]\n\n1. d4 *\n\n"
              "[Event \"Pokal\"]\n[White \"Jörg\"]\n[Black \"anna\"]\n\n1. c4 *\n\n"
              "[Event \"OPEN Ärzte\"]\n[White \"Emil\"]\n[Black \"Frieda\"]\n\n1. Nf3 *\n");
    pgn.close();
    std::string text;
    ASSERT_EQ(PgnTextLesen(QFile::encodeName(pgn.fileName()).toStdString(), text).Art,
              TDateiFehlerArt::Keiner);
    // The text is moved into the database and not read again. The selection is built on the
    // database, and the file handed to the dialog on the selection.
    const TPgnDatenbank datenbank(std::move(text));
    ASSERT_TRUE(datenbank.Ok()) << datenbank.Fehler();
    const TPgnAuswahl auswahl(datenbank);
    const TPgnDatei datei(auswahl);

    // Runter counts rows of the filtered list, while Gewaehlt is a place in the whole file. For
    // "open" the rows are Carl (game 1) and Emil (game 3); one Down goes to the second row, and
    // the result has to be 3, not 1.
    const struct {
        QString Suche;
        QStringList Weiss; // White of each row shown
        int Runter;        // Down presses before Enter
        std::optional<int> Gewaehlt;
    } faelle[] = {
        {"", {"Anna", "Carl", "Jörg", "Emil"}, 1, 1},
        {"open", {"Carl", "Emil"}, 1, 3},
        {"ANNA", {"Anna", "Jörg"}, 1, 2},
        {"JÖ", {"Jörg"}, 0, 2},
        {"ärz", {"Emil"}, 0, 3},
        {"2024", {}, 0, std::nullopt}, // the date is not searched
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.Suche.toStdString());
        QStringList weiss;
        bool ladbar = true;
        BeimNaechstenDialog([&](QWidget* w) {
            auto* l = w->findChild<QListView*>(QStringLiteral("Partien"));
            ASSERT_NE(l, nullptr);
            // No field is given the focus first, so the search has to work from wherever the
            // dialog puts the focus on opening. With the empty search nothing is typed and all
            // four games stay.
            Tippe(Fokus(w), f.Suche);
            for (const QString& z : Zeilen(*l)) {
                // A row reads "Anna – Bernd, ...", so the part before the first dash is White's
                // name.
                weiss << z.section(QStringLiteral(" – "), 0, 0);
            }
            for (int i = 0; i < f.Runter; ++i) {
                QTest::keyClick(Fokus(w), Qt::Key_Down);
            }
            for (const auto* k : w->findChildren<QPushButton*>()) {
                if (k->text() == "&Laden") {
                    ladbar = k->isEnabled();
                }
            }
            // When no row is left the load button is disabled and Enter could not close the
            // dialog. Escape does, and gives the empty result expected for "2024".
            QTest::keyClick(Fokus(w), ladbar ? Qt::Key_Return : Qt::Key_Escape);
        });
        EXPECT_EQ(Form->Dialoge().WaehlePartie(datei), f.Gewaehlt);
        EXPECT_EQ(weiss, f.Weiss);
        EXPECT_EQ(ladbar, !f.Weiss.isEmpty());
    }
}

// The quit question and the restore question at start: Ja by Return, Nein by Escape.
TEST_F(EchteDialoge, QuitQuestionBox) {
    const struct {
        const char* Art;
        std::function<bool(const QString&)> Frage;
        const char* Titel;
        const char* Text;
    } fragen[] = {
        {"Bestaetigung", [&](const QString& t) { return Form->Dialoge().Bestaetigung(t); },
         "Bestätigung", "Spielstand speichern?"},
        {"Wiederherstellen", [&](const QString& t) { return Form->Dialoge().Wiederherstellen(t); },
         "Kladdenblatt",
         "Die letzte Partie (Anna – Bernd, Zug 12) wurde nicht gesichert. Wiederherstellen?"},
    };
    const struct {
        Qt::Key Taste;
        bool Ja;
    } faelle[] = {{Qt::Key_Return, true}, {Qt::Key_Enter, true}, {Qt::Key_Escape, false}};
    // Each question is asked once per key, six boxes in all. Key_Return is the main key and
    // Key_Enter the one on the number pad; both have to mean Ja.
    for (const auto& frage : fragen) {
        for (const auto& f : faelle) {
            // QTest::toString returns an array allocated with new[] that the caller has to free,
            // hence the array form of unique_ptr.
            const std::unique_ptr<char[]> taste(QTest::toString(f.Taste));
            SCOPED_TRACE(std::string(frage.Art) + " " + taste.get());
            QString titel;
            QString text;
            QMessageBox::Icon symbol = QMessageBox::NoIcon;
            QStringList knoepfe;
            QString vorgabe;
            QString abbruch;
            BeimNaechstenDialog([&](QWidget* w) {
                auto* box = qobject_cast<QMessageBox*>(w);
                ASSERT_NE(box, nullptr);
                titel = box->windowTitle();
                text = box->text();
                symbol = box->icon();
                for (const auto* k : box->buttons()) {
                    knoepfe << k->text();
                }
                // A box without a default or escape button gives an empty string, so the test
                // fails with a readable comparison instead of reading through a null pointer.
                vorgabe = box->defaultButton() ? box->defaultButton()->text() : QString();
                abbruch = box->escapeButton() ? box->escapeButton()->text() : QString();
                QTest::keyClick(Fokus(box), f.Taste);
            });
            // Blocks until the answer above has pressed its key. The captured values are therefore
            // filled in before the checks below read them.
            EXPECT_EQ(frage.Frage(QString::fromUtf8(frage.Text)), f.Ja);
            EXPECT_EQ(titel, QString::fromUtf8(frage.Titel));
            EXPECT_EQ(text, QString::fromUtf8(frage.Text));
            EXPECT_EQ(symbol, QMessageBox::Question);
            EXPECT_EQ(knoepfe, (QStringList{"&Ja", "&Nein"}));
            EXPECT_EQ(vorgabe, "&Ja");
            EXPECT_EQ(abbruch, "&Nein");
        }
    }
}

TEST_F(EchteDialoge, FileErrorBox) {
    QMessageBox::Icon symbol = QMessageBox::NoIcon;
    QMessageBox::StandardButtons knoepfe;
    QString text;
    BeimNaechstenDialog([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        symbol = box->icon();
        knoepfe = box->standardButtons();
        text = box->text();
        QTest::keyClick(Fokus(box), Qt::Key_Return);
    });
    Form->Dialoge().Fehler(
        QStringLiteral("Datei /x.brt kann nicht geöffnet werden. Keine Berechtigung."));
    EXPECT_EQ(symbol, QMessageBox::Critical);
    EXPECT_EQ(knoepfe, QMessageBox::Ok);
    EXPECT_EQ(text, "Datei /x.brt kann nicht geöffnet werden. Keine Berechtigung.");
}

// A file name is no markup: every box shows its text as written, under the
// program's name or, for the quit question, under its own title.
TEST_F(EchteDialoge, BoxesShowTheirTextAsWrittenUnderAFixedTitle) {
    const QString text = QStringLiteral("Datei /tmp/<b>x</b>.brt kann nicht geöffnet werden.");
    const struct {
        const char* Art;
        std::function<void()> Zeige;
        const char* Titel;
    } faelle[] = {
        {"ShowMessage", [&] { Form->Dialoge().ShowMessage(text); }, "Kladdenblatt"},
        {"Fehler", [&] { Form->Dialoge().Fehler(text); }, "Kladdenblatt"},
        {"Bestaetigung", [&] { (void)Form->Dialoge().Bestaetigung(text); }, "Bestätigung"},
        {"Hilfe", [&] { Form->Dialoge().Hilfe(text); }, "Kladdenblatt"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.Art);
        QString titel;
        QString gezeigt;
        // Starts on a value other than the expected PlainText, so that a label which is not found
        // fails the format check instead of passing by default.
        Qt::TextFormat format = Qt::AutoText;
        BeimNaechstenDialog([&](QWidget* w) {
            titel = w->windowTitle();
            // qt_msgbox_label is the object name QMessageBox gives the label holding its main
            // text.
            if (const auto* l = w->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
                gezeigt = l->text();
                format = l->textFormat();
            }
            // Escape closes the question as well as the plain messages; the answer does not matter
            // here, since only the title and text are checked.
            QTest::keyClick(Fokus(w), Qt::Key_Escape);
        });
        f.Zeige();
        EXPECT_EQ(titel, QString::fromUtf8(f.Titel));
        EXPECT_EQ(gezeigt, text);
        EXPECT_EQ(format, Qt::PlainText);
    }
}

// What a dialog shows as text: its title, its buttons (without the access-key
// marks) and its labels.
struct TGezeigt {
    QString Titel;
    QStringList Knoepfe;
    QStringList Labels;
};

// To be called while the dialog is open: children of a hidden window do not count as visible, and
// the lists would be empty. The texts are copied, so the result can be used after the dialog is
// gone.
TGezeigt Gezeigt(const QWidget* Dialog) {
    TGezeigt g{Dialog->windowTitle(), {}, {}};
    for (const auto* k : Dialog->findChildren<QAbstractButton*>()) {
        if (k->isVisible()) {
            g.Knoepfe << QString(k->text()).remove(QLatin1Char('&'));
        }
    }
    for (const auto* l : Dialog->findChildren<QLabel*>()) {
        if (l->isVisible()) {
            g.Labels << QString(l->text()).remove(QLatin1Char('&'));
        }
    }
    return g;
}

// Qt's own file dialogs speak German although the tests run in a locale that is not.
TEST_F(EchteDialoge, FileDialogsSpeakGermanInAnyLocale) {
    // A precondition: in a German locale the dialogs could be German on their own account, and the
    // test would prove nothing.
    ASSERT_NE(QLocale::system().language(), QLocale::German) << "the tests' locale";
    const struct {
        const char* Art;
        std::function<void()> Zeige;
        const char* Titel;
        const char* Knopf;
    } faelle[] = {
        {"open", [&] { (void)Form->Dialoge().Oeffnen(); }, "Öffnen", "Öffnen"},
        {"save", [&] { (void)Form->Dialoge().Speichern(QStringLiteral("x.brt")); },
         "Speichern unter", "Speichern"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.Art);
        TGezeigt g;
        BeimNaechstenDialog([&](QWidget* w) {
            g = Gezeigt(w);
            QTest::keyClick(Fokus(w), Qt::Key_Escape);
        });
        f.Zeige();
        EXPECT_EQ(g.Titel, QString::fromUtf8(f.Titel));
        EXPECT_TRUE(g.Knoepfe.contains(QString::fromUtf8(f.Knopf)))
            << g.Knoepfe.join('|').toStdString();
        EXPECT_TRUE(g.Knoepfe.contains(QStringLiteral("Abbrechen")))
            << g.Knoepfe.join('|').toStdString();
        for (const char* englisch :
             {"Look in:", "File name:", "Files of type:", "Open", "Save", "Cancel"}) {
            // contains compares whole entries, not parts of them, so the labels are listed with
            // their colons. The access-key marks are already removed, so "&Open" would be found as
            // "Open".
            EXPECT_FALSE(g.Labels.contains(QLatin1String(englisch)) ||
                         g.Knoepfe.contains(QLatin1String(englisch)))
                << englisch;
        }
    }
}

// The game's data through the real dialog, in German: the fields show the
// tags as a person reads them, typing changes them, and a refused entry
// keeps the dialog open with the message, on the field to mend.
TEST_F(EchteDialoge, GameDataDialog) {
    const TPartiedaten vorher = BeispielDaten("*");
    TGezeigt g;
    std::map<QString, QString> felder;
    QStringList ergebnisse;
    QString ergebnis;
    bool offenNachFehler = false;
    QString fehler;
    QString fokusNachFehler;
    BeimNaechstenDialog([&](QWidget* w) {
        g = Gezeigt(w);
        for (const auto* e : w->findChildren<QLineEdit*>()) {
            // Keyed by object name, so the order of the fields in the dialog does not matter,
            // while a missing or renamed field changes the map and fails the comparison below.
            felder[e->objectName()] = e->text();
        }
        auto* wahl = w->findChild<QComboBox*>(QStringLiteral("Ergebnis"));
        ASSERT_NE(wahl, nullptr);
        for (int i = 0; i < wahl->count(); ++i) {
            ergebnisse << wahl->itemText(i);
        }
        ergebnis = wahl->currentText();
        // Selecting everything first makes the typed text replace the old entry. Its ASSERT leaves
        // this helper alone, not the answer around it.
        const auto tippe = [w](const char* Feld, const QString& Text) {
            auto* e = w->findChild<QLineEdit*>(QLatin1String(Feld));
            ASSERT_NE(e, nullptr) << Feld;
            e->setFocus();
            e->selectAll();
            QTest::keyClicks(e, Text);
        };
        // The space at the end is deliberate: the name is expected back without it.
        tippe("Schwarz", QStringLiteral("Carl \"der Große\" Clausen "));
        // April has 30 days, so this has the right form but is no date, and the first Enter has to
        // be refused.
        tippe("Datum", QStringLiteral("31.04.2026"));
        QTest::keyClick(Fokus(w), Qt::Key_Return);
        // The key press is handled before keyClick returns, so a dialog that had accepted the
        // entry would already be hidden here.
        offenNachFehler = w->isVisible();
        const auto* meldung = w->findChild<QLabel*>(QStringLiteral("Fehler"));
        ASSERT_NE(meldung, nullptr);
        // A hidden label may hold text that nobody sees, so its text counts only when the label is
        // visible.
        fehler = meldung->isVisible() ? meldung->text() : QString();
        fokusNachFehler = Fokus(w)->objectName();
        // The refused date is selected: typing replaces it.
        QTest::keyClicks(Fokus(w), QStringLiteral("??.04.2026"));
        wahl->setFocus();
        // Two steps down from "offen" pass "1-0" and stop at "0-1", the result expected in the
        // returned data.
        QTest::keyClick(wahl, Qt::Key_Down);
        QTest::keyClick(wahl, Qt::Key_Down);
        tippe("Runde", QStringLiteral("4"));
        QTest::keyClick(Fokus(w), Qt::Key_Return);
    });
    const std::optional<TPartiedaten> neu = Form->Dialoge().Partiedaten(vorher);

    EXPECT_EQ(g.Titel, "Partiedaten");
    for (const char* label :
         {"Weiß:", "Schwarz:", "Turnier:", "Ort:", "Datum:", "Runde:", "Ergebnis:"}) {
        EXPECT_TRUE(g.Labels.contains(QString::fromUtf8(label))) << label;
    }
    EXPECT_EQ(g.Knoepfe, (QStringList{"OK", "Abbrechen"}));
    EXPECT_EQ(felder, (std::map<QString, QString>{{"Weiss", "Anna Albrecht"},
                                                  {"Schwarz", "Bernd Bauer"},
                                                  {"Turnier", "Vereinsmeisterschaft 2026"},
                                                  {"Ort", "Hamburg"},
                                                  {"Datum", "14.03.2026"},
                                                  {"Runde", "3"}}));
    EXPECT_EQ(ergebnisse, (QStringList{"offen", "1-0", "0-1", "½-½"}));
    EXPECT_EQ(ergebnis, "offen");
    EXPECT_TRUE(offenNachFehler) << "a refused date closed the dialog";
    EXPECT_EQ(fehler, "„31.04.2026“ ist kein Datum. Bitte als TT.MM.JJJJ eingeben, Unbekanntes "
                      "als ?? (etwa 14.03.2026 oder ??.03.2026).");
    EXPECT_EQ(fokusNachFehler, "Datum");
    EXPECT_EQ(neu, (TPartiedaten{"Vereinsmeisterschaft 2026", "Hamburg", "2026.04.??", "4",
                                 "Anna Albrecht", "Carl \"der Große\" Clausen", "0-1"}));

    // Abbrechen gives nothing, whatever was typed.
    BeimNaechstenDialog([](QWidget* w) {
        QTest::keyClicks(Fokus(w), QStringLiteral("Dora"));
        QTest::keyClick(Fokus(w), Qt::Key_Escape);
    });
    // No value at all, rather than the unchanged data, so a caller can tell cancelling from
    // confirming without a change.
    EXPECT_EQ(Form->Dialoge().Partiedaten(vorher), std::nullopt);
}

// A game with data going into a game file: the game data dialog's checks
// reach the game, the German question box offers PGN, and Ja opens the save
// dialog again on the PGN filter with the same name.
TEST_F(EchteDialoge, GameDataReachTheGameAndAreNotLostInAGameFile) {
    Form->NeustartSpeedButton->click();
    Spiele("e2e4");
    BeimNaechstenDialog([](QWidget* w) {
        auto* e = w->findChild<QLineEdit*>(QStringLiteral("Weiss"));
        ASSERT_NE(e, nullptr);
        e->setFocus();
        QTest::keyClicks(e, QStringLiteral("  Anna \"die Schnelle\" \\ Ärger  "));
        QTest::keyClick(e, Qt::Key_Return);
    });
    Form->PartiedatenAktion->trigger();
    EXPECT_EQ(Form->Sitzung.Daten().White, "Anna \"die Schnelle\" \\ Ärger") << "trimmed";
    // In PGN text a quote is written \" and a backslash \\, so the name needs both kinds of
    // escape, while the umlaut stays as it is.
    EXPECT_NE(Form->Sitzung.PgnText().find("[White \"Anna \\\"die Schnelle\\\" \\\\ Ärger\"]"),
              std::string::npos)
        << Form->Sitzung.PgnText();

    QString titel;
    QString text;
    QStringList knoepfe;
    QString vorgabe;
    QString abbruch;
    QString zweiterName;
    QString zweiterFilter;
    QString zweiteEndung;
    TDateiDialogGesehen erster;
    // Makes an answer for the question box. Taste and Danach are copied into it because they end
    // with this call, while the strings being filled belong to the test. Danach runs before the
    // key is pressed, since that key leads to the next window.
    const auto frage = [&](Qt::Key Taste, const std::function<void()>& Danach) {
        return [&, Taste, Danach](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr) << w->metaObject()->className();
            titel = box->windowTitle();
            text = box->text();
            knoepfe.clear();
            for (const auto* k : box->buttons()) {
                knoepfe << k->text();
            }
            knoepfe.sort(); // their order on the screen is the style's
            vorgabe = box->defaultButton() ? box->defaultButton()->text() : QString();
            abbruch = box->escapeButton() ? box->escapeButton()->text() : QString();
            if (Danach) {
                Danach();
            }
            QTest::keyClick(Fokus(box), Taste);
        };
    };
    // Three windows follow each other: save dialog, question, save dialog again. Each answer arms
    // the one for its successor before it presses the key that closes its own window.
    BeimNaechstenDialog([&](QWidget* w) {
        BeimNaechstenDialog(frage(Qt::Key_Return, [&] {
            BeimNaechstenDialog([&](QWidget* zweiter) {
                auto* d = qobject_cast<QFileDialog*>(zweiter);
                ASSERT_NE(d, nullptr);
                auto* feld = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                ASSERT_NE(feld, nullptr);
                zweiterName = feld->text();
                zweiterFilter = d->selectedNameFilter();
                zweiteEndung = d->defaultSuffix();
                // Nothing is typed in the second dialog: Enter accepts the proposed name, so the
                // saved file shows that the proposal itself works.
                QTest::keyClick(feld, Qt::Key_Return);
            });
        }));
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr);
        auto* feld = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(feld, nullptr);
        erster.Name = feld->text();
        feld->setFocus();
        feld->clear();
        QTest::keyClicks(feld, QStringLiteral("partie"));
        QTest::keyClick(feld, Qt::Key_Return);
    });
    // Returns after the last of the three windows has closed, so everything captured above is
    // complete from here on.
    Form->SpeichernSpeedButton->click();
    EXPECT_EQ(erster.Name, "spielstand.brt");
    EXPECT_EQ(titel, "Kladdenblatt");
    EXPECT_EQ(text, "Namen und Ergebnis passen nicht in einen Spielstand (*.brt). Als "
                    "PGN-Partie speichern?");
    // Sorting compares character codes, and '&' comes before 'A', which puts "Abbrechen" last
    // although its letter would come first.
    EXPECT_EQ(knoepfe, (QStringList{"&Ja", "&Nein", "Abbrechen"}));
    EXPECT_EQ(vorgabe, "&Ja");
    EXPECT_EQ(abbruch, "Abbrechen");
    EXPECT_EQ(zweiterName, "partie.pgn");
    EXPECT_EQ(zweiterFilter, "PGN-Partie (*.pgn)");
    EXPECT_EQ(zweiteEndung, "pgn");
    EXPECT_EQ(Dateien(), QStringList{"partie.pgn"});
    EXPECT_EQ(LiesText("partie.pgn"), Form->Sitzung.PgnText());

    // Escape in the question cancels the save.
    BeimNaechstenDialog([&](QWidget* w) {
        // An empty function as the second argument means that no further window is expected.
        // Escape picks Abbrechen, so no file named zwei may appear in either format.
        BeimNaechstenDialog(frage(Qt::Key_Escape, {}));
        auto* feld = w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(feld, nullptr);
        feld->setFocus();
        feld->clear();
        QTest::keyClicks(feld, QStringLiteral("zwei"));
        QTest::keyClick(feld, Qt::Key_Return);
    });
    Form->SpeichernSpeedButton->click();
    EXPECT_EQ(titel, "Kladdenblatt");
    EXPECT_EQ(Dateien(), QStringList{"partie.pgn"});
}

TEST_F(EchteDialoge, HelpBoxOnF1) {
    Form->activateWindow();
    // Qt matches a window's shortcuts against the active window, so F1 is sent only after the form
    // has become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    QString text;
    BeimNaechstenDialog([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        text = box->text();
        QTest::keyClick(Fokus(box), Qt::Key_Return);
    });
    QTest::keyClick(Form.get(), Qt::Key_F1);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Mit der Maus:"))) << text.toStdString();
}

TEST_F(EchteDialoge, QuitSavesThenEndsTheProgramWithZero) {
    Form->NeustartSpeedButton->click();
    Spiele("d2d4");
    const TSpielstand gespeichert = Spiel;
    TDateiDialogGesehen gesehen;
    // Runs once exec has started. The click has to happen inside the main event loop, because exit
    // has no effect before the loop runs and the value exec returns is what the test checks.
    QTimer::singleShot(0, [&] {
        BeimNaechstenDialog([&](QWidget* box) {
            // The answer to the save dialog is armed before Return says Ja to the question, since
            // the save dialog comes up after that.
            BeantworteDateiDialog(gesehen, "ende");
            QTest::keyClick(Fokus(box), Qt::Key_Return);
        });
        Form->EndeSpeedButton->click();
    });
    QTimer notbremse;
    notbremse.setSingleShot(true);
    // If the program fails to end by itself, this ends it with 1, so the test fails on the exit
    // code instead of hanging.
    QObject::connect(&notbremse, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    notbremse.start(20000);

    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(gesehen.Name, "spielstand.brt");
    EXPECT_EQ(Lies("ende.brt"), Kodiert(AusSpiel(gespeichert)));
    EXPECT_TRUE(Form->isVisible()) << "the program ends without closing the window first";
}

TEST_F(EchteDialoge, ClosingTheWindowEndsTheProgramWithoutAQuestion) {
    // No answer is armed here. If closing did ask something, the box would stay open until the
    // watchdog reports it or the timer below ends the program with 1.
    QTimer::singleShot(0, [&] { Form->close(); });
    QTimer notbremse;
    notbremse.setSingleShot(true);
    QObject::connect(&notbremse, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    notbremse.start(5000);

    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(Dateien().isEmpty());
}

} // namespace

TEST_F(EchteDialoge, PromotionBoxReturnIsAQueenEscapeIsNoMove) {
    const struct {
        Qt::Key Taste;
        // No value stands for the move being given up, as opposed to any choice of piece.
        std::optional<std::uint8_t> Figur;
    } faelle[] = {{Qt::Key_Return, Dame}, {Qt::Key_Escape, std::nullopt}};
    for (const auto& f : faelle) {
        QString titel;
        QStringList knoepfe;
        BeimNaechstenDialog([&](QWidget* w) {
            titel = w->windowTitle();
            for (const auto* k : w->findChildren<QPushButton*>()) {
                if (k->isVisible()) {
                    knoepfe << k->text();
                }
            }
            // The focus on another button changes nothing: Return is the queen.
            const auto alle = w->findChildren<QPushButton*>();
            // The guard keeps a box with too few buttons from being read out of range; the list of
            // names below then reports what was missing.
            if (alle.size() > 2) {
                alle[2]->setFocus();
            }
            QTest::keyClick(Fokus(w), f.Taste);
        });
        EXPECT_EQ(Form->Dialoge().Umwandlung(), f.Figur);
        EXPECT_EQ(titel, "Kladdenblatt");
        EXPECT_EQ(knoepfe, (QStringList{"&Dame", "&Turm", "&Läufer", "&Springer"}));
    }
}
