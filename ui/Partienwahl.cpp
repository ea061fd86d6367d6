/*
 * Fills a modal list with one row for each game and reports the choice as an index into the vector
 * the caller passed. That works because rows are added in the vector's order and not sorted here.
 * An empty vector turns the same window into a plain message with its choosing button disabled.
 * The two factories differ only in their texts; callers run the dialog and then ask Gewaehlt(),
 * which depends on how it was closed.
 */
#include "Partienwahl.h"

#include "VerworfenePartien.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

// PGN writes "?" for an unknown value, so it counts the same as an empty name.
bool Bekannt(const QString& Name) {
    return !Name.isEmpty() && Name != QStringLiteral("?");
}

} // namespace

QString SpielerText(const TPartieZeile& Zeile) {
    if (!Bekannt(Zeile.Weiss) && !Bekannt(Zeile.Schwarz)) {
        return QStringLiteral("ohne Namen");
    }
    auto name = [](const QString& n) { return Bekannt(n) ? n : QStringLiteral("?"); };
    // Both names go in with one arg() call, which replaces the markers in a single pass. With two
    // chained calls, a White name containing "%2" would have Black's name put inside it.
    return QStringLiteral("%1 – %2").arg(name(Zeile.Weiss), name(Zeile.Schwarz));
}

// An invalid time gives an empty text, so its cell stays blank.
QString ZeitText(const QDateTime& Zeit) {
    return Zeit.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

TPartienwahl::TPartienwahl(const QString& Titel, const QString& Frage, const QString& Leer,
                           const QString& Knopf, const std::vector<TPartieZeile>& Zeilen,
                           QWidget* Eltern)
    : QDialog(Eltern), liste_(new QTreeWidget(this)), leer_(new QLabel(Leer, this)) {
    setWindowTitle(Titel);
    setModal(true);
    auto* frage = new QLabel(Frage, this);
    frage->setWordWrap(true);
    // A hidden label takes no room in the layout, so a window without a question or without games
    // shows no gap.
    frage->setVisible(!Frage.isEmpty() && !Zeilen.empty());

    liste_->setObjectName(QStringLiteral("Partien"));
    liste_->setRootIsDecorated(false);
    liste_->setUniformRowHeights(true);
    liste_->setAllColumnsShowFocus(true);
    liste_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    liste_->setHeaderLabels({QStringLiteral("Spieler"), QStringLiteral("Zug"),
                             QStringLiteral("Ergebnis"), QStringLiteral("Wann")});
    // The items are made without an owner; addTopLevelItems hands them to the tree, which deletes
    // them.
    QList<QTreeWidgetItem*> zeilen;
    zeilen.reserve(static_cast<qsizetype>(Zeilen.size()));
    for (const TPartieZeile& z : Zeilen) {
        zeilen.append(new QTreeWidgetItem(QStringList{SpielerText(z),
                                                      QStringLiteral("Zug %1").arg(z.Zugnummer),
                                                      z.Ergebnis, ZeitText(z.Zeit)}));
    }
    liste_->addTopLevelItems(zeilen);
    liste_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int spalte = 1; spalte < 4; ++spalte) {
        liste_->header()->setSectionResizeMode(spalte, QHeaderView::ResizeToContents);
    }
    // A tree's header stretches its last section by default, which would override the content
    // width just set for "Wann".
    liste_->header()->setStretchLastSection(false);
    liste_->setVisible(!Zeilen.empty());
    leer_->setObjectName(QStringLiteral("Leer"));
    leer_->setVisible(Zeilen.empty());
    if (!Zeilen.empty()) {
        // Makes the first row current, so the choosing button has a game to act on from the start.
        liste_->setCurrentItem(liste_->topLevelItem(0));
    }

    auto* knoepfe = new QDialogButtonBox(this);
    // The accept role is what makes a click on this button arrive as the box's accepted signal.
    waehlen_ = knoepfe->addButton(Knopf, QDialogButtonBox::AcceptRole);
    waehlen_->setEnabled(!Zeilen.empty());
    waehlen_->setDefault(!Zeilen.empty());
    knoepfe->addButton(QStringLiteral("Schließen"), QDialogButtonBox::RejectRole);
    connect(knoepfe, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Return reaches the default button; a double click chooses here. Not the
    // row's activation: under some styles a single click activates.
    connect(liste_, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frage);
    layout->addWidget(liste_);
    layout->addWidget(leer_);
    layout->addWidget(knoepfe);
    resize(520, Zeilen.empty() ? 120 : 360);
    if (!Zeilen.empty()) {
        liste_->setFocus();
    }
}

// A row is current from the constructor on, so the current item alone proves no choice. result()
// starts as rejected and becomes accepted only through accept(), which sorts out a closed or not
// yet finished dialog.
std::optional<int> TPartienwahl::Gewaehlt() const {
    const QTreeWidgetItem* z = liste_->currentItem();
    if (result() != QDialog::Accepted || z == nullptr) {
        return std::nullopt;
    }
    // indexOfTopLevelItem takes a non-const pointer but only looks the item up, so the cast
    // changes nothing.
    return liste_->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(z));
}

std::unique_ptr<TPartienwahl> TPartienwahl::Verworfene(const std::vector<TPartieZeile>& Zeilen,
                                                       QWidget* Eltern) {
    return std::make_unique<TPartienwahl>(QStringLiteral("Verworfene Partien"), QString(),
                                          QStringLiteral("Keine verworfenen Partien"),
                                          QStringLiteral("Ö&ffnen"), Zeilen, Eltern);
}

// The number of rows goes into the question: three rows give "3 Partien wurden nicht gesichert."
// With no rows the constructor hides this text and shows the fourth argument's counterpart for an
// empty list.
std::unique_ptr<TPartienwahl> TPartienwahl::Ungesicherte(const std::vector<TPartieZeile>& Zeilen,
                                                         QWidget* Eltern) {
    return std::make_unique<TPartienwahl>(
        QStringLiteral("Ungesicherte Partien"),
        QStringLiteral("%1 Partien wurden nicht gesichert. Welche soll wiederhergestellt "
                       "werden? Die anderen kommen zu den verworfenen Partien.")
            .arg(Zeilen.size()),
        QStringLiteral("Keine ungesicherten Partien"), QStringLiteral("&Wiederherstellen"), Zeilen,
        Eltern);
}

// Keeps order and length, so an index from Gewaehlt() points at the same game in the session's
// rows. Zeit is read as seconds since the Unix epoch.
std::vector<TPartieZeile> AlsPartieZeilen(const std::vector<TPartieZeileText>& Zeilen) {
    std::vector<TPartieZeile> z;
    z.reserve(Zeilen.size());
    for (const TPartieZeileText& t : Zeilen) {
        z.push_back({QString::fromStdString(t.Weiss), QString::fromStdString(t.Schwarz),
                     static_cast<int>(t.Zugnummer), QString::fromStdString(t.Ergebnis),
                     QDateTime::fromSecsSinceEpoch(t.Zeit)});
    }
    return z;
}
