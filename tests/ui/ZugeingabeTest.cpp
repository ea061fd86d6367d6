#include "TestDialoge.h"

#include "BrettText.h"

#include <QSignalSpy>
#include <QTimer>

namespace {

class Zugeingabe : public FensterTest {};

TEST_F(Zugeingabe, ScholarsMateClickByClick) {
    Form->NeustartSpeedButton->click();
    Spiele("e2e4 e7e5 f1c4 b8c6 d1h5 g8f6 h5f7");

    EXPECT_EQ(Meldungen(), std::vector<std::string>{"Schachmatt!"});
    EXPECT_EQ(BrettText(Spiel.Brett), "r.bqkb.r\n"
                                      "pppp.Qpp\n"
                                      "..n..n..\n"
                                      "....p...\n"
                                      "..B.P...\n"
                                      "........\n"
                                      "PPPP.PPP\n"
                                      "RNB.K.NR\n");
    TProtokoll soll{};
    const TZug zuege[][2] = {{{4, 2, 4, 4}, {4, 7, 4, 5}},
                             {{5, 1, 2, 4}, {1, 8, 2, 6}},
                             {{3, 1, 7, 5}, {6, 8, 5, 6}},
                             {{7, 5, 5, 7}, {0, 0, 0, 0}}};
    for (int m = 0; m < 4; ++m) {
        soll(m + 1, Weiss) = zuege[m][0];
        soll(m + 1, Schwarz) = zuege[m][1];
    }
    EXPECT_EQ(Spiel.Protokoll, soll);
    EXPECT_EQ(Spiel.Zugnummer, 4);
    EXPECT_EQ(Spiel.Zugfarbe, Schwarz);
    EXPECT_EQ(Spiel.Rochade, (std::array<TBool, 3>{1, 1, 0}));
    EXPECT_EQ(Spiel.ImSchach, (std::array<TBool, 2>{0, 1}));
    EXPECT_EQ(Text(Form->ZugLabel), "H5-F7");
    EXPECT_EQ(Text(Form->ZugfarbeLabel), "schwarz");
    EXPECT_EQ(Text(Form->ZugnummerLabel), "Zug 4:");
    EXPECT_FALSE(Form->BrettDrawGrid->isEnabled());
    EXPECT_TRUE(ZelleZeigt("f7", 3));

    const TBrett danach = Spiel.Brett;
    Spiele("e8e7");
    EXPECT_EQ(Spiel.Brett, danach) << "the board takes no more clicks";
    EXPECT_EQ(Spiel.Ausgewaehlt, 0);
}

struct TSzenario {
    const char* Name;
    const char* Stellung;
    std::uint8_t Farbe;
    std::array<TBool, 2> ImSchach;
    const char* Zuege;
    Qt::MouseButton Taste;
    // expected afterwards
    const char* Brett;
    std::vector<std::string> Meldungen;
    const char* ZugLabel;
    bool Offen;
    std::array<TBool, 3> Rochade;
    std::vector<std::pair<const char*, int>> Bilder; // square, image (-1 none)

