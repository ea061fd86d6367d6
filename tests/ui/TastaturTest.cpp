// The window without a mouse: Tab and Space on the buttons, the board's
// cursor, typed moves, and what assistive technology reads.
#include "TestDialoge.h"

#include "BrettText.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>

namespace {

class Tastatur : public FensterTest {
protected:
    void SetUp() override {
        FensterTest::SetUp();
        Aktivieren();
    }
    // A fresh window, as after a new start of the program.
    void NeuesFenster() {
        TearDown();
        SetUp();
    }
    void Aktivieren() {
        Form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    }
    // Keys go where the keyboard's focus is, as a user's would.
    [[nodiscard]] QWidget* Ziel() const {
        QWidget* f = QApplication::focusWidget();
        return f != nullptr ? f : Form.get();
    }
    void Taste(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(Ziel(), k, m);
    }
    void Tippe(const char* Text, bool Eingeben = true) {
        QTest::keyClicks(Ziel(), QString::fromUtf8(Text));
        if (Eingeben) {
            Taste(Qt::Key_Return);
        }
    }
    // Walks the cursor to a square ("e4") with the arrow keys.
    void CursorAuf(const char* Feld) {
        auto* grid = Form->BrettDrawGrid;
        if (!grid->Cursor()) {
            Taste(Qt::Key_Down); // the first arrow only brings the cursor
        }
        ASSERT_TRUE(grid->Cursor());
        const TZelle ziel{Feld[0] - 'a', 8 - (Feld[1] - '0')};
        while (grid->CursorZelle().Spalte != ziel.Spalte) {
            Taste(grid->CursorZelle().Spalte < ziel.Spalte ? Qt::Key_Right : Qt::Key_Left);
        }
        while (grid->CursorZelle().Zeile != ziel.Zeile) {
            Taste(grid->CursorZelle().Zeile < ziel.Zeile ? Qt::Key_Down : Qt::Key_Up);
        }
    }
    // Plays "e2e4 e7e5 …" by arrow keys and Space.
    void SpieleMitTasten(const std::string& Zuege) {
        for (std::size_t i = 0; i + 4 <= Zuege.size(); i += 5) {
            CursorAuf(Zuege.substr(i, 2).c_str());
            Taste(Qt::Key_Space);
            CursorAuf(Zuege.substr(i + 2, 2).c_str());
            Taste(Qt::Key_Space);
        }
    }
    // What the screen shows of the board, frame and cursor included.
    [[nodiscard]] QImage Schirm() const {
        return Form->BrettDrawGrid->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

// Everything a game leaves behind in the window, to compare two ways of playing it.
struct TSpur {
    std::vector<std::uint8_t> Zustand;
    QImage Bild;
    std::string ZugLabel;
    std::vector<std::string> Meldungen;
    bool operator==(const TSpur&) const = default;
};

// Castling on both wings, captures, a queen's check and the box it brings.
const char* const Partie = "e2e4 d7d5 e4d5 d8d5 b1c3 d5a5 g1f3 c8g4 f1e2 b8c6 e1g1 e8c8 "
                           "d2d4 a5a2 a1a2 g4f3 e2f3 c6d4 f3b7";
const char* const ParteiGetippt[] = {"e4",   "d5",   "exd5", "Dxd5", "Sc3",   "Da5",   "Nf3",
                                     "Lg4",  "Be2",  "Sc6",  "0-0",  "O-O-O", "d2-d4", "Dxa2",
                                     "Txa2", "Lxf3", "Lxf3", "Sxd4", "Lxb7+"};

TEST_F(Tastatur, AGameByArrowKeysOrTypedEqualsTheGameByMouse) {
    const auto spur = [this] {
        return TSpur{ZustandOhneKennung(Form->Sitzung), Bild(), Text(Form->ZugLabel), Meldungen()};
    };
    Form->NeustartSpeedButton->click();
    Spiele(Partie);
    const TSpur maus = spur();
    ASSERT_EQ(maus.Meldungen, std::vector<std::string>{"Schach!"});
    ASSERT_EQ(Spiel.Zugnummer, 10);

    NeuesFenster();
    Taste(Qt::Key_N, Qt::ControlModifier);
    SpieleMitTasten(Partie);
    EXPECT_TRUE(spur() == maus) << BrettText(Spiel.Brett);

    NeuesFenster();
    Taste(Qt::Key_N, Qt::ControlModifier);
    for (const char* zug : ParteiGetippt) {
        Tippe(zug);
    }
    EXPECT_TRUE(spur() == maus) << BrettText(Spiel.Brett);
    EXPECT_EQ(Form->Eingetippt(), QString());
}

struct TGetippt {
    const char* Name;
    const char* Stellung;
    std::uint8_t Farbe;
    const char* Eingabe;
    // expected: the board afterwards (nullptr: unchanged), ZugLabel, the reason
    // in its tooltip (nullptr: none; "" any), the boxes
    const char* Brett;
    const char* ZugLabel;
    const char* Grund;
    std::vector<std::string> Meldungen;

    friend void PrintTo(const TGetippt& t, std::ostream* os) { *os << t.Name; }
};

class Getippt : public Tastatur, public ::testing::WithParamInterface<TGetippt> {};

TEST_P(Getippt, PlaysOrSaysWhy) {
    const TGetippt& t = GetParam();
    Stelle(t.Stellung, t.Farbe);
    const TBrett vorher = Spiel.Brett;
    Tippe(t.Eingabe);

    EXPECT_EQ(BrettText(Spiel.Brett), BrettText(t.Brett ? *BrettAus(t.Brett) : vorher));
    EXPECT_EQ(Text(Form->ZugLabel), t.ZugLabel);
    EXPECT_EQ(Meldungen(), t.Meldungen);
    EXPECT_EQ(Spiel.Ausgewaehlt, 0);
    const QString grund = Form->ZugLabel->toolTip();
    if (t.Grund == nullptr) {
        EXPECT_TRUE(grund.isEmpty()) << grund.toStdString();
    } else {
        EXPECT_TRUE(grund.startsWith(QString::fromUtf8(t.Eingabe))) << grund.toStdString();
        if (*t.Grund != '\0') {
            EXPECT_EQ(grund.toStdString(), t.Grund);
        }
        EXPECT_EQ(Form->ZugLabel->accessibleDescription(), grund);
    }
    if (t.Brett == nullptr) {
        // The word stays until the next key, then the label is as before.
        Taste(Qt::Key_Shift);
        EXPECT_EQ(Text(Form->ZugLabel), "??-??");
        EXPECT_TRUE(Form->ZugLabel->toolTip().isEmpty());
    }
}

const char* const Start = "Ra1 Nb1 Bc1 Qd1 Ke1 Bf1 Ng1 Rh1 Pa2 Pb2 Pc2 Pd2 Pe2 Pf2 Pg2 Ph2 "
                          "ra8 nb8 bc8 qd8 ke8 bf8 ng8 rh8 pa7 pb7 pc7 pd7 pe7 pf7 pg7 ph7";

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Eingaben, Getippt,
    ::testing::Values(
        // Each notation plays the same knight's move.
        TGetippt{"GermanSan", Start, Weiss, "Sf3", "Ra1 Nb1 Bc1 Qd1 Ke1 Bf1 Nf3 Rh1 Pa2 Pb2 Pc2 Pd2 Pe2 Pf2 Pg2 Ph2 "
                 "ra8 nb8 bc8 qd8 ke8 bf8 ng8 rh8 pa7 pb7 pc7 pd7 pe7 pf7 pg7 ph7", "G1-F3", nullptr, {}},
        TGetippt{"EnglishSan", Start, Weiss, "Nf3!", "Ra1 Nb1 Bc1 Qd1 Ke1 Bf1 Nf3 Rh1 Pa2 Pb2 Pc2 Pd2 Pe2 Pf2 Pg2 Ph2 "
                 "ra8 nb8 bc8 qd8 ke8 bf8 ng8 rh8 pa7 pb7 pc7 pd7 pe7 pf7 pg7 ph7", "G1-F3", nullptr, {}},
        TGetippt{"Coordinates", Start, Weiss, "G1-F3", "Ra1 Nb1 Bc1 Qd1 Ke1 Bf1 Nf3 Rh1 Pa2 Pb2 Pc2 Pd2 Pe2 Pf2 Pg2 Ph2 "
                 "ra8 nb8 bc8 qd8 ke8 bf8 ng8 rh8 pa7 pb7 pc7 pd7 pe7 pf7 pg7 ph7", "G1-F3", nullptr, {}},
        // A capital B is a bishop, a small one a pawn.
        TGetippt{"BishopTakes", "Ke1 Bd2 Pb2 nc3 ke8", Weiss, "Bxc3", "Ke1 Bc3 Pb2 ke8", "D2-C3", nullptr, {}},
        TGetippt{"PawnTakes", "Ke1 Bd2 Pb2 nc3 ke8", Weiss, "bxc3", "Ke1 Bd2 Pc3 ke8", "B2-C3", nullptr, {}},
        // Promotion, castling, check and the own king: the same boxes as by mouse.
        TGetippt{"Promotion", "Ka1 Pe7 kh7", Weiss, "e8=Q", "Ka1 Qe8 kh7", "E7-E8", nullptr, {}},
        TGetippt{"BlackCastlesLong", "ke8 ra8 Ke1", Schwarz, "0-0-0", "kc8 rd8 Ke1", "E8-C8", nullptr, {}},
        TGetippt{"Check", "Ke1 Ra1 ke8", Weiss, "Ta8+", "Ke1 Ra8 ke8", "A1-A8", nullptr, {"Schach!"}},
        TGetippt{"PinnedBishopGetsTheBox", "Ke1 Be2 re8 ka8", Weiss, "Ld3", nullptr, "??-??", nullptr,
                 {"Nicht selber ins Schach setzen!"}},
        // A pinned knight does not make the other one ambiguous.
        TGetippt{"PinnedKnightDoesNotCount", "Ke3 Nb1 Nf3 rh3 ke8", Weiss, "Sd2", "Ke3 Nd2 Nf3 rh3 ke8",
                 "B1-D2", nullptr, {}},
        // Refused without a box.
        TGetippt{"Ambiguous", "Ke1 Nb1 Nf3 ke8", Weiss, "Sd2", nullptr, "unklar", "Sd2: Sb1 oder Sf3?", {}},
        TGetippt{"Illegal", Start, Weiss, "Sf4", nullptr, "ungültig", "", {}},
        TGetippt{"Garbage", Start, Weiss, "xyz", nullptr, "ungültig", "", {}},
        TGetippt{"OtherSidesPiece", Start, Weiss, "e7e5", nullptr, "ungültig", "", {}}),
    [](const auto& p) { return std::string(p.param.Name); });
// clang-format on

TEST_F(Tastatur, TypingIsEditedAndBackspaceAfterTypingTakesNothingBack) {
    Form->NeustartSpeedButton->click();
    Tippe("e4");
    Tippe("Sf", false);
    EXPECT_EQ(Text(Form->ZugLabel), "Sf");
    Taste(Qt::Key_Backspace);
    EXPECT_EQ(Text(Form->ZugLabel), "S");
    EXPECT_EQ(Spiel.Zugfarbe, Schwarz) << "Backspace on typing takes back no move";

    // The tick after the last move moves it on, the typing stays.
    Form->VoidTimerTimer();
    EXPECT_EQ(Text(Form->LetzterZugLabel), "E2-E4");
    EXPECT_EQ(Text(Form->ZugLabel), "S");

    Taste(Qt::Key_Escape);
    EXPECT_EQ(Form->Eingetippt(), QString());
    EXPECT_EQ(Text(Form->ZugLabel), "??-??");
    Tippe("x", false);
    Taste(Qt::Key_Backspace);
    EXPECT_EQ(Text(Form->ZugLabel), "??-??");

    Taste(Qt::Key_Backspace);
    EXPECT_EQ(Spiel.Zugfarbe, Schwarz) << "after typing, Backspace takes back nothing";
    Taste(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Spiel.Zugfarbe, Weiss) << "Ctrl+Z still does";
    EXPECT_EQ(BrettText(Spiel.Brett), BrettText(GrundstellungsBrett()));

    // Typing goes on with the board focused, and an arrow key there is a
    // next key too: the word goes.
    Taste(Qt::Key_Up);
    ASSERT_TRUE(Form->BrettDrawGrid->Cursor());
    Tippe("Sf4");
    EXPECT_EQ(Text(Form->ZugLabel), "ungültig");
    Taste(Qt::Key_Up);
    EXPECT_EQ(Text(Form->ZugLabel), "??-??");
    EXPECT_TRUE(Form->ZugLabel->toolTip().isEmpty());

    // On a closed board nothing is played, and the label says why.
    Form->AufgabeSpeedButton->click();
    Tippe("e4");
    EXPECT_EQ(Text(Form->ZugLabel), "ungültig");
    EXPECT_EQ(BrettText(Spiel.Brett), BrettText(GrundstellungsBrett()));
}

TEST_F(Tastatur, TheCursorIsAFrameOverThePictureAndTheMouseHidesIt) {
    Form->NeustartSpeedButton->click();
    const QImage bild = Bild();
    const QImage ohne = Schirm();
    ASSERT_FALSE(Form->BrettDrawGrid->Cursor());

    Taste(Qt::Key_Up); // brings the cursor, on e2
    ASSERT_EQ(Form->BrettDrawGrid->Cursor(), (TZelle{4, 6}));
    const QImage mit = Schirm();
    EXPECT_EQ(Bild(), bild) << "the retained picture knows no cursor";
    // Only the cell of e2 differs, and only in a frame round its edge.
    const QRect e2 = Form->BrettDrawGrid->CellRect(4, 6).translated(
        Form->BrettDrawGrid->contentsRect().topLeft());
    int anders = 0;
    for (int y = 0; y < mit.height(); ++y) {
        for (int x = 0; x < mit.width(); ++x) {
            if (mit.pixel(x, y) != ohne.pixel(x, y)) {
                ++anders;
                EXPECT_TRUE(e2.contains(x, y) && !e2.adjusted(3, 3, -3, -3).contains(x, y))
                    << x << "," << y;
            }
        }
    }
    EXPECT_GT(anders, 0);

    // Arrows move it and stop at the edge; Tab away hides it, back it is where it was.
    Taste(Qt::Key_Up);
    Taste(Qt::Key_Right);
    Taste(Qt::Key_Right);
    Taste(Qt::Key_Right);
    Taste(Qt::Key_Right);
    EXPECT_EQ(Form->BrettDrawGrid->Cursor(), (TZelle{7, 5}));
    Taste(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Form->LadenSpeedButton);
    EXPECT_FALSE(Form->BrettDrawGrid->Cursor());
    Taste(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Form->BrettDrawGrid->Cursor(), (TZelle{7, 5}));

    // Space picks, Escape drops the pick and shows the cell as before.
    Taste(Qt::Key_Left);
    Taste(Qt::Key_Left);
    Taste(Qt::Key_Left);
    Taste(Qt::Key_Down);
    Taste(Qt::Key_Space);
    EXPECT_EQ(Text(Form->ZugLabel), "E2-??");
    EXPECT_TRUE(ZelleZeigt("e2", 5, true));
    Taste(Qt::Key_Escape);
    EXPECT_EQ(Spiel.Ausgewaehlt, 0);
    EXPECT_EQ(Text(Form->ZugLabel), "??-??");
    EXPECT_EQ(Bild(), bild);

    // A mouse click hides it, and what shows is the board as the mouse's user knows it.
    Klick("d4");
    EXPECT_FALSE(Form->BrettDrawGrid->Cursor());
    EXPECT_EQ(Schirm(), ohne);
    Taste(Qt::Key_Space); // the first key after the mouse only shows where it is
    EXPECT_EQ(Form->BrettDrawGrid->Cursor(), (TZelle{4, 6}));
    EXPECT_EQ(Spiel.Ausgewaehlt, 0);
}

TEST_F(Tastatur, TabWalksTheButtonsAndTheOpenBoardSpacePressesClickTakesNoFocus) {
    QToolButton* const knoepfe[] = {Form->LadenSpeedButton,    Form->SpeichernSpeedButton,
                                    Form->NeustartSpeedButton, Form->AusgabeSpeedButton,
                                    Form->DruckenSpeedButton,  Form->AufgabeSpeedButton,
                                    Form->EndeSpeedButton};
    const QImage ohneRahmen = Form->NeustartSpeedButton->grab().toImage();

    // Keys start on the first button, which shows no frame before a key moves the focus.
    EXPECT_EQ(QApplication::focusWidget(), Form->LadenSpeedButton);
    const QImage amStart = Form->LadenSpeedButton->grab().toImage();
    Form->LadenSpeedButton->clearFocus();
    EXPECT_EQ(Form->LadenSpeedButton->grab().toImage(), amStart) << "a focus frame at start";

    // A mouse click leaves the focus where it was: no frame on the button.
    QTest::mouseClick(Form->NeustartSpeedButton, Qt::LeftButton);
    EXPECT_NE(QApplication::focusWidget(), Form->NeustartSpeedButton);
    EXPECT_EQ(Form->NeustartSpeedButton->grab().toImage(), ohneRahmen);

    for (QToolButton* k : knoepfe) {
        Taste(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), k) << k->toolTip().toStdString();
    }
    Taste(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Form->BrettDrawGrid);
    EXPECT_TRUE(Form->BrettDrawGrid->Cursor());
    Taste(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Form->LadenSpeedButton);

