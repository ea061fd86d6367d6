/*
 * Shows the session's game in a second window and steers it from there. Clicks and keys ask the
 * session to move; its change notice comes back through Aenderung, which refreshes the labels and
 * selects the half-move the game now stands at. The selection is therefore a result of the
 * session's state, not a state of its own. Keys the table declines climb to the window, which
 * offers them to the move entry. The session and the entry are held by reference and must outlive
 * this window.
 */
#include "Partieverlauf.h"

#include "Ablegen.h"
#include "BrettZugang.h"
#include "Dialoge.h"
#include "EingabeZiel.h"
#include "PartiedatenText.h"
#include "Zugliste.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

// BeiTaste is tested before it is called because an empty std::function throws. A key with a
// modifier is not offered to it and goes on to the window.
void TZugTabelle::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() == Qt::NoModifier && BeiTaste && BeiTaste(event->key())) {
        event->accept();
        return;
    }
    // No cell walking and no search by typing: the selection shows the game.
    event->ignore();
}

// The base class would drag the selection to the cell under the pointer while the button is down.
void TZugTabelle::mouseMoveEvent(QMouseEvent* event) {
    event->ignore();
}

namespace {
// As high as the main window's client area.
constexpr int Hoehe = 450;
} // namespace

// Besitzer is the parent, so this window is destroyed with it, and Qt::Window still makes it a
// window of its own. Its icon is read here, so Besitzer must not be null.
TPartieverlauf::TPartieverlauf(TSitzung& sitzung, std::function<TDialoge&()> dialoge,
                               TEingabeZiel& eingabe, const QList<QAction*>& Befehle,
                               QWidget* Besitzer)
    : QWidget(Besitzer, Qt::Window), Sitzung_(sitzung), Dialoge_(std::move(dialoge)),
      Eingabe_(eingabe) {
    SetzeRolle(this, QAccessible::Window);
    setWindowTitle(QStringLiteral("Partieverlauf"));
    setWindowIcon(Besitzer->windowIcon());
    setAcceptDrops(true);

    RegelnLabel = new QLabel(QStringLiteral("Vollständige Regeln"), this);
    SpielerLabel = new QLabel(this);
    TurnierLabel = new QLabel(this);
    for (QLabel* l : {SpielerLabel, TurnierLabel}) {
        // Names come from the game's data; without this a label would guess the format and could
        // treat a name such as "<b>Anna" as markup.
        l->setTextFormat(Qt::PlainText);
    }
    Modell = new TZuglisteModell(Sitzung_, this);
    Tabelle = new TZugTabelle(this);
    Tabelle->setAccessibleName(QStringLiteral("Züge"));
    Tabelle->setModel(Modell);
    Tabelle->setSelectionMode(QAbstractItemView::SingleSelection);
    Tabelle->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table instead of walking from cell to cell.
    Tabelle->setTabKeyNavigation(false);
    Tabelle->setWordWrap(false);
    Tabelle->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    Tabelle->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Tabelle->verticalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Tabelle->BeiTaste = [this](int t) { return Taste(t); };
    connect(Tabelle, &QAbstractItemView::clicked, this, &TPartieverlauf::Geklickt);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RegelnLabel);
    layout->addWidget(SpielerLabel);
    layout->addWidget(TurnierLabel);
    layout->addWidget(Tabelle);
    resize(240, Hoehe);

    // Every command's key does here what it does in the main window: the
    // same actions, so that no key is claimed twice.
    addActions(Befehle);

    // After the list's model, which subscribed as it was made: the rows are
    // up to date when the selection follows.
    Hoerer_ = Sitzung_.BeiAenderung([this](TAenderung Art) { Aenderung(Art); });
    // The subscription reports later changes only, so the first display is filled by hand.
    ZeigeRegeln();
    ZeigeDaten();
    ZeigeStand();
}

// Without this the session would call the lambda with a destroyed window. The model, a child
// object, ends its own subscription later, when the base class deletes the children, so the
// session must still exist then.
TPartieverlauf::~TPartieverlauf() {
    Sitzung_.Abmelden(Hoerer_);
}

void TPartieverlauf::Aenderung(TAenderung Art) {
    if (Art == TAenderung::Gesichert) {
        return;
    }
    if (Art == TAenderung::Regeln || Art == TAenderung::Neu) {
        ZeigeRegeln();
    }
    if (Art == TAenderung::Neu || Art == TAenderung::Daten) {
        ZeigeDaten();
    }
    // Needed after a change of rules too: the model resets itself for it, and a reset clears the
    // table's selection.
    ZeigeStand();
}

void TPartieverlauf::ZeigeRegeln() {
    RegelnLabel->setVisible(Sitzung_.Regeln() == TRegelwerk::Voll);
}

