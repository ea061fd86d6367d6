#include "TestDialoge.h"

#include <QFontMetrics>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

constexpr QRgb Schwarz_ = qRgb(0, 0, 0);
constexpr QRgb Weiss_ = qRgb(255, 255, 255);

TEST_F(FensterTest, WindowLayout) {
    EXPECT_EQ(Form->windowTitle(), "Kladdenblattprogramm");
    EXPECT_EQ(Form->size(), QSize(414, 450));
    EXPECT_EQ(Form->BrettDrawGrid->geometry(), QRect(8, 48, 395, 395));
    EXPECT_EQ(Form->BrettDrawGrid->contentsRect(), QRect(2, 2, 391, 391));
    EXPECT_EQ(Form->Panel1->geometry(), QRect(0, 0, 414, 38));

    const struct {
        QToolButton* Knopf;
        int Left;
        const char* Hint;
    } knoepfe[] = {
        {Form->LadenSpeedButton, 8, "Spiel laden"},
        {Form->SpeichernSpeedButton, 32, "Spielstand sichern"},
        {Form->NeustartSpeedButton, 56, "(neues) Spiel starten"},
        {Form->AusgabeSpeedButton, 80, "Brett darstellen"},
        {Form->DruckenSpeedButton, 104, "Zugprotokoll drucken"},
        {Form->AufgabeSpeedButton, 352, "Aufgeben"},
        {Form->EndeSpeedButton, 384, "Ende"},
    };
    for (const auto& k : knoepfe) {
        SCOPED_TRACE(k.Hint);
        EXPECT_EQ(k.Knopf->parentWidget(), Form->Panel1);
        EXPECT_EQ(k.Knopf->geometry(), QRect(k.Left, 8, 23, 22));
        EXPECT_EQ(k.Knopf->toolTip(), QString::fromUtf8(k.Hint));
        EXPECT_FALSE(k.Knopf->icon().isNull());
        EXPECT_TRUE(k.Knopf->isEnabled());
    }

    const struct {
        QLabel* Label;
        QPoint Pos;
        const char* Caption;
    } labels[] = {
        {Form->Label2, {136, 19}, "Farbe:"},      {Form->ZugfarbeLabel, {180, 19}, " "},
        {Form->Label1, {224, 2}, "letzter Zug:"}, {Form->ZugnummerLabel, {248, 19}, "Zug:"},
        {Form->LetzterZugLabel, {304, 2}, ""},    {Form->ZugLabel, {304, 19}, "??-??"},
    };
    for (const auto& l : labels) {
        SCOPED_TRACE(l.Caption);
        EXPECT_EQ(l.Label->pos(), l.Pos);
        EXPECT_EQ(Text(l.Label), l.Caption);
    }

    // Only the tool bar follows the window's width.
    Form->resize(600, 500);
    EXPECT_EQ(Form->Panel1->width(), 600);
    EXPECT_EQ(Form->BrettDrawGrid->geometry(), QRect(8, 48, 395, 395));
    EXPECT_EQ(Form->EndeSpeedButton->geometry(), QRect(384, 8, 23, 22));
}

// The labels' sizes were made for a font that is rarely there; with the one
// found instead, no label may cut off its text in any state.
TEST_F(FensterTest, LabelsShowTheirWholeText) {
    const auto zeigenAlles = [this](const char* Wann) {
        for (const QLabel* l : {Form->Label2, Form->ZugfarbeLabel, Form->Label1,
                                Form->ZugnummerLabel, Form->LetzterZugLabel, Form->ZugLabel}) {
            const QFontMetrics masse = l->fontMetrics();
            EXPECT_GE(l->contentsRect().width(), masse.horizontalAdvance(l->text()))
                << Wann << ": \"" << l->text().toStdString() << "\"";
            EXPECT_GE(l->contentsRect().height(), masse.height()) << Wann;
        }
    };
    zeigenAlles("at start");

    Form->NeustartSpeedButton->click();
    Klick("e2");
    zeigenAlles("while a move is entered");
    Klick("e4");
    zeigenAlles("after a move");
    Form->VoidTimerTimer();
    zeigenAlles("after the timer");

    QTemporaryDir ordner;
    const QString datei = ordner.filePath(QStringLiteral("partie.brt"));
    Spiele("e7e5 g1f3 b8c6");
    Dialoge->Dateien = {datei, datei};
    Form->SpeichernSpeedButton->click();
    Form->NeustartSpeedButton->click();
    Form->LadenSpeedButton->click();
    ASSERT_EQ(Text(Form->ZugnummerLabel), "Zug 3:") << "loaded";
    zeigenAlles("after a load");
}

