// The switch of the rules in the window: a check item remembered across runs,
// the list's heading, the promotion box, a taken pawn's cell, the draw boxes,
// the question before a game file that cannot hold the game, and a restored
// game that brings its rules.
#include "TestDialoge.h"

#include "Partieverlauf.h"
#include "SpielstandUebertragen.h"
#include "ZugText.h"
#include "hilfe/Felder.h"

#include <QAction>
#include <QMenu>
#include <QSettings>

namespace {

// The tests compare box texts with this word for word, so it has to change together with the
// program's message.
const QString Dreifach =
    QStringLiteral("Dreimalige Stellungswiederholung – Remis kann beansprucht werden");
// Brings White's pawn by b5 and a6 to b7 in four moves each, with Black's rook still on a8 and
// White to move. The next move, b7a8, therefore takes and promotes as move 5.
const char* const ZurUmwandlung = "a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 b8c6";

QSettings Einstellungen() {
    return QSettings(QStringLiteral("kladdenblatt"), QStringLiteral("kladdenblatt"));
}

class RegelnFenster : public DateiFensterTest {
protected:
    void SetUp() override {
        // Cleared before the base fixture sets up, because a window reads the stored rules as it
        // starts. A switch left on would make the first trigger turn the full rules off.
        Einstellungen().clear();
        DateiFensterTest::SetUp();
    }
    void TearDown() override {
        // The window goes first, so that whatever it stores up to its end is cleared too.
        DateiFensterTest::TearDown();
        Einstellungen().clear();
    }
    // A new game under the full rules.
    void Voll() {
        // The trigger toggles, so this works only while the rules are still off; a second call in
        // a test would fail the check below. That check leaves only this helper, not the calling
        // test.
        Form->RegelnAktion->trigger();
        ASSERT_EQ(Form->Sitzung.Regeln(), TRegelwerk::Voll);
        Form->NeustartSpeedButton->click();
    }
    // The picture number ZelleZeigt expects for a piece; an empty cell is -1. This overload hides
    // the base fixture's Bild(), which grabs the board.
    [[nodiscard]] int Bild(std::uint8_t Figur, std::uint8_t Farbe) const {
        return Figur + Spiel.Bildversatz[Farbe];
    }
    // Counts over all dialogs recorded so far, so a test that clears nothing in between sees
    // running totals. The local copy gives both iterators the same vector.
    [[nodiscard]] long Anzahl(const char* Art) const {
        const auto a = Arten();
        return std::count(a.begin(), a.end(), Art);
    }
};

TEST_F(RegelnFenster, CheckItemInTheMenuOnCtrlRRememberedAcrossRuns) {
    QAction* a = Form->RegelnAktion;
    EXPECT_EQ(a->text(), "Vollständige Regeln (FIDE)");
    EXPECT_TRUE(a->isCheckable());
    EXPECT_FALSE(a->isChecked());
    EXPECT_EQ(a->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
    EXPECT_TRUE(Form->Kontextmenue->actions().contains(a));
    EXPECT_EQ(Form->Sitzung.Regeln(), TRegelwerk::Einfach);

    a->trigger();
    EXPECT_TRUE(a->isChecked());
    EXPECT_EQ(Form->Sitzung.Regeln(), TRegelwerk::Voll);
    EXPECT_TRUE(Einstellungen().value(QStringLiteral("Regeln/Vollstaendig")).toBool());

    // The next run starts with them; the list window knows the key too.
    Form = std::make_unique<TKladdenblattForm>();
    // The new window was built before the old one was destroyed, so the setting must have been
    // written at the trigger, not on closing. The pointer a came from the old window, hence the
    // fresh access.
    EXPECT_TRUE(Form->RegelnAktion->isChecked());
    EXPECT_EQ(Form->Sitzung.Regeln(), TRegelwerk::Voll);
    Form->VerlaufZeigen();
    EXPECT_TRUE(Form->Partieverlauf->actions().contains(Form->RegelnAktion));

    Form->RegelnAktion->trigger();
    EXPECT_EQ(Form->Sitzung.Regeln(), TRegelwerk::Einfach);
    EXPECT_FALSE(Einstellungen().value(QStringLiteral("Regeln/Vollstaendig")).toBool());
}

TEST_F(RegelnFenster, ListHeadingSaysFullRulesWhileTheyAreOn) {
    Form->NeustartSpeedButton->click();
    Form->VerlaufZeigen();
    const QLabel* kopf = Form->Partieverlauf->RegelnLabel;
    // isVisibleTo asks whether the label would show if the list window did, so the result does not
    // depend on that window being on screen.
    EXPECT_FALSE(kopf->isVisibleTo(Form->Partieverlauf));
    Form->RegelnAktion->trigger();
    EXPECT_TRUE(kopf->isVisibleTo(Form->Partieverlauf));
    EXPECT_EQ(kopf->text(), "Vollständige Regeln");
    EXPECT_NE(Form->Sitzung.StandInWorten().find("Vollständige Regeln"), std::string::npos);
    Form->RegelnAktion->trigger();
    EXPECT_FALSE(kopf->isVisibleTo(Form->Partieverlauf));
}

TEST_F(RegelnFenster, PromotionBoxQueenByDefaultEscapeMakesNoMove) {
    Voll();
    Spiele(ZurUmwandlung);
    const TSpielstand vorher = Spiel;

    // An empty answer stands for Escape. It serves this one box; the next promotion finds no
    // answer waiting.
    Dialoge->Umwandlungen = {std::nullopt};
    Spiele("b7a8");
    EXPECT_EQ(Anzahl("Umwandlung"), 1);
    EXPECT_EQ(Kodiert(AusSpiel(Spiel)), Kodiert(AusSpiel(vorher)));
    EXPECT_TRUE(ZelleZeigt("b7", Bild(Bauer, Weiss)));
    EXPECT_TRUE(ZelleZeigt("a8", Bild(Turm, Schwarz)));
    EXPECT_EQ(Text(Form->ZugLabel), KeinZugText);

    // Nothing said: the box's default, a queen.
    Spiele("b7a8");
    EXPECT_EQ(Anzahl("Umwandlung"), 2);
    EXPECT_EQ(Spiel.Brett[Feld("a8")], (TFeld{Dame, Weiss}));
    EXPECT_TRUE(ZelleZeigt("a8", Bild(Dame, Weiss)));
    EXPECT_TRUE(ZelleZeigt("b7", -1));

    // Puts the pawn back on b7 and the rook on a8, so the same move can be answered differently.
    Form->ZugZuruecknehmen();
    Dialoge->Umwandlungen = {Springer};
    Spiele("b7a8");
    EXPECT_TRUE(ZelleZeigt("a8", Bild(Springer, Weiss)));
    EXPECT_EQ(Form->Sitzung.Zugtexte().back(), "bxa8S");
    EXPECT_TRUE(Meldungen().empty());
}

TEST_F(RegelnFenster, ProgramsRulesNeverAsk) {
    // Voll() is not called and the settings are empty, so the simple rules hold and the pawn
    // becomes a queen without a box.
    Form->NeustartSpeedButton->click();
    Spiele(ZurUmwandlung);
    Spiele("b7a8");
    EXPECT_EQ(Anzahl("Umwandlung"), 0);
    EXPECT_TRUE(ZelleZeigt("a8", Bild(Dame, Weiss)));
}

TEST_F(RegelnFenster, PawnTakenEnPassantLeavesAnEmptyCell) {
    Voll();
    Spiele("e2e4 a7a6 e4e5 d7d5 e5d6");
    // The taken pawn stood on d5, which is neither the start nor the target of e5d6, so its cell
    // has to be redrawn separately, also on taking back.
    EXPECT_TRUE(ZelleZeigt("d5", -1));
    EXPECT_TRUE(ZelleZeigt("d6", Bild(Bauer, Weiss)));
    EXPECT_TRUE(ZelleZeigt("e5", -1));
    Form->ZugZuruecknehmen();
    EXPECT_TRUE(ZelleZeigt("d5", Bild(Bauer, Schwarz)));
}

TEST_F(RegelnFenster, RepetitionBoxOncePerPositionCtrlDRecordsTheDraw) {
    Voll();
    for (int runde = 0; runde < 3; ++runde) {
        Spiele("g1f3 g8f6 f3g1 f6g8");
    }
    const auto boxen = Dialoge->Nachrichten();
    // The starting position stands after half-moves 0, 4, 8 and 12, the three others of the cycle
    // from 1, 2 and 3 on. Third occurrences fall on half-moves 8, 9, 10 and 11: four boxes.
    // Half-move 12 is a fourth occurrence and brings none, yet the draw can still be claimed
    // there.
    EXPECT_EQ(std::count(boxen.begin(), boxen.end(), Dreifach), 4);
    EXPECT_EQ(boxen.size(), 4u);
    Form->RemisAktion->trigger();
    EXPECT_EQ(Form->Sitzung.Ergebnis(), TErgebnis::Remis);
    EXPECT_FALSE(Form->BrettDrawGrid->isEnabled());
}

TEST_F(RegelnFenster, GameFileAsksOnlyForAnUnderPromotion) {
    Voll();
    Spiele("e2e4 a7a6 e4e5 d7d5 e5d6");
    Sichere(QStringLiteral("ep.brt"));
    EXPECT_EQ(Anzahl("Frage"), 0);
    EXPECT_EQ(Lies(QStringLiteral("ep.brt")), Kodiert(AusSpiel(Spiel)));

    // The rules stay on across a new game, so Voll() must not be called again.
    Form->NeustartSpeedButton->click();
    Spiele(ZurUmwandlung);
    Dialoge->Umwandlungen = {Springer};
    Spiele("b7a8");
    Dialoge->FrageAntworten = {TAntwort::Nein};
    Sichere(QStringLiteral("s.brt"));
    ASSERT_EQ(Anzahl("Frage"), 1);
    // The question is the last dialog recorded: after "Nein" no second file name is asked for.
    EXPECT_EQ(Dialoge->Aufrufe.back().Art, "Frage");
    EXPECT_EQ(Dialoge->Aufrufe.back().Text,
              "Eine Umwandlung in Turm, Läufer oder Springer passt nicht in einen Spielstand "
              "(*.brt). Als PGN-Partie speichern?");
    // "Nein": the board as it stands, the knight on a8.
    EXPECT_EQ(Lies(QStringLiteral("s.brt")), Kodiert(AusSpiel(Spiel)));
    EXPECT_EQ(Spiel.Brett[Feld("a8")], (TFeld{Springer, Weiss}));

    Dialoge->FrageAntworten = {TAntwort::Ja};
    // Two names, because "Ja" opens a second save dialog: the first answers the game file's, the
    // second the PGN's.
    Dialoge->Dateien = {Pfad(QStringLiteral("s.brt")), Pfad(QStringLiteral("s.pgn"))};
    Form->SpeichernSpeedButton->click();
    // PGN writes the knight as N, while the window's move list has S.
    EXPECT_NE(LiesText(QStringLiteral("s.pgn")).find("5. bxa8=N "), std::string::npos);
}

TEST_F(RegelnFenster, RestoredGameBringsTheCheckItemInLine) {
    TSitzung andere;
    andere.SetzeRegeln(TRegelwerk::Voll);
    andere.Neu();
    ASSERT_EQ(andere.WaehleFeld(Feld("e2")).Folge, TFeldFolge::Gewaehlt);
    ASSERT_EQ(andere.WaehleFeld(Feld("e4")).Folge, TFeldFolge::Gezogen);
    const auto voll = andere.Zustand();
    // Only the rules change between the two states, the game with e2-e4 is the same, so a
    // difference in the check item can come only from them.
    andere.SetzeRegeln(TRegelwerk::Einfach);
    const auto einfach = andere.Zustand();

    // Restoring goes straight to the session, past the action, so the check item has to follow the
    // session in both directions.
    ASSERT_TRUE(Form->Sitzung.Wiederherstellen(voll));
    EXPECT_TRUE(Form->RegelnAktion->isChecked());
    ASSERT_TRUE(Form->Sitzung.Wiederherstellen(einfach));
    EXPECT_FALSE(Form->RegelnAktion->isChecked());
}

} // namespace
