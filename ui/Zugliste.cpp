/*
 * Presents the session's half-moves as a two-column table, White left and Black right, with one
 * more row when the game has a result. Half-move h, counted from 0, sits in row h / 2 and column h
 * % 2. The texts, the standing count, the result and the row count are copies of the session's
 * state, and the cells are drawn from these copies. Aenderung brings them up to date after each
 * notice, reporting just the affected rows where it can and otherwise resetting the whole model
 * through Neuaufbau.
 */
#include "Zugliste.h"

#include <QBrush>
#include <QPalette>

#include <algorithm>

TZuglisteModell::TZuglisteModell(TSitzung& sitzung, QObject* parent)
    : QAbstractTableModel(parent), Sitzung_(sitzung),
      Hoerer_(sitzung.BeiAenderung([this](TAenderung Art) { Aenderung(Art); })) {
    // No view can be attached yet, so the first reading needs no reset signals.
    Lies();
}

TZuglisteModell::~TZuglisteModell() {
    Sitzung_.Abmelden(Hoerer_);
}

std::size_t TZuglisteModell::Anfang() const {
    return Sitzung_.Anfang();
}

void TZuglisteModell::Lies() {
    const std::vector<std::string> texte = Sitzung_.Zugtexte();
    Texte_.clear();
    Texte_.reserve(texte.size());
    for (const auto& t : texte) {
        Texte_.push_back(QString::fromStdString(t));
    }
    // Stehende() counts within the history only, while the list also holds what lies before it.
    // With Anfang 4 and 3 standing, Stehend_ is 7 and indices 0 to 6 are in force.
    Stehend_ = Sitzung_.Anfang() + Sitzung_.Stehende();
    Ergebnis_ = ErgebnisAnzeige();
    Zeilen_ = Zeilen(Texte_.size(), Ergebnis_);
}

// The copies may change only between the two reset calls. Views lose their selection here, so
// whoever shows one must set it again.
void TZuglisteModell::Neuaufbau() {
    beginResetModel();
    Lies();
    endResetModel();
}

// An open game gives an empty text, which Zeilen() takes to mean that there is no result row.
QString TZuglisteModell::ErgebnisAnzeige() const {
    switch (Sitzung_.Ergebnis()) {
    case TErgebnis::Offen:
        return {};
    case TErgebnis::Remis:
        return QStringLiteral("½-½");
    default:
        return QString::fromLatin1(ErgebnisText(Sitzung_.Ergebnis()));
    }
}

// Rounds up, as White's move alone already needs a row: 5 half-moves take (5 + 1) / 2 = 3 rows,
// and a result makes it 4.
int TZuglisteModell::Zeilen(std::size_t Halbzuege, const QString& Ergebnis) {
    return static_cast<int>((Halbzuege + 1) / 2) + (Ergebnis.isEmpty() ? 0 : 1);
}

