/*
 * Presents the board, a single widget that draws its own squares, to assistive technology as a
 * table with one cell object per square. MeldeBrettZugangAn installs a factory that Qt asks for an
 * interface; for a board it makes a TBrettZugang, which in turn creates a TZellenZugang for a
 * square when that square is first asked for. Both read their answers live from the grid and keep
 * no copy of the position. SetzeRolle uses the same factory to give other widgets a different
 * role.
 */
#include "BrettZugang.h"

#include "DrawGrid.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>

#include <array>

namespace {

constexpr int Zellen = TDrawGrid::Zellen;

// A square has no QObject of its own, so it is identified by grid and coordinates. Grid_ is a
// QPointer that turns null when the board is destroyed; isValid then reports false, and the
// methods that read the grid test it first.
class TZellenZugang : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    TZellenZugang(TDrawGrid* Grid, TZelle Zelle) : Grid_(Grid), Zelle_(Zelle) {}

    bool isValid() const override { return !Grid_.isNull(); }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(Grid_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (!Grid_) {
            return {};
        }
        // The description carries what was last announced on this square, as TDrawGrid hands it
        // out; the name comes from a callback that may be unset, which leaves the name empty.
        if (t == QAccessible::Description) {
            return Grid_->AnsageAuf(Zelle_);
        }
        if (t != QAccessible::Name || !Grid_->Zellenname) {
            return {};
        }
        return Grid_->Zellenname(Zelle_);
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!Grid_) {
            return {};
        }
        // CellRect counts from the corner of the contents rectangle, so that corner is added
        // before mapping to the screen. childAt in the board's interface undoes the same two
        // steps.
        const QRect r = Grid_->CellRect(Zelle_.Spalte, Zelle_.Zeile)
                            .translated(Grid_->contentsRect().topLeft());
        return {Grid_->mapToGlobal(r.topLeft()), r.size()};
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!Grid_) {
            s.invalid = true;
            return s;
        }
        s.disabled = !Grid_->isEnabled();
        s.focusable = true;
        // A board without a cursor has no focused cell, since an empty cursor equals no square.
        s.focused = Grid_->Cursor() == Zelle_;
        s.selectable = true;
        s.selected = isSelected();
        return s;
    }
    // With two base classes the table cell part lies at its own address, and the caller casts the
    // void pointer straight back to that type; returning a plain this would give the wrong
    // address.
    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::TableCellInterface
                   ? static_cast<QAccessibleTableCellInterface*>(this)
                   : nullptr;
    }

    bool isSelected() const override {
        return Grid_ && Grid_->ZelleGewaehlt && Grid_->ZelleGewaehlt(Zelle_);
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return Zelle_.Spalte; }
    int rowIndex() const override { return Zelle_.Zeile; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    QPointer<TDrawGrid> Grid_;
    TZelle Zelle_;
};