    friend void PrintTo(const TSzenario& s, std::ostream* os) { *os << s.Name; }
};

class Einzelzug : public Zugeingabe, public ::testing::WithParamInterface<TSzenario> {};

TEST_P(Einzelzug, PlaysOut) {
    const TSzenario& t = GetParam();
    Stelle(t.Stellung, t.Farbe);
    Spiel.ImSchach = t.ImSchach;
    const TProtokoll protokollVorher = Spiel.Protokoll;
    const bool angenommen = std::string(t.ZugLabel) != "??-??";

    Spiele(t.Zuege);
    if (t.Taste != Qt::LeftButton) {
        // The whole move once more with the other button, from the same position.
        Stelle(t.Stellung, t.Farbe);
        Spiel.ImSchach = t.ImSchach;
        Spiel.Rochade = {1, 1, 0};
        Dialoge->Aufrufe.clear();
        const std::string z = t.Zuege;
        Klick(z.substr(0, 2).c_str(), t.Taste);
        Klick(z.substr(2, 2).c_str(), t.Taste);
    }

    EXPECT_EQ(Spiel.Brett, *BrettAus(t.Brett)) << Spiel.Brett;
    EXPECT_EQ(Meldungen(), t.Meldungen);
    EXPECT_EQ(Text(Form->ZugLabel), t.ZugLabel);
    EXPECT_EQ(Form->BrettDrawGrid->isEnabled(), t.Offen);
    EXPECT_EQ(Spiel.Rochade, t.Rochade);
    EXPECT_EQ(Spiel.Ausgewaehlt, 0);
    EXPECT_EQ(Spiel.Zugfarbe, angenommen ? Gegner(t.Farbe) : t.Farbe);
    EXPECT_EQ(Spiel.Protokoll == protokollVorher, !angenommen);
    for (const auto& [feld, bild] : t.Bilder) {
        EXPECT_TRUE(ZelleZeigt(feld, bild)) << feld << " should show image " << bild;
    }
}

const std::array<TBool, 3> Beide{1, 1, 0};

// One scenario a row, as written rather than one field a line.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Zuege, Einzelzug,
    ::testing::Values(
        // Refusals: no message, the piece back uninverted.
        TSzenario{"RookDiagonalIsRefused", "Ke1 Ra1 ke8", Weiss, {0, 0}, "a1b2", Qt::LeftButton,
                  "Ke1 Ra1 ke8", {}, "??-??", true, Beide, {{"a1", 0}, {"b2", -1}}},
        TSzenario{"MoveOntoOwnPieceIsRefused", "Ke1 Ra1 ke8", Weiss, {0, 0}, "a1e1", Qt::LeftButton,
                  "Ke1 Ra1 ke8", {}, "??-??", true, Beide, {{"a1", 0}, {"e1", 4}}},
        TSzenario{"PinnedBishopExposesKing", "Ke1 Be2 re8 ka8", Weiss, {0, 0}, "e2d3", Qt::LeftButton,
                  "Ke1 Be2 re8 ka8", {"Nicht selber ins Schach setzen!"}, "??-??", true, Beide,
                  {{"e2", 2}, {"d3", -1}}},
        TSzenario{"StillInCheck", "Ke1 re8 ka8", Weiss, {1, 0}, "e1e2", Qt::LeftButton, "Ke1 re8 ka8",
                  {"Du bist im Schach!"}, "??-??", true, Beide, {{"e1", 4}, {"e2", -1}}},
        TSzenario{"CastlingIntoCheckPutsTheRookBack", "Ke1 Rh1 rg8 ka8", Weiss, {0, 0}, "e1g1",
                  Qt::LeftButton, "Ke1 Rh1 rg8 ka8", {"Nicht selber ins Schach setzen!"}, "??-??", true,
                  Beide, {{"e1", 4}, {"f1", -1}, {"g1", -1}, {"h1", 0}}},
        // Promotion for both colours.
        TSzenario{"WhitePawnBecomesQueen", "Ka1 Pb7 kh7", Weiss, {0, 0}, "b7b8", Qt::LeftButton,
                  "Ka1 Qb8 kh7", {}, "B7-B8", true, Beide, {{"b8", 3}, {"b7", -1}}},
        TSzenario{"BlackPawnBecomesQueen", "Kh4 pg2 ka8", Schwarz, {0, 0}, "g2g1", Qt::LeftButton,
                  "Kh4 qg1 ka8", {}, "G2-G1", true, Beide, {{"g1", 10}, {"g2", -1}}},
        TSzenario{"PromotionWithCaptureAndCheck", "Ke1 Pb7 ra8 kh8", Weiss, {0, 0}, "b7a8",
                  Qt::LeftButton, "Ke1 Qa8 kh8", {"Schach!"}, "B7-A8", true, Beide, {{"a8", 3}}},
        // Castling on both wings for both colours; the king's move withdraws the right.
        TSzenario{"WhiteCastlesKingSide", "Ke1 Rh1 ke8", Weiss, {0, 0}, "e1g1", Qt::LeftButton,
                  "Kg1 Rf1 ke8", {}, "E1-G1", true, {0, 1, 0},
                  {{"e1", -1}, {"f1", 0}, {"g1", 4}, {"h1", -1}}},
        TSzenario{"WhiteCastlesQueenSide", "Ke1 Ra1 ke8", Weiss, {0, 0}, "e1c1", Qt::LeftButton,
                  "Kc1 Rd1 ke8", {}, "E1-C1", true, {0, 1, 0},
                  {{"a1", -1}, {"c1", 4}, {"d1", 0}, {"e1", -1}}},
        TSzenario{"BlackCastlesKingSide", "ke8 rh8 Ke1", Schwarz, {0, 0}, "e8g8", Qt::LeftButton,
                  "kg8 rf8 Ke1", {}, "E8-G8", true, {1, 0, 0}, {{"f8", 7}, {"g8", 11}, {"h8", -1}}},
        TSzenario{"BlackCastlesQueenSide", "ke8 ra8 Ke1", Schwarz, {0, 0}, "e8c8", Qt::LeftButton,
                  "kc8 rd8 Ke1", {}, "E8-C8", true, {1, 0, 0}, {{"a8", -1}, {"c8", 11}, {"d8", 7}}},
        // Check, a captured king, and the other mouse button.
        TSzenario{"RookGivesCheck", "Ke1 Ra1 ke8", Weiss, {0, 0}, "a1a8", Qt::LeftButton,
                  "Ke1 Ra8 ke8", {"Schach!"}, "A1-A8", true, Beide, {{"a8", 0}, {"a1", -1}}},
        TSzenario{"CapturingTheKingClosesTheBoard", "Ke1 Qe7 ke8", Weiss, {0, 0}, "e7e8",
                  Qt::LeftButton, "Ke1 Qe8", {}, "E7-E8", false, Beide, {{"e8", 3}}},
        TSzenario{"RightButtonMovesARookAndKeepsTheRight", "Ke1 Ra1 ke8", Weiss, {0, 0}, "a1a5",
                  Qt::RightButton, "Ke1 Ra5 ke8", {}, "A1-A5", true, Beide, {{"a5", 0}, {"a1", -1}}}),
    [](const auto& p) { return std::string(p.param.Name); });
