/*
 * Builds Qt's modal boxes and dialogs, waits in exec until they close, and turns the outcome into
 * a bool, a TAntwort or an optional, in which an empty value means that nothing was chosen. The
 * message and question boxes go through one helper that shows their text unformatted; the two file
 * dialogs share a factory and a common way of reading the chosen path. The picker for a PGN file
 * with several games puts a filtering model between the search field and the list, so a row has to
 * be translated back to a game's index before it is returned. The only state kept between calls is
 * the last opened file.
 */
#include "Dialoge.h"

#include "Partiedaten.h"
#include "Typen.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Both filter texts also serve as keys: the suffix handler compares the chosen filter with
// PgnFilter, and selectNameFilter gets the same constant, so each wording has to stay in one
// place.
const QString BrettFilter = QStringLiteral("Brett (*.brt)");
const QString PgnFilter = QStringLiteral("PGN-Partie (*.pgn)");
// The title of every message and error box: the program's name and nothing else.
const QString Titel = QStringLiteral("Kladdenblatt");

// A box that shows its text as written: a file name such as "<b>x</b>.brt" is
// a name, not markup.
void ZeigeWoertlich(QMessageBox& Box) {
    Box.setTextFormat(Qt::PlainText);
    Box.exec();
}

// The caller owns the dialog although it has a parent; its destruction at the end of the caller
// also takes it off the parent.
std::unique_ptr<QFileDialog> NeuerDateiDialog(QWidget* Fenster, QFileDialog::AcceptMode Modus) {
    auto d = std::make_unique<QFileDialog>(Fenster);
    d->setAcceptMode(Modus);
    d->setNameFilters({BrettFilter, PgnFilter});
    // The first filter is the one preselected, so the suffix starts as "brt" to agree with it. It
    // is only added to names typed without an ending.
    d->setDefaultSuffix(QStringLiteral("brt"));
    // The window tells PGN by the name's ending, so the chosen filter has to
    // reach the name (Qt's own save dialog also swaps the ending of a name
    // already in the field).
    QObject::connect(d.get(), &QFileDialog::filterSelected, d.get(),
                     [dialog = d.get()](const QString& Filter) {
                         dialog->setDefaultSuffix(Filter == PgnFilter ? QStringLiteral("pgn")
                                                                      : QStringLiteral("brt"));
                     });
    d->setDirectory(QDir::currentPath());
    // Qt's own dialog, so that it looks and behaves the same everywhere; the
    // save dialog replaces an existing file without asking, as the program always did.
    d->setOption(QFileDialog::DontUseNativeDialog);
    d->setOption(QFileDialog::DontConfirmOverwrite);
    // The open dialog does not insist that the named file exist; a missing one gets the open error.
    d->setFileMode(QFileDialog::AnyFile);
    return d;
}

// The games of the list, all of them or those the search finds.
class TPartienModell : public QAbstractListModel {
public:
    // Only a reference to the list is kept, so the list has to outlive the model.
    TPartienModell(const TPartienListe& Liste, QObject* Eltern)
        : QAbstractListModel(Eltern), liste_(Liste) {}

    // A flat list: only the invalid root index has rows, and a game has no children.
    [[nodiscard]] int rowCount(const QModelIndex& Eltern = {}) const override {
        if (Eltern.isValid()) {
            return 0;
        }
        // Without a search the rows are the games themselves, so no index table is built for a
        // large file.
        return gefiltert_ ? static_cast<int>(treffer_.size()) : liste_.Anzahl();
    }
    [[nodiscard]] QVariant data(const QModelIndex& Index, int Rolle) const override {
        if (!Index.isValid() || Rolle != Qt::DisplayRole) {
            return {};
        }
        return liste_.Zeile(Partie(Index.row()));
    }
    // The game in `Zeile` of the list as it is shown now.
    [[nodiscard]] int Partie(int Zeile) const {
        // Unchecked: the row has to lie below rowCount. With hits {4, 17, 230}, row 1 is game 17;
        // without a search, row 1 is game 1.
        return gefiltert_ ? treffer_[static_cast<std::size_t>(Zeile)] : Zeile;
    }
    void Filtere(const QString& Text) {
        // Blanks alone count as no search and bring back the whole list.
        const QString t = Text.trimmed();
        // Flag and hits change together inside the reset, so that the view never combines an old
        // row count with new hits. The reset also drops the view's current row, which the caller
        // has to set again.
        beginResetModel();
        gefiltert_ = !t.isEmpty();
        treffer_ = gefiltert_ ? liste_.Suche(t) : std::vector<int>();
        endResetModel();
    }

private:
    const TPartienListe& liste_;
    bool gefiltert_ = false;
    // Indices into liste_, one per shown row; empty while nothing is filtered.
    std::vector<int> treffer_;
};