// Squares are numbered row by row from the top: index = row * Zellen + column. If Zellen is 8,
// index 12 is row 1, column 4, and the descriptions below call it "e" and "7". child, indexOfChild
// and selectedCells must all keep to this numbering.
class TBrettZugang : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit TBrettZugang(TDrawGrid* Grid) : QAccessibleWidget(Grid, QAccessible::Table) {}
    ~TBrettZugang() override {
        // The cells live in Qt's registry; they go with the board.
        for (const QAccessible::Id id : Ids_) {
            if (id != 0) {
                QAccessible::deleteAccessibleInterface(id);
            }
        }
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Description) {
            return Grid()->Beschreibung();
        }
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return Zellen * Zellen; }
    // Creates the interface on first request and registers it with Qt, which owns it from then on;
    // only the id stays here. An id of 0 means not yet made. Later calls return the same object,
    // so a screen reader sees a stable cell. Ids_ is mutable because this const method fills it.
    QAccessibleInterface* child(int i) const override {
        if (i < 0 || i >= Zellen * Zellen) {
            return nullptr;
        }
        auto& id = Ids_[static_cast<std::size_t>(i)];
        if (id == 0) {
            id = QAccessible::registerAccessibleInterface(
                new TZellenZugang(Grid(), {i % Zellen, i / Zellen}));
        }
        return QAccessible::accessibleInterface(id);
    }
    int indexOfChild(const QAccessibleInterface* Kind) const override {
        // The const_cast is needed because tableCellInterface is not a const method. A cell of
        // another table is told apart by its table and yields -1, as does anything that is not a
        // cell.
        if (const auto* zelle = const_cast<QAccessibleInterface*>(Kind)->tableCellInterface()) {
            if (zelle->table() == this) {
                return zelle->rowIndex() * Zellen + zelle->columnIndex();
            }
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint innen = Grid()->mapFromGlobal(QPoint(x, y)) - Grid()->contentsRect().topLeft();
        const auto z = Grid()->MouseToCell(innen);
        return z ? child(z->Zeile * Zellen + z->Spalte) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        const auto z = Grid()->Cursor();
        return z ? child(z->Zeile * Zellen + z->Spalte) : nullptr;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableInterface) {
            return static_cast<QAccessibleTableInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(t);
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int Zeile, int Spalte) const override {
        if (Zeile < 0 || Zeile >= Zellen || Spalte < 0 || Spalte >= Zellen) {
            return nullptr;
        }
        return child(Zeile * Zellen + Spalte);
    }
    // Counting builds the whole list, so it also registers an interface for each chosen square
    // that had none.
    int selectedCellCount() const override { return static_cast<int>(selectedCells().size()); }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> gewaehlt;
        if (Grid()->ZelleGewaehlt) {
            for (int i = 0; i < Zellen * Zellen; ++i) {
                if (Grid()->ZelleGewaehlt({i % Zellen, i / Zellen})) {
                    gewaehlt.append(child(i));
                }
            }
        }
        return gewaehlt;
    }
    QString columnDescription(int Spalte) const override {
        return Spalte >= 0 && Spalte < Zellen ? QString(QChar(u'a' + Spalte)) : QString();
    }
    // Rows are stored from the top but named from the bottom: row 0 is called Zellen, the last row
    // 1.
    QString rowDescription(int Zeile) const override {
        return Zeile >= 0 && Zeile < Zellen ? QString::number(Zellen - Zeile) : QString();
    }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return Zellen; }
    int rowCount() const override { return Zellen; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    // A pick is a move's first click; it is made on the board, not from here.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    // The cast holds because the constructor accepts nothing but a TDrawGrid.
    [[nodiscard]] TDrawGrid* Grid() const { return static_cast<TDrawGrid*>(widget()); }

    mutable std::array<QAccessible::Id, Zellen * Zellen> Ids_{};
};

constexpr const char* RollenEigenschaft = "kladdeRolle";

// The board is tested first, so it stays a table even if a role was set on it. A null result means
// this factory has nothing to offer, and Qt goes on to look elsewhere for an interface.
QAccessibleInterface* BrettZugangFabrik(const QString&, QObject* Objekt) {
    if (auto* grid = qobject_cast<TDrawGrid*>(Objekt)) {
        return new TBrettZugang(grid);
    }
    if (auto* w = qobject_cast<QWidget*>(Objekt)) {
        if (const QVariant rolle = w->property(RollenEigenschaft); rolle.isValid()) {
            return new QAccessibleWidget(w, static_cast<QAccessible::Role>(rolle.toInt()));
        }
    }
    return nullptr;
}

} // namespace

// The role is stored as a dynamic property and takes effect when the factory reads it, so the
// factory must be installed. The property is set before the interface is queried, so that one made
// by that very query already sees the new role.
void SetzeRolle(QWidget* Widget, QAccessible::Role Rolle) {
    Widget->setProperty(RollenEigenschaft, static_cast<int>(Rolle));
    // Qt may have made the widget's interface already, while its base class
    // was being built; that one goes, and the next question makes it anew.
    if (QAccessible::isActive()) {
        // An interface that already has the right role is kept, and with it the id by which
        // clients know it.
        if (QAccessibleInterface* alt = QAccessible::queryAccessibleInterface(Widget);
            alt != nullptr && alt->role() != Rolle) {
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(alt));
        }
    }
}

// The static local runs the installation on the first call only; further calls do nothing.
void MeldeBrettZugangAn() {
    static const bool angemeldet = [] {
        QAccessible::installFactory(BrettZugangFabrik);
        return true;
    }();
    (void)angemeldet;
}