TEST_F(FensterTest, StartsBlankAndClosedWithTheStartingPosition) {
    EXPECT_FALSE(Form->BrettDrawGrid->isEnabled());
    EXPECT_EQ(Spiel.Feldgroesse, 49);
    EXPECT_EQ(Spiel.Zugnummer, 1);
    EXPECT_EQ(KladdenblattForm, Form.get());
    // Nothing drawn: the cells show the background, the lines silver.
    EXPECT_EQ(Form->BrettDrawGrid->Pixel(24, 24), Weiss_) << "the window colour, no square colour";
    EXPECT_EQ(Form->BrettDrawGrid->Pixel(24 + 49, 24), Weiss_) << "B8 would be black";
    EXPECT_EQ(Form->BrettDrawGrid->Pixel(48, 24), qRgb(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(Form->BrettDrawGrid->Pixel(24, 48), qRgb(0xC0, 0xC0, 0xC0));
}

TEST_F(FensterTest, CellGeometry) {
    const auto* g = Form->BrettDrawGrid;
    EXPECT_EQ(g->CellRect(0, 0), QRect(0, 0, 48, 48));
    EXPECT_EQ(g->CellRect(7, 7), QRect(343, 343, 48, 48));
    // Inner coordinates; the 2-pixel border lies at -2..-1 and 391..392.
    const struct {
        QPoint Punkt;
        std::optional<TZelle> Zelle;
    } faelle[] = {
        // just inside each corner cell
        {{0, 0}, TZelle{0, 0}},
        {{47, 47}, TZelle{0, 0}},
        {{343, 0}, TZelle{7, 0}},
        {{390, 47}, TZelle{7, 0}},
        {{0, 343}, TZelle{0, 7}},
        {{47, 390}, TZelle{0, 7}},
        {{343, 343}, TZelle{7, 7}},
        {{390, 390}, TZelle{7, 7}},
        // a line pixel belongs to the cell left of it or above it
        {{48, 10}, TZelle{0, 0}},
        {{49, 10}, TZelle{1, 0}},
        {{10, 97}, TZelle{0, 1}},
        {{10, 98}, TZelle{0, 2}},
        {{48, 48}, TZelle{0, 0}},
        {{342, 342}, TZelle{6, 6}},
        {{342, 390}, TZelle{6, 7}},
        {{390, 342}, TZelle{7, 6}},
        // the border and beyond give none
        {{-1, 5}, std::nullopt},
        {{-2, -2}, std::nullopt},
        {{5, -1}, std::nullopt},
        {{391, 5}, std::nullopt},
        {{5, 391}, std::nullopt},
        {{392, 392}, std::nullopt},
        {{1000, 5}, std::nullopt},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(g->MouseToCell(f.Punkt), f.Zelle) << f.Punkt.x() << "," << f.Punkt.y();
    }
}

TEST_F(FensterTest, RedrawShowsThePositionAndTheStatus) {
    Form->AusgabeSpeedButton->click();
    EXPECT_TRUE(ZelleZeigt("a1", 0)) << "A1: black cell, white rook";
    EXPECT_EQ(Pixel("a1", 0, 0), Schwarz_);
    EXPECT_TRUE(ZelleZeigt("h1", 0)) << "H1: white cell, white rook";
    EXPECT_EQ(Pixel("h1", 0, 0), Weiss_);
    EXPECT_TRUE(ZelleZeigt("a8", 7));
    EXPECT_TRUE(ZelleZeigt("d1", 3));
    EXPECT_EQ(Pixel("d1", 0, 0), Weiss_) << "the white queen stands on a white square";
    EXPECT_TRUE(ZelleZeigt("d8", 10));
    EXPECT_EQ(Pixel("d8", 0, 0), Schwarz_);
    EXPECT_TRUE(ZelleZeigt("e4", -1));
    EXPECT_TRUE(ZelleZeigt("e7", 12));
    EXPECT_EQ(Text(Form->ZugfarbeLabel), "weiss");
    EXPECT_EQ(Text(Form->ZugnummerLabel), "Zug 1:");
    EXPECT_FALSE(Form->BrettDrawGrid->isEnabled()) << "showing the board does not open it";

    // A redraw shows what the board holds, bytes outside the codes included.
    Spiel.Brett(4, 5) = {Leer, Weiss};
    Spiel.Brett(4, 4) = {Leer, Schwarz};
    Spiel.Brett(0, 4) = {Dame, 7};
    Spiel.Brett(1, 4) = {200, Schwarz};
    Spiel.Zugfarbe = Schwarz;
    Spiel.Zugnummer = -3;
    Form->AusgabeSpeedButton->click();
    EXPECT_TRUE(ZelleZeigt("e5", 6)) << "Leer with colour Weiss: a plain white square";
    EXPECT_EQ(Pixel("e5", 1, 1), Weiss_) << "on a black cell";
    EXPECT_TRUE(ZelleZeigt("e4", 13)) << "Leer with colour Schwarz: a plain black square";
    EXPECT_EQ(Pixel("e4", 1, 1), Schwarz_) << "on a white cell";
    EXPECT_TRUE(ZelleZeigt("a4", -1));
    EXPECT_TRUE(ZelleZeigt("b4", -1)) << "an image index beyond 13 draws nothing";
    EXPECT_EQ(Text(Form->ZugfarbeLabel), "schwarz");
    EXPECT_EQ(Text(Form->ZugnummerLabel), "Zug -3:");
}

TEST_F(FensterTest, TwoRedrawsGiveTheSamePicture) {
    Form->AusgabeSpeedButton->click();
    const QImage einmal = Bild();
    Form->AusgabeSpeedButton->click();
    EXPECT_EQ(Bild(), einmal);
}

TEST_F(FensterTest, NewGameAndResign) {
    Spiel.Brett(4, 4) = {Dame, Weiss};
    Spiel.Zugnummer = 17;
    Spiel.Zugfarbe = Schwarz;
    Spiel.Ausgewaehlt = 1;
    Spiel.Protokoll(3, Weiss) = {1, 1, 2, 3};
    Spiel.Rochade = {0, 0, 1};
    TKladdenblattForm::SetzeCaption(Form->LetzterZugLabel, "G1-F3");
    TKladdenblattForm::SetzeCaption(Form->ZugLabel, "E2-??");

    Form->NeustartSpeedButton->click();
    EXPECT_TRUE(Form->BrettDrawGrid->isEnabled());
    EXPECT_EQ(Spiel.Brett, GrundstellungsBrett());
    EXPECT_EQ(Spiel.Zugnummer, 1);
    EXPECT_EQ(Spiel.Zugfarbe, Weiss);
    EXPECT_EQ(Spiel.Ausgewaehlt, 0);
    EXPECT_EQ(Spiel.Protokoll, LeerProtokoll);
    EXPECT_EQ(Spiel.Rochade, (std::array<TBool, 3>{1, 1, 1}));
    EXPECT_TRUE(ZelleZeigt("e4", -1));
    EXPECT_EQ(Text(Form->ZugfarbeLabel), "weiss");
    EXPECT_EQ(Text(Form->ZugnummerLabel), "Zug 1:");
    EXPECT_EQ(Text(Form->ZugLabel), "??-??");
    EXPECT_EQ(Text(Form->LetzterZugLabel), "G1-F3") << "a new game keeps the last move's text";

    const QImage bild = Bild();
    Form->AufgabeSpeedButton->click();
    Form->AufgabeSpeedButton->click();
    EXPECT_FALSE(Form->BrettDrawGrid->isEnabled());
    EXPECT_EQ(Bild(), bild) << "resigning shows nothing";
    EXPECT_EQ(Text(Form->ZugLabel), "??-??");
    EXPECT_TRUE(Dialoge->Aufrufe.empty());

    Form->NeustartSpeedButton->click();
    EXPECT_TRUE(Form->BrettDrawGrid->isEnabled()) << "a new game opens the board after resigning";
}

// Qt draws a disabled frame lighter, which changed some 1,570 pixels of the
// grid's border at every resignation, mate or captured king.
TEST_F(FensterTest, ClosedBoardLooksExactlyLikeAnOpenOne) {
    Form->NeustartSpeedButton->click();
    ASSERT_TRUE(Form->BrettDrawGrid->isEnabled());
    const QImage offen = Form->BrettDrawGrid->grab().toImage();
    Form->AufgabeSpeedButton->click();
    ASSERT_FALSE(Form->BrettDrawGrid->isEnabled());
    const QImage zu = Form->BrettDrawGrid->grab().toImage();
    ASSERT_EQ(zu.size(), offen.size());
    int anders = 0;
    for (int y = 0; y < zu.height(); ++y) {
        for (int x = 0; x < zu.width(); ++x) {
            anders += zu.pixel(x, y) != offen.pixel(x, y);
        }
    }
    EXPECT_EQ(anders, 0) << "pixels that changed when the board closed";
}

} // namespace