    // Shift+Tab goes the other way round, past the board to "Ende" and on.
    for (const QWidget* soll :
         {static_cast<QWidget*>(Form->BrettDrawGrid), static_cast<QWidget*>(Form->EndeSpeedButton),
          static_cast<QWidget*>(Form->AufgabeSpeedButton)}) {
        Taste(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), soll);
    }
    // A focused button shows a focus frame, and Space presses it.
    for (int i = 0; i < 3; ++i) {
        Taste(Qt::Key_Backtab, Qt::ShiftModifier);
    }
    ASSERT_EQ(QApplication::focusWidget(), Form->NeustartSpeedButton);
    EXPECT_NE(Form->NeustartSpeedButton->grab().toImage(), ohneRahmen) << "no focus frame";
    for (int i = 0; i < 3; ++i) {
        Taste(Qt::Key_Tab);
    }
    ASSERT_EQ(QApplication::focusWidget(), Form->AufgabeSpeedButton);
    Taste(Qt::Key_Space);
    EXPECT_FALSE(Form->Sitzung.Offen());

    // A closed board is skipped.
    Taste(Qt::Key_Tab);
    Taste(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Form->LadenSpeedButton);
}

// Each key does what its button does, the quit question included.
TEST_F(Tastatur, EveryButtonsKeyDoesWhatTheButtonDoes) {
    const std::pair<QKeyCombination, QToolButton*> paare[] = {
        {Qt::CTRL | Qt::Key_N, Form->NeustartSpeedButton},
        {Qt::CTRL | Qt::Key_O, Form->LadenSpeedButton},
        {Qt::CTRL | Qt::Key_S, Form->SpeichernSpeedButton},
        {Qt::CTRL | Qt::Key_P, Form->DruckenSpeedButton},
        {QKeyCombination(Qt::Key_F5), Form->AusgabeSpeedButton},
        {Qt::CTRL | Qt::Key_Q, Form->EndeSpeedButton},
    };
    for (const auto& [taste, knopf] : paare) {
        // After a move and a pick, the quit question answered yes, the rest cancelled.
        const auto lauf = [&](const std::function<void()>& Tun) {
            Form->NeustartSpeedButton->click();
            Spiele("e2e4");
            Klick("e7");
            Dialoge->Aufrufe.clear();
            Dialoge->Antworten = {knopf == Form->EndeSpeedButton};
            Tun();
            return std::tuple(Arten(), BrettText(Spiel.Brett), Spiel.Zugnummer, Spiel.Ausgewaehlt,
                              Form->Sitzung.Offen(), Bild(), Text(Form->ZugLabel));
        };
        const auto mitKnopf = lauf([&] { knopf->click(); });
        const auto mitTaste = lauf([&] { Taste(taste.key(), taste.keyboardModifiers()); });
        EXPECT_TRUE(mitTaste == mitKnopf) << knopf->toolTip().toStdString();
    }
    EXPECT_EQ(Arten(), (std::vector<std::string>{"Bestaetigung", "Speichern", "Halt"}));
}

