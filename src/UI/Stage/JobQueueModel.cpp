/*
 * Mirrors a runner's items, or the listed rows when it has none, in three parallel lists that
 * views read through data(). One item's report goes through itemChanged() and touches a single
 * row. Changes of the list go through sync(), which takes a snapshot from wanted(), compares files
 * by id and picks the narrowest model signal that fits. The three lists must keep equal lengths
 * and, once views may be attached, change only together with the matching signal.
 */
#include "UI/Stage/JobQueueModel.h"

#include <QUrl>

#include <algorithm>
#include <optional>

namespace {

// A state that is neither running, done nor failed counts as pending.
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
    // A failed item reports 1.0 too, whatever fraction it had reached.
    return state.isFinished() ? 1.0 : state.progress();
}

/// Which of `before` stay when the list became `after`, matching files in order; nothing when `after` is
/// not `before` with some rows left out.
std::optional<QList<bool>> keptRows(const QList<QueueRow> &before, const QList<QueueRow> &after)
{
    // One pass with two cursors. Before A B C D and after B D gives false, true, false, true.
    // After D B fails: D matches at the last row, B is left over and `next` stops at 1 of 2.
    QList<bool> kept(before.size(), false);
    qsizetype next = 0;
    for (qsizetype row = 0; row < before.size() && next < after.size(); ++row) {
        if (before[row].file.id == after[next].file.id) {
            kept[row] = true;
            ++next;
        }
    }
    // Files left unmatched are new or in another order, so removals alone cannot produce the list.
    if (next != after.size())
        return std::nullopt;
    return kept;
}

// Looks at ids and order only, so a changed state or estimate still counts as the same files.
// Lists of different lengths differ; two empty ones are equal.
bool sameFiles(const QList<QueueRow> &a, const QList<QueueRow> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const QueueRow &x, const QueueRow &y) { return x.file.id == y.file.id; });
}

} // namespace

JobQueueModel::JobQueueModel(JobRunner *runner, Estimate estimate, QObject *parent)
    : QAbstractListModel(parent), m_runner(runner), m_estimate(std::move(estimate))
{
    // Filled without insert signals, as no view can be attached during construction.
    const Shown shown = wanted();
    m_rows = shown.rows;
    m_ids = shown.ids;
    m_etas = shown.etas;
    if (!runner)
        return;
    connect(runner, &JobRunner::itemChanged, this, &JobQueueModel::itemChanged);
    connect(runner, &JobRunner::itemsChanged, this, &JobQueueModel::sync);
    // The runner is half destroyed when it says so: it is not asked anything more.
    connect(runner, &QObject::destroyed, this, [this] {
        m_runner = nullptr;
        sync();
    });
}

void JobQueueModel::setListedRows(const QList<QueueRow> &rows)
{
    // Kept even while the runner's items are on show, so that sync() can fall back to these rows
    // once the runner is empty or gone.
    m_listed = rows;
    if (!m_runner || m_runner->items().isEmpty())
        sync();
}

QList<QueueRow> JobQueueModel::waitingRows(const QList<FileItem> &files) const
{
    QList<QueueRow> rows;
    rows.reserve(files.size());
    for (const FileItem &file : files)
        rows << QueueRow{file, JobState::pending(), m_estimate ? m_estimate(file) : std::nullopt};
    return rows;
}

int JobQueueModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows have no children, so a valid parent reports none.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant JobQueueModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.model() != this || index.row() >= m_rows.size())
        return {};
    const QueueRow &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
    case FileNameRole:
        return row.file.displayName();
    case IdRole:
        return m_ids.at(index.row());
    case StatusRole:
        return QVariant::fromValue(statusOf(row.state));
    case ProgressRole:
        return progressOf(row.state);
    case MessageRole:
        return row.state.message();
    case DetailRole:
        return row.state.detail();
    case EtaRole:
        // Tests whether there is an estimate, not its value: 0 seconds left is still returned as a
        // valid number.
        if (const std::optional<double> eta = m_etas.at(index.row()))
            return *eta;
        return {};
    case ResultUrlRole:
        if (const auto result = row.state.result())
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

// The estimate is asked for again on each call, progress reports included, so a slow estimate
// function would slow every tick.
QueueRow JobQueueModel::rowOf(const JobRunner::Item &item) const
{
    return QueueRow{item.source, item.state, m_estimate ? m_estimate(item.source) : std::nullopt};
}

