#pragma once

#include "Engine/JobRunner.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>

/// A list model over a runner's queue, one row per item in the runner's order, for views that show a batch.
/// A progress report or state change of one item becomes `dataChanged` of its row; a new batch, removed
/// items and a reset become row inserts, removes or (when nothing simpler fits) a model reset. GUI thread,
/// like the runner; the model does not own the runner and empties itself when the runner goes away.
class JobQueueModel : public QAbstractListModel {
    Q_OBJECT

public:
    /// What an item is doing, for views that pick a look per state.
    enum class Status { pending, running, done, failed };
    Q_ENUM(Status)

    enum Role {
        IdRole = Qt::UserRole + 1, ///< QUuid of the item
        FileNameRole,              ///< the source's file name with its extension (also Qt::DisplayRole)
        StatusRole,                ///< Status
        ProgressRole,              ///< double: 0 pending, the fraction while running, 1 once done or failed
        MessageRole,               ///< QString: the sentence of a failed item, else empty
        DetailRole,                ///< QString: what else is known of a failure, else empty
        EtaRole,                   ///< double seconds left, or an invalid QVariant before any estimate
        ResultUrlRole,             ///< QUrl of a done item's output, or an invalid QVariant
    };
    Q_ENUM(Role)

    explicit JobQueueModel(JobRunner *runner, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    void itemChanged(int row);
    /// Brings the rows in line with the runner's list after it changed as a whole.
    void listChanged();
    void removeRowsNotIn(const QList<JobRunner::Item> &items);
    void updateChangedRows(const QList<JobRunner::Item> &items);
    void runnerDestroyed();

    QPointer<JobRunner> m_runner;
    // The rows as last announced to views: they must stay consistent with the signals the model has sent,
    // while the runner's own list has already moved on.
    QList<JobRunner::Item> m_items;
};
