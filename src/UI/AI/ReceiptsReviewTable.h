#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QTableView>

class ReceiptsModel;

/// The receipts' rows as a table model: "File" (read-only) and the seven fields, all plain text. An edit
/// writes that row into the receipts model at once and announces only its own cell, so the editor keeps its
/// focus and cursor; a new reading resets the table. GUI thread; the receipts model outlives it.
class ReceiptsTableModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit ReceiptsTableModel(ReceiptsModel &receipts, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    ReceiptsModel &m_receipts;
    bool m_writing = false;
};

/// The review table: fixed column widths (160, 150, 100, 70, 90, 80, 90, 120), the file name shortened in
/// the middle, every empty field tinted in the warning colour, each keystroke written through. It scrolls
/// sideways in a narrow panel and is at most 420 px tall. GUI thread.
class ReceiptsReviewTable final : public QTableView {
    Q_OBJECT

public:
    static const QList<int> &widths();

    explicit ReceiptsReviewTable(ReceiptsModel &receipts, QWidget *parent = nullptr);
};
