/*
 * Mirrors a runner's queue as list rows, working from its own copy, `m_items`, so that what views
 * read matches the signals they have received. A change to one item replaces one row. A change to
 * the whole list goes through `listChanged`, which picks the smallest update that explains it:
 * changed rows, a first insert, removals, or a reset. Views keep their selection and scroll
 * position in all but the last.
 */
#include "App/JobQueueModel.h"

#include <QUrl>

#include <algorithm>
#include <optional>

namespace {

JobQueueModel::Status statusOf(const JobState &state)
{
    if (state.isRunning())
        return JobQueueModel::Status::running;
    if (state.isDone())
        return JobQueueModel::Status::done;
    if (state.isFailed())
        return JobQueueModel::Status::failed;
    return JobQueueModel::Status::pending;
}

double progressOf(const JobState &state)
{
    return state.isFinished() ? 1.0 : state.progress();
}

/// Which of `before` stay when the list became `after`, matching in order; nothing when `after` is not
/// `before` with some items left out.
std::optional<QList<bool>> keptRows(const QList<JobRunner::Item> &before, const QList<JobRunner::Item> &after)
{
    // Walks both lists once, moving on in `after` only at a match. From A B C D to A C, rows 0 and
    // 2 are kept. From A B C D to C A, C matches at row 2, A is never met again, and `next` ends
    // at 1 instead of 2, so there is no answer.
    QList<bool> kept(before.size(), false);
    qsizetype next = 0;
    for (qsizetype row = 0; row < before.size() && next < after.size(); ++row) {
        if (before[row].id == after[next].id) {
            kept[row] = true;
            ++next;
        }
    }
    if (next != after.size())
        return std::nullopt;
    return kept;
}

bool sameIds(const QList<JobRunner::Item> &a, const QList<JobRunner::Item> &b)
{
    // Passing both ends makes lists of different length unequal instead of reading past the
    // shorter one.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const JobRunner::Item &x, const JobRunner::Item &y) { return x.id == y.id; });
}

} // namespace

JobQueueModel::JobQueueModel(JobRunner *runner, QObject *parent) : QAbstractListModel(parent), m_runner(runner)
{
    // Without a runner the model stays empty and connects to nothing.
    if (!runner)
        return;
    m_items = runner->items();
    connect(runner, &JobRunner::itemChanged, this, &JobQueueModel::itemChanged);
    connect(runner, &JobRunner::itemsChanged, this, &JobQueueModel::listChanged);
    connect(runner, &QObject::destroyed, this, &JobQueueModel::runnerDestroyed);
}

int JobQueueModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat, so a valid parent, which is itself a row, has no children.
    return parent.isValid() ? 0 : static_cast<int>(m_items.size());
}

QVariant JobQueueModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.model() != this || index.row() >= m_items.size())
        return {};
    const JobRunner::Item &item = m_items.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case FileNameRole:
        return item.source.displayName();
    case IdRole:
        return item.id;
    case StatusRole:
        return QVariant::fromValue(statusOf(item.state));
    case ProgressRole:
        return progressOf(item.state);
    case MessageRole:
        return item.state.message();
    case DetailRole:
        return item.state.detail();
    case EtaRole:
        // Tests whether an estimate exists, not its value, so an estimate of 0 seconds is still
        // returned.
        return item.etaSeconds ? QVariant(*item.etaSeconds) : QVariant();
    case ResultUrlRole:
        if (const auto result = item.state.result())
            return result->outputURL;
        return {};
    default:
        return {};
    }
}

QHash<int, QByteArray> JobQueueModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert({{IdRole, "id"},
                  {FileNameRole, "fileName"},
                  {StatusRole, "status"},
                  {ProgressRole, "progress"},
                  {MessageRole, "message"},
                  {DetailRole, "detail"},
                  {EtaRole, "eta"},
                  {ResultUrlRole, "resultUrl"}});
    return names;
}

void JobQueueModel::itemChanged(int row)
{
    // The runner's list has the model's shape here: every change of the list itself came through
    // listChanged() first.
    if (row < 0 || row >= m_items.size() || row >= m_runner->items().size())
        return;
    // The copy is updated before the signal, since views call `data` while handling it.
    m_items[row] = m_runner->items().at(row);
    const QModelIndex changed = index(row);
    Q_EMIT dataChanged(changed, changed);
}

void JobQueueModel::listChanged()
{
    const QList<JobRunner::Item> items = m_runner->items();
    // Comes first so that two empty lists end here; the insert below would otherwise announce the
    // range 0 to -1.
    if (sameIds(m_items, items)) {
        updateChangedRows(items);
    } else if (m_items.isEmpty()) {
        beginInsertRows({}, 0, static_cast<int>(items.size()) - 1);
        m_items = items;
        endInsertRows();
    } else if (keptRows(m_items, items)) {
        // Removing first makes row numbers agree with `items`, which `updateChangedRows` relies on
        // to compare by index. An emptied queue also comes this way, with every row removed.
        removeRowsNotIn(items);
        updateChangedRows(items);
    } else {
        // Reached when items were added to a filled list, reordered or replaced.
        beginResetModel();
        m_items = items;
        endResetModel();
    }
}

void JobQueueModel::removeRowsNotIn(const QList<JobRunner::Item> &items)
{
    // Dereferenced without a test: the caller must already know that `items` is the current list
    // with some rows left out.
    const QList<bool> kept = *keptRows(m_items, items);
    // From the bottom up, one run of neighbouring rows at a time, so the rows above keep their numbers.
    for (qsizetype last = kept.size() - 1; last >= 0; --last) {
        if (kept[last])
            continue;
        // With rows 1, 2 and 4 to go out of 0 to 4, row 4 is removed first, then 1 to 2 as one
        // run; `last` then becomes 1 and the loop goes on at row 0.
        qsizetype first = last;
        while (first > 0 && !kept[first - 1])
            --first;
        beginRemoveRows({}, static_cast<int>(first), static_cast<int>(last));
        m_items.remove(first, last - first + 1);
        endRemoveRows();
        last = first;
    }
}

void JobQueueModel::updateChangedRows(const QList<JobRunner::Item> &items)
{
    // Needs both lists to have the same ids in the same order. Unchanged rows send no signal, so
    // views redraw only what differs.
    for (qsizetype row = 0; row < m_items.size(); ++row) {
        if (m_items[row] == items[row])
            continue;
        m_items[row] = items[row];
        const QModelIndex changed = index(static_cast<int>(row));
        Q_EMIT dataChanged(changed, changed);
    }
}

void JobQueueModel::runnerDestroyed()
{
    // Uses only the model's own rows, because the runner is already being destroyed when this is
    // called. The early return avoids announcing an empty range.
    if (m_items.isEmpty())
        return;
    beginRemoveRows({}, 0, static_cast<int>(m_items.size()) - 1);
    m_items.clear();
    endRemoveRows();
}
