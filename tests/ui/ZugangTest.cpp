// What a screen reader hears and reads, and every key in both windows: the
// announcements of the game's changes, the roles and names, the keys of the
// list window, and the keys the manual page and the help name.
#include "TestDialoge.h"

#include "Ansage.h"
#include "Partieverlauf.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QToolTip>

namespace {

// What the object with focus now describes, the cursor's cell where it
// shows: a change of it is what a screen reader speaks.
QString Gesagt() {
    // Qt returns null here when no widget has focus; the empty string then makes a comparison fail
    // with a readable message instead of a crash.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
    if (a == nullptr) {
        return {};
    }
    // The innermost focused element is read, so the same helper serves a cell of the board and a
    // plain button.
    if (QAccessibleInterface* zelle = a->focusChild()) {
        a = zelle;
    }
    return a->text(QAccessible::Description);
}

class Zugang : public FensterTest {
protected:
    // The base set-up has to run first because Form is used right after it.
    // QApplication::focusWidget() is null while no window of the application is active, and the
    // key helpers depend on it. A fatal failure here keeps googletest from running the test body.
    void SetUp() override {
        FensterTest::SetUp();
        Form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    }
    void Taste(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        // Focus is looked up anew for every key, since the key before may have moved it or opened
        // another window. The active window is the fallback, because QTest needs a widget to send
        // to.
        QWidget* f = QApplication::focusWidget();
        QTest::keyClick(f != nullptr ? f : QApplication::activeWindow(), k, m);
    }
    // Types a move as a user would: "Sf4" becomes the keys S, f and 4, followed by Return. The
    // characters all go to the widget that had focus at the start, while Return goes to whatever
    // has it afterwards.
    void Tippe(const char* Text) {
        QWidget* f = QApplication::focusWidget();
        QTest::keyClicks(f != nullptr ? f : QApplication::activeWindow(), QString::fromUtf8(Text));
        Taste(Qt::Key_Return);
    }
    // Opens the list window and gives it the keyboard.
    TPartieverlauf* Liste() {
        // Ctrl+L is a toggle: AHiddenListWindowNeverTakesTheFocus hides the window with a second
        // press. Call this only while the list is closed, and expect null if no window came up.
        Taste(Qt::Key_L, Qt::ControlModifier);
        TPartieverlauf* l = Form->Partieverlauf;
        if (l != nullptr) {
            l->activateWindow();
            // EXPECT rather than ASSERT, since a fatal googletest assertion can only stand in a
            // function that returns void.
            EXPECT_TRUE(QTest::qWaitForWindowActive(l));
        }
        return l;
    }
};

TEST_F(Zugang, EveryChangeIsAnnouncedOnWhatHasFocusTheCursorsCellFirst) {
    // Offscreen there is no bridge to AT-SPI that could say it listens.
    Form->Ansage->Zuhoerer = [] { return true; };
    Taste(Qt::Key_N, Qt::ControlModifier);
    Taste(Qt::Key_Down); // the board's cursor
    ASSERT_TRUE(Form->BrettDrawGrid->Cursor());
    // Taken with the cursor already showing, so that the comparison sees only what the refused
    // move changes.
    const QImage bild = Bild();
    // After a new game the white knights on b1 and g1 reach only a3, c3, f3 and h3, so no knight
    // can go to f4 and the move is refused.
    Tippe("Sf4");
    EXPECT_EQ(Bild(), bild) << "a refused move leaves the picture";
    EXPECT_TRUE(Gesagt().startsWith(QStringLiteral("ungültig: Sf4: "))) << Gesagt().toStdString();
    EXPECT_TRUE(QToolTip::isVisible()) << "the reason shows without a mouse";
    EXPECT_EQ(QToolTip::text(), Form->ZugLabel->toolTip());

    const std::pair<const char*, const char*> zuege[] = {
        {"e4", "Weiß: Bauer e4"}, {"e5", "Schwarz: Bauer e5"}, {"Sf3", "Weiß: Springer f3"}};
    for (const auto& [zug, gesagt] : zuege) {
        Tippe(zug);
        EXPECT_EQ(Gesagt().toStdString(), gesagt);
    }
    // The tooltip may vanish a little after the key, so this polls for at most 50 times 20 ms, one
    // second, and stops as soon as it is gone.
    for (int i = 0; i < 50 && QToolTip::isVisible(); ++i) {
        QTest::qWait(20);
    }
    EXPECT_FALSE(QToolTip::isVisible()) << "gone with the next key";
    Taste(Qt::Key_Backspace);
    EXPECT_EQ(Gesagt().toStdString(), "Zurückgenommen: Weiß Springer f3");
    QAccessibleInterface* brett = QAccessible::queryAccessibleInterface(Form->BrettDrawGrid);
    EXPECT_EQ(brett->focusChild()->role(), QAccessible::Cell);
    // With Sf3 taken back from e4 e5 Sf3, White is to play move 2 again and Black's e5 is the last
    // move. The taking back is announced on the cell only.
    EXPECT_EQ(brett->text(QAccessible::Description).toStdString(),
              "Weiß am Zug, Zug 2. Letzter Zug: Schwarz e5")
        << "the board itself keeps the state of the game";

    // On a button the button says it, and gets its own description back once left.
    Taste(Qt::Key_Tab);
    // The draw must be announced on this button, so a changed tab order has to stop the test here.
    ASSERT_EQ(QApplication::focusWidget(), Form->LadenSpeedButton);
    Taste(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(Gesagt().toStdString(), "Remis vereinbart");
    Taste(Qt::Key_Tab);
    EXPECT_EQ(Form->LadenSpeedButton->accessibleDescription(), QString());
}

TEST_F(Zugang, NothingIsSaidOrWorkedOutWithoutAListener) {
    // The precondition of the whole test: left as it is, Zuhoerer reports that nobody listens.
    ASSERT_FALSE(Form->Ansage->Zuhoerer());
    Form->NeustartSpeedButton->click();
    Form->BrettDrawGrid->setFocus(Qt::TabFocusReason);
    Spiele("e2e4");
    EXPECT_EQ(Form->LadenSpeedButton->accessibleDescription(), QString());
    // The cell carries no announcement, yet the board's description below is still up to date: it
    // does not depend on a listener.
    EXPECT_EQ(Form->BrettDrawGrid->AnsageAuf(Form->BrettDrawGrid->CursorZelle()), QString());
    EXPECT_EQ(Form->BrettDrawGrid->Beschreibung().toStdString(),
              "Schwarz am Zug, Zug 1. Letzter Zug: Weiß e4");
}

TEST_F(Zugang, TheBoardDescribesTheGameAsOneText) {
    QAccessibleInterface* brett = QAccessible::queryAccessibleInterface(Form->BrettDrawGrid);
    EXPECT_EQ(brett->text(QAccessible::Description).toStdString(),
              "Kein Spiel; ein Spiel starten oder laden");
    Form->NeustartSpeedButton->click();
    // The queen on f7 has no protection, as no bishop stands on c4, so the king on e8 can take it.
    // This is check and not mate, and the game stays open on move 3.
    Spiele("e2e4 e7e5 d1h5 b8c6 h5f7");
    EXPECT_EQ(brett->text(QAccessible::Description).toStdString(),
              "Schwarz am Zug, Zug 3, im Schach. Letzter Zug: Weiß Dxf7+");
    EXPECT_TRUE(brett->state().focusable);
}

TEST_F(Zugang, WindowsAreNamedFramesWithAToolBarAndNoLabelWithoutAName) {
    EXPECT_EQ(QApplication::focusWidget(), Form->LadenSpeedButton)
        << "focus in the window at start";
    QAccessibleInterface* fenster = QAccessible::queryAccessibleInterface(Form.get());
    EXPECT_EQ(fenster->role(), QAccessible::Window);
    EXPECT_EQ(fenster->text(QAccessible::Name), QStringLiteral("Kladdenblattprogramm"));
    QAccessibleInterface* leiste = QAccessible::queryAccessibleInterface(Form->Panel1);
    EXPECT_EQ(leiste->role(), QAccessible::ToolBar);
    EXPECT_EQ(leiste->text(QAccessible::Name), QStringLiteral("Werkzeugleiste"));

    TPartieverlauf* liste = Liste();
    ASSERT_NE(liste, nullptr);
    QAccessibleInterface* verlauf = QAccessible::queryAccessibleInterface(liste);
    EXPECT_EQ(verlauf->role(), QAccessible::Window);
    EXPECT_EQ(verlauf->text(QAccessible::Name), QStringLiteral("Partieverlauf"));
    QAccessibleInterface* tabelle = QAccessible::queryAccessibleInterface(liste->Tabelle);
    EXPECT_EQ(tabelle->text(QAccessible::Name), QStringLiteral("Züge"));
    ASSERT_NE(tabelle->tableInterface(), nullptr);
    EXPECT_EQ(tabelle->tableInterface()->columnDescription(0), QStringLiteral("Weiß"));
    EXPECT_EQ(tabelle->tableInterface()->columnDescription(1), QStringLiteral("Schwarz"));

    for (QWidget* w : {static_cast<QWidget*>(Form.get()), static_cast<QWidget*>(liste)}) {
        for (QLabel* l : w->findChildren<QLabel*>()) {
            // Trimmed first, so a name made only of spaces counts as missing.
            EXPECT_FALSE(QAccessible::queryAccessibleInterface(l)
                             ->text(QAccessible::Name)
                             .trimmed()
                             .isEmpty())
                << "label at " << l->x() << "," << l->y() << " of "
                << w->windowTitle().toStdString();
        }
    }
}

// Every command's key, pressed in the list window, does what it does in the
// main window; Qt calls none of them ambiguous.
struct TListenTaste {
    // Becomes part of the test's name, so it must be unique among the rows and consist of letters
    // and digits.
    const char* Name;
    QKeyCombination Taste;
    const char* Getippt; // typed before the key, or nothing
};

class ListenTasten : public Zugang, public testing::WithParamInterface<TListenTaste> {};

// Qt takes a plain function pointer as message handler, so the lambda below cannot capture
// anything and collects its messages here.
std::vector<std::string> Warnungen;

TEST_P(ListenTasten, DoWhatTheyDoInTheMainWindow) {
    const TListenTaste& t = GetParam();
    Warnungen.clear();
    const QtMessageHandler alt =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
            Warnungen.push_back(m.toStdString());
        });
    // Both runs start from the same position: e4 played, e5 taken back. Ctrl+Z thus has e4 to undo
    // and Ctrl+Y has e5 to restore. The result combines the dialogs called, the game's state and
    // the text still typed, so two runs can be compared by value.
    const auto lauf = [&](QWidget* Ziel) {
        Form->NeustartSpeedButton->click();
        Spiele("e2e4 e7e5");
        Form->ZugZuruecknehmen(); // something to bring back
        // Forgets calls made during the preparation, so that only those caused by the key count.
        Dialoge->Aufrufe.clear();
        Ziel->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(Ziel));
        if (t.Getippt != nullptr) {
            QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(t.Getippt));
        }
        QTest::keyClick(QApplication::focusWidget(), t.Taste.key(), t.Taste.keyboardModifiers());
        return std::tuple(Arten(), ZustandOhneKennung(Form->Sitzung),
                          Form->Eingetippt().toStdString());
    };
    const auto imHauptfenster = lauf(Form.get());
    ASSERT_NE(Liste(), nullptr);
    const auto imVerlauf = lauf(Form->Partieverlauf);
    qInstallMessageHandler(alt);

    EXPECT_TRUE(imVerlauf == imHauptfenster);
    // Rebuilds the position from before the key. Without this check a key ignored in both windows
    // would pass the comparison above. One difference is enough: a dialog called, a changed game
    // or changed typing.
    Form->NeustartSpeedButton->click();
    Spiele("e2e4 e7e5");
    Form->ZugZuruecknehmen();
    EXPECT_TRUE(std::get<0>(imVerlauf) != std::vector<std::string>{} ||
                std::get<1>(imVerlauf) != ZustandOhneKennung(Form->Sitzung) ||
                std::get<2>(imVerlauf) != (t.Getippt != nullptr ? t.Getippt : ""))
        << "the key did nothing";
    // Qt logs an ambiguous shortcut when two enabled actions claim the same key, and then triggers
    // neither in the normal way. The list holds the messages of both runs.
    for (const auto& w : Warnungen) {
        EXPECT_EQ(w.find("Ambiguous"), std::string::npos) << w;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Befehle, ListenTasten,
    testing::Values(
        TListenTaste{"TakeBack", Qt::CTRL | Qt::Key_Z, nullptr},
        TListenTaste{"TakeBackByBackspace", QKeyCombination(Qt::Key_Backspace), nullptr},
        TListenTaste{"BackspaceDeletesTyping", QKeyCombination(Qt::Key_Backspace), "Sf"},
        TListenTaste{"BringBack", Qt::CTRL | Qt::Key_Y, nullptr},
        TListenTaste{"BringBackShiftZ", Qt::CTRL | Qt::SHIFT | Qt::Key_Z, nullptr},
        TListenTaste{"New", Qt::CTRL | Qt::Key_N, nullptr},
        TListenTaste{"Open", Qt::CTRL | Qt::Key_O, nullptr},
        TListenTaste{"Save", Qt::CTRL | Qt::Key_S, nullptr},
        TListenTaste{"Print", Qt::CTRL | Qt::Key_P, nullptr},
        TListenTaste{"Quit", Qt::CTRL | Qt::Key_Q, nullptr},
        TListenTaste{"GameData", Qt::CTRL | Qt::Key_I, nullptr},
        TListenTaste{"Draw", Qt::CTRL | Qt::Key_D, nullptr},
        TListenTaste{"Help", QKeyCombination(Qt::Key_F1), nullptr},
        TListenTaste{"TypedMove", QKeyCombination(Qt::Key_Return), "Sf6"},
        TListenTaste{"EscapeDropsTyping", QKeyCombination(Qt::Key_Escape), "Sf"}),
    [](const auto& p) { return std::string(p.param.Name); });