void TZuglisteModell::Aenderung(TAenderung Art) {
    if (Art == TAenderung::Gesichert) {
        return;
    }
    // Under other rules a half-move may be written otherwise (exd6, e8S).
    if (Art == TAenderung::Neu || Art == TAenderung::Regeln) {
        Neuaufbau();
        return;
    }
    const std::size_t laenge = Sitzung_.Halbzuege();
    const std::size_t stehende = Sitzung_.Stehende();
    // With an empty history the count already shown serves as the start; if the list holds more
    // than that, the length check below rebuilds it.
    const std::size_t anfang = laenge == 0 ? Stehend_ : Sitzung_.Anfang();
    const std::size_t stehend = anfang + stehende;
    std::size_t halbzuege = Texte_.size();
    std::optional<QString> neuerText;
    if (Art == TAenderung::Zug) {
        // The new half-move replaces whatever could have been made again.
        if (stehende == 0 || stehend > Texte_.size() + 1) {
            Neuaufbau();
            return;
        }
        // The list now ends with the new half-move. If 3 of 5 were standing, a move gives 4 and
        // the two greyed texts go. HalbzugDeutsch counts within the history, hence stehende - 1,
        // which the check above keeps from wrapping.
        halbzuege = stehend;
        neuerText = QString::fromStdString(Sitzung_.HalbzugDeutsch(stehende - 1));
    } else if (anfang + laenge != Texte_.size()) {
        // The history forgot its oldest half-moves or is otherwise not what
        // the list shows: nothing to patch.
        Neuaufbau();
        return;
    }
    const QString ergebnis = ErgebnisAnzeige();

    // Rows from the first that shows something else: the half-move that
    // changed or changed its shade, and the result row where it moves or changes.
    std::size_t ersterHalbzug = std::min({Stehend_, stehend, halbzuege});
    // Keeps the row of the replaced text in the range even if the number standing has not grown.
    if (neuerText) {
        ersterHalbzug = std::min(ersterHalbzug, halbzuege - 1);
    }
    // Taking back one of 6 half-moves gives the lowest index 5, so rows from 2 on are reported.
    int ersteZeile = static_cast<int>(ersterHalbzug / 2);
    const int zugzeilenAlt = static_cast<int>((Texte_.size() + 1) / 2);
    const int zugzeilenNeu = static_cast<int>((halbzuege + 1) / 2);
    // The result sits right below the moves, so its old and new places are both covered when it
    // moves, appears, changes or goes.
    if ((!Ergebnis_.isEmpty() || !ergebnis.isEmpty()) &&
        (zugzeilenAlt != zugzeilenNeu || Ergebnis_ != ergebnis)) {
        ersteZeile = std::min(ersteZeile, std::min(zugzeilenAlt, zugzeilenNeu));
    }

    const int alt = Zeilen(Texte_.size(), Ergebnis_);
    const int neu = Zeilen(halbzuege, ergebnis);
    // Leaves Zeilen_ alone, because the row count may change only between the begin and end calls
    // for rows.
    const auto uebernimm = [&] {
        if (neuerText) {
            Texte_.resize(halbzuege - 1);
            Texte_.push_back(*neuerText);
        }
        Stehend_ = stehend;
        Ergebnis_ = ergebnis;
    };
    // Rows go before the others change, and come after: the rows that stay
    // never change inside an insertion or removal.
    if (neu < alt) {
        // The last row is inclusive: going from 5 rows to 3 removes rows 3 and 4.
        beginRemoveRows({}, neu, alt - 1);
        Zeilen_ = neu;
        endRemoveRows();
    }
    uebernimm();
    // Only rows present before and after are reported as changed. If a result comes after 6
    // half-moves, alt is 3 and neu is 4, so letzte is 2 while ersteZeile is 3: nothing is reported
    // as changed and row 3 is inserted.
    const int letzte = std::min(alt, neu) - 1;
    if (ersteZeile <= letzte) {
        emit dataChanged(index(ersteZeile, 0), index(letzte, 1));
    }
    if (neu > alt) {
        beginInsertRows({}, alt, neu - 1);
        Zeilen_ = neu;
        endInsertRows();
    }
}

// Gives nothing for a cell without a half-move: the result row, or Black's cell beside a last move
// by White. With 5 texts, row 2 and column 1 give 5, which is past the end.
std::optional<std::size_t> TZuglisteModell::Halbzug(const QModelIndex& Zelle) const {
    if (!Zelle.isValid()) {
        return std::nullopt;
    }
    const auto h =
        static_cast<std::size_t>(Zelle.row()) * 2 + static_cast<std::size_t>(Zelle.column());
    if (h >= Texte_.size()) {
        return std::nullopt;
    }
    return h;
}

// The reverse of Halbzug(): index 4 gives row 2, column 0. An index past the end gives an invalid
// cell, which callers must test for.
QModelIndex TZuglisteModell::Zelle(std::size_t Halbzug) const {
    if (Halbzug >= Texte_.size()) {
        return {};
    }
    return index(static_cast<int>(Halbzug / 2), static_cast<int>(Halbzug % 2));
}

int TZuglisteModell::rowCount(const QModelIndex& parent) const {
    // Cells have no children; Qt expects a flat table to answer 0 for a valid parent.
    return parent.isValid() ? 0 : Zeilen_;
}

int TZuglisteModell::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

QVariant TZuglisteModell::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    const auto h = Halbzug(index);
    switch (role) {
    case Qt::DisplayRole:
        if (h) {
            return Texte_[*h];
        }
        // The first row below the moves holds the result, in White's column only.
        if (index.column() == 0 && index.row() == static_cast<int>((Texte_.size() + 1) / 2)) {
            return Ergebnis_;
        }
        return {};
    case Qt::ForegroundRole:
        // What Ctrl+Y would bring back.
        if (h && *h >= Stehend_) {
            // With 3 of 5 half-moves standing, indices 3 and 4 are greyed. The result has no index
            // and keeps the normal colour.
            return QBrush(QPalette().color(QPalette::Disabled, QPalette::Text));
        }
        return {};
    default:
        return {};
    }
}

QVariant TZuglisteModell::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) {
        return {};
    }
    if (orientation == Qt::Horizontal) {
        return section == 0 ? QStringLiteral("Weiß") : QStringLiteral("Schwarz");
    }
    // Row 0 is headed "1."; the result row lies past the moves and gets no number.
    if (section < static_cast<int>((Texte_.size() + 1) / 2)) {
        return QStringLiteral("%1.").arg(section + 1);
    }
    return QString();
}

Qt::ItemFlags TZuglisteModell::flags(const QModelIndex& index) const {
    // Only cells with a half-move can be selected; the result and an empty Black cell are merely
    // enabled.
    if (Halbzug(index)) {
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }
    // The table itself, the parent of every row, is no item.
    return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}