TEST_F(Tastatur, ScreenReadersReadTheButtonsAndTheBoardAsATable) {
    for (QToolButton* k : Form->Panel1->findChildren<QToolButton*>()) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(k);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), QAccessible::Button);
        EXPECT_EQ(a->text(QAccessible::Name), k->toolTip());
        EXPECT_TRUE(a->state().focusable);
    }
    EXPECT_EQ(
        QAccessible::queryAccessibleInterface(Form->LadenSpeedButton)->text(QAccessible::Name),
        QStringLiteral("Spiel laden"));

    Form->NeustartSpeedButton->click();
    QAccessibleInterface* brett = QAccessible::queryAccessibleInterface(Form->BrettDrawGrid);
    ASSERT_NE(brett, nullptr);
    EXPECT_EQ(brett->role(), QAccessible::Table);
    EXPECT_EQ(brett->text(QAccessible::Name), QStringLiteral("Schachbrett"));
    ASSERT_EQ(brett->childCount(), 64);
    QAccessibleTableInterface* tabelle = brett->tableInterface();
    ASSERT_NE(tabelle, nullptr);
    EXPECT_EQ(tabelle->rowCount(), 8);
    EXPECT_EQ(tabelle->columnCount(), 8);
    const auto name = [&](int Zeile, int Spalte) {
        return tabelle->cellAt(Zeile, Spalte)->text(QAccessible::Name).toStdString();
    };
    EXPECT_EQ(name(6, 4), "e2, weißer Bauer");
    EXPECT_EQ(name(4, 4), "e4, leer");
    EXPECT_EQ(name(0, 3), "d8, schwarze Dame");
    EXPECT_EQ(name(7, 6), "g1, weißer Springer");
    QAccessibleInterface* e2 = tabelle->cellAt(6, 4);
    EXPECT_EQ(e2->role(), QAccessible::Cell);
    EXPECT_EQ(brett->indexOfChild(e2), 6 * 8 + 4);
    EXPECT_EQ(e2->parent(), brett);
    EXPECT_EQ(brett->childAt(e2->rect().center().x(), e2->rect().center().y()), e2);

    // The cursor's cell has the focus, a picked cell is selected.
    Taste(Qt::Key_Up);
    EXPECT_EQ(brett->focusChild(), e2);
    EXPECT_TRUE(e2->state().focused);
    EXPECT_FALSE(e2->state().selected);
    Taste(Qt::Key_Space);
    EXPECT_TRUE(e2->state().selected);
    EXPECT_EQ(tabelle->selectedCells(), QList<QAccessibleInterface*>{e2});
    Taste(Qt::Key_Up);
    Taste(Qt::Key_Up);
    Taste(Qt::Key_Space);
    EXPECT_EQ(name(4, 4), "e4, weißer Bauer");
    EXPECT_EQ(tabelle->selectedCellCount(), 0);
    // The move reaches the reader as the label's name.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Form->ZugLabel)->text(QAccessible::Name),
              QStringLiteral("E2-E4"));
}