// clang-format on

TEST_F(Zugang, AHiddenListWindowNeverTakesTheFocus) {
    ASSERT_NE(Liste(), nullptr);
    // The second press hides the window but keeps the object, which could still draw focus when
    // moves are added.
    Taste(Qt::Key_L, Qt::ControlModifier);
    ASSERT_FALSE(Form->Partieverlauf->isVisible());
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    Taste(Qt::Key_N, Qt::ControlModifier);
    Taste(Qt::Key_Down);
    // Scholar's mate, so the focus is checked after ordinary moves and also after the one that
    // closes the board.
    for (const char* zug : {"e4", "e5", "Lc4", "Sc6", "Dh5", "Sf6", "Dxf7"}) {
        Tippe(zug);
        ASSERT_NE(QApplication::focusWidget(), nullptr) << zug;
        EXPECT_EQ(QApplication::focusWidget()->window(), Form.get()) << zug;
    }
    EXPECT_FALSE(Form->Sitzung.Offen()) << "mate closed the board";
}

// The keys of every command, as the context menu shows them.
std::vector<QString> AktionsTasten(const QWidget& Fenster) {
    std::vector<QString> tasten;
    for (const QAction* a : Fenster.actions()) {
        // A command may have several keys, as taking back has Ctrl+Z and Backspace, and each gets
        // its own entry.
        for (const QKeySequence& k : a->shortcuts()) {
            tasten.push_back(k.toString(QKeySequence::NativeText));
        }
    }
    return tasten;
}