// Hands the keys that move through a list on to it.
class TPfeiltasten : public QObject {
public:
    TPfeiltasten(QWidget* Liste, QObject* Eltern) : QObject(Eltern), liste_(Liste) {}

protected:
    bool eventFilter(QObject* Ziel, QEvent* Ereignis) override {
        if (Ereignis->type() == QEvent::KeyPress) {
            switch (static_cast<QKeyEvent*>(Ereignis)->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
                // Delivered at once and still owned by Qt's sender. Returning true afterwards
                // keeps the search field from handling the same key as well.
                QCoreApplication::sendEvent(liste_, Ereignis);
                return true;
            default:
                break;
            }
        }
        return QObject::eventFilter(Ziel, Ereignis);
    }

private:
    QWidget* liste_;
};

// Runs the dialog and gives the first chosen file as an absolute path with the platform's
// separators, so the result stays valid if the current directory changes later. Cancelling gives
// nothing.
std::optional<QString> Zeige(QFileDialog& d) {
    std::optional<QString> ergebnis;
    if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty()) {
        ergebnis =
            QDir::toNativeSeparators(QFileInfo(d.selectedFiles().constFirst()).absoluteFilePath());
    }
    return ergebnis;
}

} // namespace

TQtDialoge::TQtDialoge(QWidget* fenster) : Fenster(fenster) {}
TQtDialoge::~TQtDialoge() = default;

void TQtDialoge::ShowMessage(const QString& Text) {
    QMessageBox box(QMessageBox::NoIcon, Titel, Text, QMessageBox::Ok, Fenster);
    ZeigeWoertlich(box);
}

void TQtDialoge::Fehler(const QString& Text) {
    QMessageBox box(QMessageBox::Critical, Titel, Text, QMessageBox::Ok, Fenster);
    ZeigeWoertlich(box);
}

bool TQtDialoge::Bestaetigung(const QString& Text) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Bestätigung"), Text,
                    QMessageBox::NoButton, Fenster);
    QPushButton* ja = box.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
    QPushButton* nein = box.addButton(QStringLiteral("&Nein"), QMessageBox::NoRole);
    box.setDefaultButton(ja);
    // Escape and closing the box count as "Nein", so only a deliberate "Ja" gives true.
    box.setEscapeButton(nein);
    ZeigeWoertlich(box);
    return box.clickedButton() == ja;
}

std::optional<QString> TQtDialoge::Oeffnen() {
    auto d = NeuerDateiDialog(Fenster, QFileDialog::AcceptOpen);
    d->setWindowTitle(QStringLiteral("Öffnen"));
    if (!LetzteDatei.isEmpty()) {
        // The remembered path is absolute, so the dialog also moves to that file's folder instead
        // of the current directory.
        d->selectFile(LetzteDatei);
    }
    auto datei = Zeige(*d);
    if (datei) {
        // Set only after a choice: cancelling keeps the earlier proposal, and saving does not
        // touch it.
        LetzteDatei = *datei;
    }
    return datei;
}