// Backspace with time stamps as X gives them: a held key repeats as a release
// and a press at the same time, flagged or not.
struct TRueck {
    const char* Name;
    const char* Getippt; // before the presses
    // Each press: its time, the time of the release before it (0: none),
    // and the system's repeat flag.
    std::vector<std::tuple<unsigned long, unsigned long, bool>> Druecke;
    int Zurueckgenommen; // half-moves taken back of 1.e4 e5 2.Sf3
    const char* Label;
};

TEST_F(Tastatur, BackspaceTakesBackOnlyUntypedAndNeverMoreThanOneWhenHeld) {
    const TRueck faelle[] = {
        {"NothingTyped", "", {{100, 0, false}}, 1, "??-??"},
        {"TwoSeparatePresses", "", {{100, 0, false}, {300, 150, false}}, 2, "??-??"},
        {"HeldAndFlagged", "", {{100, 0, false}, {600, 0, true}, {633, 0, true}}, 1, "??-??"},
        {"HeldUnflagged", "", {{100, 0, false}, {600, 600, false}, {633, 633, false}}, 1, "??-??"},
        {"TypedThenDeleted",
         "Lg4",
         {{100, 0, false}, {300, 200, false}, {500, 400, false}, {700, 600, false}},
         0,
         "??-??"},
        {"TypedThenHeld",
         "Lg4",
         {{100, 0, false},
          {600, 600, false},
          {633, 633, false},
          {666, 666, false},
          {699, 699, false}},
         0,
         "??-??"},
    };
    for (const TRueck& f : faelle) {
        SCOPED_TRACE(f.Name);
        NeuesFenster();
        Form->NeustartSpeedButton->click();
        Tippe("e4");
        Tippe("e5");
        Tippe("Sf3");
        Form->VoidTimerTimer();
        Tippe(f.Getippt, false);
        for (const auto& [zeit, los, wiederholt] : f.Druecke) {
            QWidget* ziel = Ziel();
            if (los != 0) {
                QKeyEvent loslassen(QEvent::KeyRelease, Qt::Key_Backspace, Qt::NoModifier,
                                    QStringLiteral("\b"), wiederholt);
                loslassen.setTimestamp(los);
                QApplication::sendEvent(ziel, &loslassen);
            }
            if (qt_sendShortcutOverrideEvent(ziel, zeit, Qt::Key_Backspace, Qt::NoModifier,
                                             QStringLiteral("\b"), wiederholt)) {
                continue; // the command took it
            }
            QKeyEvent druecken(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier,
                               QStringLiteral("\b"), wiederholt);
            druecken.setTimestamp(zeit);
            QApplication::sendEvent(ziel, &druecken);
        }
        EXPECT_EQ(static_cast<int>(Form->Sitzung.Stehende()), 3 - f.Zurueckgenommen);
        EXPECT_EQ(Form->Eingetippt(), QString());
        EXPECT_EQ(Text(Form->ZugLabel), f.Label);
    }
}

} // namespace