// Whether `Text` names the key, not merely a longer one ("F1" in "F10").
bool Nennt(const QString& Text, const QString& Taste) {
    // The plus sign counts as part of a key: "Z" is not found in "Strg+Z". Escaping is needed
    // because a bare plus would be a quantifier in the pattern.
    const QRegularExpression r(QStringLiteral("(^|[^+\\w])") + QRegularExpression::escape(Taste) +
                               QStringLiteral("($|[^+\\w])"));
    return r.match(Text).hasMatch();
}

TEST_F(Zugang, TheManualAndTheHelpNameEveryCommandsKey) {
    QFile datei(QStringLiteral(KLADDE_HANDBUCH));
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    QString handbuch = QString::fromUtf8(datei.readAll());
    const qsizetype anfang = handbuch.indexOf(QStringLiteral(".SH TASTEN"));
    ASSERT_GE(anfang, 0);
    // Cuts out the section on keys alone. The search for the next heading starts 4 characters on,
    // past this section's own ".SH ".
    handbuch = handbuch.mid(anfang, handbuch.indexOf(QStringLiteral(".SH "), anfang + 4) - anfang);
    // Manual page source writes a hyphen as a backslash and a minus, which would not match the
    // plain text of a key.
    handbuch.replace(QStringLiteral("\\-"), QStringLiteral("-"));
    Taste(Qt::Key_F1);
    ASSERT_EQ(Arten(), std::vector<std::string>{"Hilfe"});
    const QString hilfe = Dialoge->Aufrufe[0].Text;

    const std::vector<QString> tasten = AktionsTasten(*Form);
    // Guards the loop below, which would pass without checking anything if the window had no
    // actions.
    ASSERT_GE(tasten.size(), 15u);
    for (const QString& t : tasten) {
        EXPECT_TRUE(Nennt(handbuch, t)) << "kladdenblatt(6) lacks " << t.toStdString();
        EXPECT_TRUE(Nennt(hilfe, t)) << "F1 lacks " << t.toStdString();
    }
    // And the other way round: no key in the manual that no command has.
    const QRegularExpression strg(QStringLiteral("Strg\\+[\\w+]+"));
    // The pattern takes further plus signs along, so a key such as "Strg+Umschalt+Z" is compared
    // whole. Keys without "Strg", such as F1, are checked only in the loop above.
    for (auto it = strg.globalMatch(handbuch); it.hasNext();) {
        const QString genannt = it.next().captured();
        EXPECT_NE(std::find(tasten.begin(), tasten.end(), genannt), tasten.end())
            << "the manual names " << genannt.toStdString();
    }
    // The help flows: a line break ends a paragraph, never a sentence half-way.
    for (const QString& zeile : hilfe.split(u'\n')) {
        EXPECT_TRUE(zeile.isEmpty() || zeile.endsWith(u'.') || zeile.endsWith(u':') ||
                    zeile.endsWith(u')'))
            << zeile.toStdString();
    }
}

} // namespace