JobQueueModel::Shown JobQueueModel::wanted() const
{
    Shown shown;
    if (m_runner && !m_runner->items().isEmpty()) {
        for (const JobRunner::Item &item : m_runner->items()) {
            shown.rows << rowOf(item);
            shown.ids << item.id;
            shown.etas << item.etaSeconds;
        }
        return shown;
    }
    // Listed rows carry their file's id, runner rows the item's id. When a batch starts on the
    // same files, the ids can therefore change while the rows stay in place.
    shown.rows = m_listed;
    for (const QueueRow &row : m_listed) {
        shown.ids << row.file.id;
        shown.etas << std::nullopt;
    }
    return shown;
}

void JobQueueModel::itemChanged(int row)
{
    // The runner's list has the model's shape here: every change of the list itself came through sync()
    // first.
    if (!m_runner || row < 0 || row >= m_rows.size() || row >= m_runner->items().size())
        return;
    const JobRunner::Item &item = m_runner->items().at(row);
    // The row's id is not touched: a different item at this place is a change of the list, which
    // sync() handles.
    m_rows[row] = rowOf(item);
    m_etas[row] = item.etaSeconds;
    const QModelIndex changed = index(row);
    // No roles are named, which tells views that any of them may have changed.
    Q_EMIT dataChanged(changed, changed);
}

void JobQueueModel::sync()
{
    const Shown shown = wanted();
    // The order of the cases matters. Two empty lists match here, so the insert below has at least
    // one row and its last index is not -1. An emptied list reaches keptRows(), which keeps
    // nothing, and all rows are removed.
    if (sameFiles(m_rows, shown.rows)) {
        updateChangedRows(shown);
    } else if (m_rows.isEmpty()) {
        beginInsertRows({}, 0, static_cast<int>(shown.rows.size()) - 1);
        m_rows = shown.rows;
        m_ids = shown.ids;
        m_etas = shown.etas;
        endInsertRows();
    } else if (shown.rows.size() > m_rows.size() && sameFiles(m_rows, shown.rows.first(m_rows.size()))) {
        // Files listed after the ones shown (a drop read in chunks): the new ones are inserted at the end.
        const qsizetype first = m_rows.size();
        // With 2 rows shown and 4 wanted, rows 2 to 3 are announced; the last index is inclusive.
        beginInsertRows({}, static_cast<int>(first), static_cast<int>(shown.rows.size()) - 1);
        m_rows << shown.rows.sliced(first);
        m_ids << shown.ids.sliced(first);
        m_etas << shown.etas.sliced(first);
        endInsertRows();
        // The rows that were already there may have new states or estimates as well.
        updateChangedRows(shown);
    } else if (keptRows(m_rows, shown.rows)) {
        removeRowsNotIn(shown.rows);
        updateChangedRows(shown);
    } else {
        beginResetModel();
        m_rows = shown.rows;
        m_ids = shown.ids;
        m_etas = shown.etas;
        endResetModel();
    }
}

void JobQueueModel::removeRowsNotIn(const QList<QueueRow> &rows)
{
    // Needs `rows` to be the current rows with some left out, as sync() has checked; otherwise
    // there is no value to dereference.
    const QList<bool> kept = *keptRows(m_rows, rows);
    // From the bottom up, one run of neighbouring rows at a time, so the rows above keep their numbers.
    for (qsizetype last = kept.size() - 1; last >= 0; --last) {
        if (kept[last])
            continue;
        qsizetype first = last;
        while (first > 0 && !kept[first - 1])
            --first;
        // For kept = yes, no, no, yes, no, row 4 goes first and then rows 1 to 2 in one step. The
        // lists shrink between the begin and end calls, as Qt requires.
        beginRemoveRows({}, static_cast<int>(first), static_cast<int>(last));
        m_rows.remove(first, last - first + 1);
        m_ids.remove(first, last - first + 1);
        m_etas.remove(first, last - first + 1);
        endRemoveRows();
        // Continues above the removed run; the loop's own decrement then steps to the kept row
        // before it.
        last = first;
    }
}

// Needs both sides to have the same length and file order, which each caller in sync() ensures
// first. Unchanged rows send no signal and so need no repaint.
void JobQueueModel::updateChangedRows(const Shown &shown)
{
    for (qsizetype row = 0; row < m_rows.size(); ++row) {
        if (m_rows[row] == shown.rows[row] && m_ids[row] == shown.ids[row] && m_etas[row] == shown.etas[row])
            continue;
        m_rows[row] = shown.rows[row];
        m_ids[row] = shown.ids[row];
        m_etas[row] = shown.etas[row];
        const QModelIndex changed = index(static_cast<int>(row));
        Q_EMIT dataChanged(changed, changed);
    }
}