std::optional<QString> TQtDialoge::Speichern(const QString& Vorschlag) {
    auto d = NeuerDateiDialog(Fenster, QFileDialog::AcceptSave);
    d->setWindowTitle(QStringLiteral("Speichern unter"));
    // A proposed PGN name comes with its filter, so that the ending stays.
    if (Vorschlag.endsWith(QStringLiteral(".pgn"), Qt::CaseInsensitive)) {
        d->selectNameFilter(PgnFilter);
        // Set by hand, because filterSelected reports only a choice made by the user, not a filter
        // selected from code.
        d->setDefaultSuffix(QStringLiteral("pgn"));
    }
    d->selectFile(Vorschlag);
    return Zeige(*d);
}

bool TQtDialoge::Drucken(QPrinter& Drucker) {
    // The dialog writes the chosen settings into Drucker; the printing itself is left to the
    // caller.
    QPrintDialog d(&Drucker, Fenster);
    d.setWindowTitle(QStringLiteral("Drucken"));
    return d.exec() == QDialog::Accepted;
}

std::optional<int> TQtDialoge::WaehlePartie(const TPartienListe& Partien) {
    QDialog d(Fenster);
    d.setWindowTitle(QStringLiteral("Partie wählen"));
    // Both values go into one arg call, so a "%2" inside the origin's text would not be replaced.
    // The German locale groups the digits: 12345 reads "12.345".
    auto* text = new QLabel(
        QStringLiteral("%1 enthält %2 Partien. Welche soll geladen werden?")
            .arg(Partien.Herkunft(), QLocale(QLocale::German).toString(Partien.Anzahl())),
        &d);
    auto* suche = new QLineEdit(&d);
    suche->setObjectName(QStringLiteral("Suche"));
    suche->setPlaceholderText(QStringLiteral("Spieler oder Turnier suchen"));
    suche->setClearButtonEnabled(true);
    auto* modell = new TPartienModell(Partien, &d);
    auto* liste = new QListView(&d);
    liste->setObjectName(QStringLiteral("Partien"));
    // Rows of one height: the view then asks only for the rows it shows.
    liste->setUniformItemSizes(true);
    liste->setEditTriggers(QAbstractItemView::NoEditTriggers);
    liste->setModel(modell);
    // A current row from the start lets Return load the first game without a further key.
    liste->setCurrentIndex(modell->index(0));
    auto* knoepfe = new QDialogButtonBox(&d);
    QPushButton* laden = knoepfe->addButton(QStringLiteral("&Laden"), QDialogButtonBox::AcceptRole);
    laden->setDefault(true);
    knoepfe->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    QObject::connect(knoepfe, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(knoepfe, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    QObject::connect(liste, &QListView::activated, &d, &QDialog::accept);
    // After each change the first hit becomes current again. With no hit index(0) is invalid and
    // the button is disabled, so Return in the search field loads nothing.
    QObject::connect(suche, &QLineEdit::textChanged, &d, [=](const QString& Text) {
        modell->Filtere(Text);
        liste->setCurrentIndex(modell->index(0));
        laden->setEnabled(modell->rowCount() > 0);
    });
    // The arrow keys go on choosing in the list while the search field has the keys.
    auto* pfeile = new TPfeiltasten(liste, &d);
    suche->installEventFilter(pfeile);
    auto* layout = new QVBoxLayout(&d);
    layout->addWidget(text);
    layout->addWidget(suche);
    layout->addWidget(liste);
    layout->addWidget(knoepfe);
    d.resize(520, 360);
    suche->setFocus();
    // The index is checked as well, since an accepted dialog may still have no current row.
    if (d.exec() != QDialog::Accepted || !liste->currentIndex().isValid()) {
        return std::nullopt;
    }
    // The row counts within the filtered list, while the caller expects the index in Partien.
    return modell->Partie(liste->currentIndex().row());
}

void TQtDialoge::Halt() {
    // This call returns: the event loop ends once control is back in it, so statements after it
    // still run.
    QCoreApplication::exit(0);
}

void TQtDialoge::Hilfe(const QString& Text) {
    QMessageBox box(QMessageBox::Information, Titel, Text, QMessageBox::Ok, Fenster);
    ZeigeWoertlich(box);
}

std::optional<TPartiedaten> TQtDialoge::Partiedaten(const TPartiedaten& Tags, bool ErgebnisFest) {
    return ZeigePartiedaten(Fenster, Tags, ErgebnisFest);
}

TAntwort TQtDialoge::Frage(const QString& Text) {
    QMessageBox box(QMessageBox::Question, Titel, Text, QMessageBox::NoButton, Fenster);
    QPushButton* ja = box.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
    QPushButton* nein = box.addButton(QStringLiteral("&Nein"), QMessageBox::NoRole);
    QPushButton* abbrechen = box.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
    box.setDefaultButton(ja);
    // Escape and closing the box must differ from "Nein" here, so they map to the cancel button.
    box.setEscapeButton(abbrechen);
    ZeigeWoertlich(box);
    if (box.clickedButton() == ja) {
        return TAntwort::Ja;
    }
    // Whatever is neither "Ja" nor "Nein" ends as Abbrechen, so a missing answer is not taken for
    // a refusal.
    return box.clickedButton() == nein ? TAntwort::Nein : TAntwort::Abbrechen;
}

bool TQtDialoge::Wiederherstellen(const QString& Text) {
    QMessageBox box(QMessageBox::Question, Titel, Text, QMessageBox::NoButton, Fenster);
    QPushButton* ja = box.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
    QPushButton* nein = box.addButton(QStringLiteral("&Nein"), QMessageBox::NoRole);
    box.setDefaultButton(ja);
    // With only two outcomes, dismissing the box cannot be told from "Nein".
    box.setEscapeButton(nein);
    ZeigeWoertlich(box);
    return box.clickedButton() == ja;
}

std::optional<int> TQtDialoge::Verworfene(const std::vector<TPartieZeile>& Partien) {
    const auto w = TPartienwahl::Verworfene(Partien, Fenster);
    // The code returned by exec is ignored; the choice is read from the dialog, which therefore
    // has to be asked after exec.
    w->exec();
    return w->Gewaehlt();
}

std::optional<int> TQtDialoge::Ungesicherte(const std::vector<TPartieZeile>& Partien) {
    const auto w = TPartienwahl::Ungesicherte(Partien, Fenster);
    w->exec();
    return w->Gewaehlt();
}

std::optional<std::uint8_t> TQtDialoge::Umwandlung() {
    QDialog d(Fenster);
    d.setWindowTitle(Titel);
    auto* text = new QLabel(QStringLiteral("Welche Figur wird der Bauer?"), &d);
    // Created without a parent; addLayout below hands it over to the dialog's layout.
    auto* knoepfe = new QHBoxLayout;
    const std::pair<QString, std::uint8_t> figuren[] = {{QStringLiteral("&Dame"), Dame},
                                                        {QStringLiteral("&Turm"), Turm},
                                                        {QStringLiteral("&Läufer"), Laeufer},
                                                        {QStringLiteral("&Springer"), Springer}};
    for (const auto& [name, figur] : figuren) {
        auto* knopf = new QPushButton(name, &d);
        // Return gives a queen, whichever button the arrow keys reached.
        knopf->setAutoDefault(false);
        knopf->setDefault(figur == Dame);
        // The piece travels as the dialog's result code, raised by one so that no piece can
        // collide with the 0 of a rejected dialog: a piece of value 3 leaves as 4 and is turned
        // back into 3 at the end. The lambda copies the piece, so each button keeps its own.
        QObject::connect(knopf, &QPushButton::clicked, &d,
                         [&d, figur = figur] { d.done(1 + static_cast<int>(figur)); });
        knoepfe->addWidget(knopf);
    }
    auto* layout = new QVBoxLayout(&d);
    layout->addWidget(text);
    layout->addLayout(knoepfe);
    // Escape rejects: 0, no piece, the move was never made.
    const int antwort = d.exec();
    if (antwort <= 0) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(antwort - 1);
}
