#pragma once
// The record as the list window shows it: one row per move number, White's
// and Black's half-move in German notation, the result in a row of its own
// once the game is decided. It follows the session's change notification
// and changes only the rows a change touches; only another game altogether
// rebuilds it.

#include "Sitzung.h"

#include <QAbstractTableModel>
#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

class TZuglisteModell : public QAbstractTableModel {
    Q_OBJECT
public:
    // Listens to the session until it is destroyed.
    explicit TZuglisteModell(TSitzung& Sitzung_, QObject* parent = nullptr);
    ~TZuglisteModell() override;
    TZuglisteModell(const TZuglisteModell&) = delete;
    TZuglisteModell& operator=(const TZuglisteModell&) = delete;

    // Half-moves from the start of the game, those that stand and all the list knows.
    [[nodiscard]] std::size_t Stehend() const { return Stehend_; }
    [[nodiscard]] std::size_t Halbzuege() const { return Texte_.size(); }
    // The half-move (0 = White's first) a cell shows; nothing for the result
    // and an empty cell.
    [[nodiscard]] std::optional<std::size_t> Halbzug(const QModelIndex& Zelle) const;
    [[nodiscard]] QModelIndex Zelle(std::size_t Halbzug) const;
    // The half-move the history's first step plays: the list can go back no
    // further than to just before it.
    [[nodiscard]] std::size_t Anfang() const;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    // Brings the rows up to date after a change of the session.
    void Aenderung(TAenderung Art);
    void Lies();
    void Neuaufbau();
    [[nodiscard]] QString ErgebnisAnzeige() const;
    [[nodiscard]] static int Zeilen(std::size_t Halbzuege, const QString& Ergebnis);

    TSitzung& Sitzung_;
    std::size_t Hoerer_;
    std::vector<QString> Texte_; // every half-move the list knows, the later ones greyed
    std::size_t Stehend_ = 0;
    QString Ergebnis_; // empty while the game is open
    // The rows the views know of: during a change, the rows that stand
    // before the inserted ones or after the removed ones show the new state.
    int Zeilen_ = 0;
};
