// The window that lists kept games to choose one from.
#include "Partienwahl.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// The 12 seconds are there to be dropped: the list shows this time as "16.12.2026 18:40".
const QDateTime Abend(QDate(2026, 12, 16), QTime(18, 40, 12));

// Ordered from newest to oldest, with both names known, none known and one known. An empty name
// and "?" both occur, as either can mean an unknown player.
std::vector<TPartieZeile> DreiPartien() {
    return {{QStringLiteral("Anna"), QStringLiteral("Bernd"), 12, QStringLiteral("1-0"), Abend},
            {QString(), QStringLiteral("?"), 1, QStringLiteral("*"), Abend.addDays(-1)},
            {QStringLiteral("?"), QStringLiteral("Clara"), 280, QStringLiteral("1/2-1/2"),
             Abend.addYears(-1)}};
}

// Row i has to exist, since topLevelItem() gives a null pointer beyond the end; the caller asserts
// the row count first.
QStringList Zeile(const QTreeWidget* Liste, int i) {
    QStringList z;
    for (int spalte = 0; spalte < Liste->columnCount(); ++spalte) {
        z << Liste->topLevelItem(i)->text(spalte);
    }
    return z;
}

TEST(Partienwahl, ListsPlayersMoveResultAndTimeWithTheNewestChosenByReturn) {
    const auto w = TPartienwahl::Verworfene(DreiPartien(), nullptr);
    w->show();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Verworfene Partien"));
    EXPECT_TRUE(w->isModal());
    const QTreeWidget* liste = w->Liste();
    ASSERT_EQ(liste->topLevelItemCount(), 3);
    EXPECT_EQ(Zeile(liste, 0),
              (QStringList{QStringLiteral("Anna – Bernd"), QStringLiteral("Zug 12"),
                           QStringLiteral("1-0"), QStringLiteral("16.12.2026 18:40")}));
    // An empty name and "?" together give "ohne Namen", whereas one known name keeps the "?"
    // beside it, as in the next row.
    EXPECT_EQ(Zeile(liste, 1)[0], QStringLiteral("ohne Namen"));
    EXPECT_EQ(Zeile(liste, 2)[0], QStringLiteral("? – Clara"));
    EXPECT_EQ(Zeile(liste, 2)[1], QStringLiteral("Zug 280"));
    EXPECT_EQ(liste->currentItem(), liste->topLevelItem(0)) << "the newest is selected";
    EXPECT_EQ(w->focusWidget(), liste);

    // Moves from the preselected row 0 to row 1, so the result 1 shows that Return takes the
    // current row and not simply the newest.
    QTest::keyClick(w->Liste(), Qt::Key_Down);
    QTest::keyClick(w->Liste(), Qt::Key_Return);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->Gewaehlt(), 1);
}

TEST(Partienwahl, ADoubleClickChoosesAndEscapeCloses) {
    auto w = TPartienwahl::Verworfene(DreiPartien(), nullptr);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    QTreeWidget* liste = w->Liste();
    // The rectangle is in viewport coordinates, which is why the clicks go to the viewport and not
    // to the list itself.
    const QRect zeile = liste->visualItemRect(liste->topLevelItem(2));
    // A double click is a press, a release and a second press that doubles it.
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, Qt::NoModifier, zeile.center());
    QTest::mouseDClick(liste->viewport(), Qt::LeftButton, Qt::NoModifier, zeile.center());
    EXPECT_EQ(w->Gewaehlt(), 2);

    // The assignment destroys the first window and its list, so the pointer liste must not be used
    // from here on.
    w = TPartienwahl::Verworfene(DreiPartien(), nullptr);
    w->show();
    QTest::keyClick(w->Liste(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    // A row is selected from the start, yet closing with Escape must not count as choosing it.
    EXPECT_EQ(w->Gewaehlt(), std::nullopt);
}

TEST(Partienwahl, AnEmptyListSaysSoAndChoosesNothing) {
    const auto w = TPartienwahl::Verworfene({}, nullptr);
    w->show();
    const auto* leer = w->findChild<QLabel*>(QStringLiteral("Leer"));
    ASSERT_NE(leer, nullptr);
    // A child widget counts as visible only once its window is shown, hence the show() above.
    EXPECT_TRUE(leer->isVisible());
    EXPECT_EQ(leer->text(), QStringLiteral("Keine verworfenen Partien"));
    EXPECT_FALSE(w->Liste()->isVisible());
    // Sent to the window, as the list is hidden; Return must not report a row 0 that does not
    // exist.
    QTest::keyClick(w.get(), Qt::Key_Return);
    EXPECT_EQ(w->Gewaehlt(), std::nullopt);
}

TEST(Partienwahl, UnsavedGamesAtStartAreAskedForByTheirNumber) {
    const auto w = TPartienwahl::Ungesicherte(DreiPartien(), nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Ungesicherte Partien"));
    // The label is searched for by its text, so the test does not depend on its object name or
    // place.
    const auto labels = w->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](const QLabel* l) {
        return l->text().startsWith(QStringLiteral("3 Partien wurden nicht gesichert."));
    }));
}

} // namespace
