#pragma once

#include "UI/Stage/QueueRow.h"

#include "Engine/JobRunner.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>

#include <functional>
#include <optional>

/// The one list model of a batch queue, for the views that show one (the queue card). Its rows follow a
/// runner: one row per item in the runner's order. While the runner holds no items (before the first batch,
/// after a reset) and when there is no runner at all, it shows the rows its caller listed instead (the
/// waiting files, or a queue that is not a runner's).
///
/// Changes reach views as narrowly as they can: a progress report or state change of one item is
/// `dataChanged` of its row; rows that stay the same files in the same order change in place (also when the
/// listed files become a batch's items); removed files are row removals; a first list, and files listed
/// after the rows shown, are inserts; anything else is a model reset. GUI thread, like the runner; the model
/// does not own the runner and falls back to its listed rows when the runner goes away.
class JobQueueModel : public QAbstractListModel {
    Q_OBJECT

public:
    /// What an item is doing, for views that pick a look per state.
    enum class Status { pending, running, done, failed };
    Q_ENUM(Status)

    enum Role {
        IdRole = Qt::UserRole + 1, ///< QUuid of the runner's item (of the file for a listed row)
        FileNameRole,              ///< the source's file name with its extension (also Qt::DisplayRole)
        StatusRole,                ///< Status
        ProgressRole,              ///< double: 0 pending, the fraction while running, 1 once done or failed
        MessageRole,               ///< QString: the sentence of a failed item, else empty
        DetailRole,                ///< QString: what else is known of a failure, else empty
        EtaRole,                   ///< double seconds left, or an invalid QVariant before any estimate
        ResultUrlRole,             ///< QUrl of a done item's output, or an invalid QVariant
    };
    Q_ENUM(Role)

    /// The expected output size of a file; nothing when unknown.
    using Estimate = std::function<std::optional<qint64>(const FileItem &)>;

    /// Follows `runner` (may be null: then only the listed rows show). `estimate` fills the rows' expected
    /// sizes (none when not given).
    explicit JobQueueModel(JobRunner *runner, Estimate estimate = {}, QObject *parent = nullptr);

    /// The rows shown while the runner holds no items, and always without a runner.
    void setListedRows(const QList<QueueRow> &rows);
    /// Pending rows of `files`, with their estimates: the list before a batch.
    QList<QueueRow> waitingRows(const QList<FileItem> &files) const;

    const QList<QueueRow> &rows() const { return m_rows; }
    const QueueRow &row(int index) const { return m_rows.at(index); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    struct Shown {
        QList<QueueRow> rows;
        QList<QUuid> ids;
        QList<std::optional<double>> etas;
    };
    /// What the rows should be now: the runner's items, else the listed rows.
    Shown wanted() const;
    QueueRow rowOf(const JobRunner::Item &item) const;
    void itemChanged(int row);
    /// Brings the rows in line with `wanted()`, as narrowly as the change allows.
    void sync();
    void removeRowsNotIn(const QList<QueueRow> &rows);
    void updateChangedRows(const Shown &shown);

    QPointer<JobRunner> m_runner;
    Estimate m_estimate;
    QList<QueueRow> m_listed;
    // The rows as last announced to views: they must stay consistent with the signals the model has sent,
    // while the runner's own list has already moved on.
    QList<QueueRow> m_rows;
    QList<QUuid> m_ids;
    QList<std::optional<double>> m_etas;
};