// The players' line appears as soon as one name is known, with "?" for the other: White "Anna" and
// no Black give "Anna – ?". With neither known it is hidden.
void TPartieverlauf::ZeigeDaten() {
    const TPartiedaten d = Sitzung_.Daten();
    const auto wert = [](const std::string& w) {
        return IstBekannt(w) ? QString::fromStdString(OhneRichtungszeichen(w))
                             : QStringLiteral("?");
    };
    const bool spieler = IstBekannt(d.White) || IstBekannt(d.Black);
    SpielerLabel->setText(spieler ? QStringLiteral("%1 – %2").arg(wert(d.White), wert(d.Black))
                                  : QString());
    SpielerLabel->setVisible(spieler);
    // An empty accessible name lets the label's own text be read; the fixed one speaks for the
    // line when it has no text.
    SpielerLabel->setAccessibleName(spieler ? QString() : QStringLiteral("Spieler unbekannt"));
    TurnierLabel->setText(
        IstBekannt(d.Event) ? QString::fromStdString(OhneRichtungszeichen(d.Event)) : QString());
    TurnierLabel->setVisible(IstBekannt(d.Event));
    TurnierLabel->setAccessibleName(IstBekannt(d.Event) ? QString()
                                                        : QStringLiteral("Turnier unbekannt"));
}

// Stehend() is a count while Zelle() takes an index from 0. With 5 half-moves standing, index 4 is
// selected: row 2, column 0, White's third move. The test for 0 comes first because the unsigned
// subtraction would wrap.
void TPartieverlauf::ZeigeStand() {
    QItemSelectionModel* auswahl = Tabelle->selectionModel();
    const std::size_t stehend = Modell->Stehend();
    const QModelIndex zelle = stehend > 0 ? Modell->Zelle(stehend - 1) : QModelIndex();
    if (!zelle.isValid()) {
        auswahl->clear();
        Tabelle->scrollToTop();
        return;
    }
    // Setting the current cell from code does not emit clicked, so this cannot call Geklickt in a
    // loop.
    auswahl->setCurrentIndex(zelle, QItemSelectionModel::ClearAndSelect);
    Tabelle->scrollTo(zelle);
}

// Turns a list index into a count within the history. With Anfang at 10, a click on index 12 gives
// 13 - 10 = 3, so three steps stand; index 4 gives 5, which is not above 10, and goes to 0.
// Comparing before subtracting keeps the unsigned difference from wrapping.
void TPartieverlauf::Geklickt(const QModelIndex& Zelle) {
    if (const auto h = Modell->Halbzug(Zelle)) {
        // The history counts from its first step; what lies before it is as
        // far back as the game goes.
        const std::size_t anfang = Modell->Anfang();
        (void)Sitzung_.GeheZu(*h + 1 > anfang ? *h + 1 - anfang : 0);
    }
    ZeigeStand(); // also where the click led nowhere
}

// True means the key is used up, even if the game could not move; false makes the table pass it
// on.
bool TPartieverlauf::Taste(int Taste) {
    switch (Taste) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        if (const TZurueckAusgang e = Sitzung_.Zuruecknehmen(); e.Folge == TRueckFolge::Grenze) {
            Dialoge_().ShowMessage(QString::fromStdString(e.Meldung));
        }
        return true;
    case Qt::Key_Right:
    case Qt::Key_Down:
        (void)Sitzung_.Wiederholen();
        return true;
    case Qt::Key_Home:
        (void)Sitzung_.GeheZu(0);
        return true;
    // Halbzuege() also counts the half-moves taken back, so End brings all of them back.
    case Qt::Key_End:
        (void)Sitzung_.GeheZu(Sitzung_.Halbzuege());
        return true;
    default:
        return false;
    }
}

// Qt sends ShortcutOverride before it looks for a shortcut. Accepting it makes the key arrive as
// an ordinary press, so Backspace reaches the entry instead of the command while something is
// typed.
bool TPartieverlauf::event(QEvent* event) {
    // A command's key, too, is a next key; Backspace deletes typing before it takes back.
    if (event->type() == QEvent::ShortcutOverride) {
        Eingabe_.KurzwortWeg();
        const auto* taste = static_cast<QKeyEvent*>(event);
        if (!Eingabe_.Eingetippt().isEmpty() && taste->key() == Qt::Key_Backspace &&
            taste->modifiers() == Qt::NoModifier) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void TPartieverlauf::keyPressEvent(QKeyEvent* event) {
    // A move typed here goes to the main window's entry, where it shows.
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Arrow keys are not offered to the entry and go straight to the base class.
        break;
    default:
        if (Eingabe_.TasteGetippt(*event)) {
            event->accept();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

// Qt delivers a drop only where the drag was accepted, so other content never reaches dropEvent.
void TPartieverlauf::dragEnterEvent(QDragEnterEvent* event) {
    if (NurLokaleDateien(event->mimeData())) {
        event->acceptProposedAction();
    }
}

// Accepted only when the entry took the files, so the drag's source learns of a refusal.
void TPartieverlauf::dropEvent(QDropEvent* event) {
    if (Eingabe_.Abgelegt(event->mimeData())) {
        event->acceptProposedAction();
    }
}