// clang-format on

TEST_F(Zugeingabe, ClicksOnTheBorderPickNothingClicksOnALineCount) {
    Stelle("Ke1 Ra1 ke8");
    Klick("e8"); // the other side's piece
    Klick("d4"); // an empty square
    // The grid's border beside a1 is no cell.
    QTest::mouseClick(Form->BrettDrawGrid, Qt::LeftButton, Qt::NoModifier, QPoint(1, 2 + 343));
    EXPECT_EQ(Spiel.Ausgewaehlt, 0);
    EXPECT_EQ(Text(Form->ZugLabel), "??-??");

    Klick("a1");
    EXPECT_EQ(Spiel.Ausgewaehlt, 1);
    EXPECT_EQ(Text(Form->ZugLabel), "A1-??");
    EXPECT_TRUE(ZelleZeigt("a1", 0, true)) << "the picked cell is inverted";

    // A click on the grid line below a5 is a click on a5.
    QTest::mouseClick(Form->BrettDrawGrid, Qt::LeftButton, Qt::NoModifier,
                      QPoint(2 + 10, 2 + 3 * 49 + 48));
    EXPECT_EQ(Spiel.Ausgewaehlt, 0);
    EXPECT_EQ(Text(Form->ZugLabel), "A1-A5");
    EXPECT_EQ(BrettText(Spiel.Brett), BrettText(*BrettAus("Ke1 Ra5 ke8")));

    // The second press of a double click is a click too: it ends the pick on e8
    // by a refused move.
    Klick("e8");
    QTest::mouseDClick(Form->BrettDrawGrid, Qt::LeftButton, Qt::NoModifier,
                       Form->BrettDrawGrid->CellRect(4, 0).center() + QPoint(2, 2));
    EXPECT_EQ(Spiel.Ausgewaehlt, 0);
    EXPECT_EQ(Text(Form->ZugLabel), "??-??");
}

TEST_F(Zugeingabe, RecordEndsAtMove279AndPlayGoesOn) {
    Stelle("Ke1 Ra1 ra8 kh8");
    Spiel.Zugnummer = 279;
    Spiele("a1a2 a8a7");
    EXPECT_EQ(Spiel.Protokoll(279, Weiss), (TZug{0, 1, 0, 2}));
    EXPECT_EQ(Spiel.Protokoll(279, Schwarz), (TZug{0, 8, 0, 7}));
    EXPECT_EQ(Spiel.Zugnummer, 280);
    EXPECT_EQ(Text(Form->ZugnummerLabel), "Zug 280:");

    const TProtokoll voll = Spiel.Protokoll;
    Spiele("a2a3 a7a6");
    EXPECT_EQ(Spiel.Protokoll, voll);
    EXPECT_EQ(Spiel.Zugnummer, 281);
    EXPECT_EQ(BrettText(Spiel.Brett), BrettText(*BrettAus("Ke1 Ra3 ra6 kh8")));
    EXPECT_EQ(Text(Form->ZugLabel), "A7-A6");
}

TEST_F(Zugeingabe, TimerMovesTheTextHalfASecondLater) {
    Form->NeustartSpeedButton->click();
    QSignalSpy ticks(Form->VoidTimer, &QTimer::timeout);
    Spiele("e2e4");
    EXPECT_EQ(Text(Form->ZugLabel), "E2-E4");
    EXPECT_EQ(Form->VoidTimer->interval(), 500);
    ASSERT_TRUE(Form->VoidTimer->isActive());

    Klick("g8"); // picked before the tick
    ASSERT_TRUE(ticks.wait(2000));
    EXPECT_EQ(Text(Form->LetzterZugLabel), "G8-??");
    EXPECT_EQ(Text(Form->ZugLabel), "??-??");
    EXPECT_EQ(Spiel.Ausgewaehlt, 1);
    EXPECT_TRUE(ZelleZeigt("g8", 8, true)) << "the pick stays inverted";
    EXPECT_FALSE(Form->VoidTimer->isActive());

    // A second move within half a second does not push the tick back.
    Klick("f6");
    QTest::qWait(50);
    const int uebrig = Form->VoidTimer->remainingTime();
    Spiele("d2d4");
    EXPECT_LE(Form->VoidTimer->remainingTime(), uebrig);
    ASSERT_TRUE(ticks.wait(2000));
    EXPECT_EQ(Text(Form->LetzterZugLabel), "D2-D4");
    EXPECT_EQ(ticks.size(), 2);
    EXPECT_FALSE(Form->VoidTimer->isActive());
}

} // namespace
