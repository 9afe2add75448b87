#include "UI/Video/MergeClipsModel.h"

#include <algorithm>

namespace {

bool sameIds(const QList<FileItem> &a, qsizetype aFrom, const QList<FileItem> &b, qsizetype bFrom, qsizetype count)
{
    for (qsizetype i = 0; i < count; ++i)
        if (a[aFrom + i].id != b[bFrom + i].id)
            return false;
    return true;
}

/// Whether `after` is `before` with some files left out, in the same order.
bool onlyRemoved(const QList<FileItem> &before, const QList<FileItem> &after)
{
    qsizetype next = 0;
    for (qsizetype row = 0; row < before.size() && next < after.size(); ++row)
        if (before[row].id == after[next].id)
            ++next;
    return next == after.size();
}

} // namespace

MergeClipsModel::MergeClipsModel(QObject *parent) : QAbstractListModel(parent) {}

QString MergeClipsModel::spokenText(int position, const FileItem &file)
{
    return QStringLiteral("%1. %2").arg(position).arg(file.displayName());
}

QModelIndex MergeClipsModel::indexOf(const QUuid &id) const
{
    for (int row = 0; row < m_files.size(); ++row)
        if (m_files[row].id == id)
            return index(row);
    return {};
}

int MergeClipsModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_files.size()); }

QVariant MergeClipsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.model() != this || index.row() >= m_files.size())
        return {};
    const FileItem &file = m_files.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return file.displayName();
    case Qt::AccessibleTextRole:
        return spokenText(index.row() + 1, file);
    case Qt::AccessibleDescriptionRole:
        return file.metadataLine();
    case FileIdRole:
        return file.id;
    default:
        return {};
    }
}

void MergeClipsModel::changedFrom(int first)
{
    if (first < m_files.size())
        Q_EMIT dataChanged(index(first), index(int(m_files.size()) - 1));
}

void MergeClipsModel::setFiles(const QList<FileItem> &files)
{
    const qsizetype shown = m_files.size();
    if (files.size() == shown && sameIds(files, 0, m_files, 0, shown)) {
        // The same files in the same order: only the rows whose facts changed.
        for (int row = 0; row < shown; ++row) {
            if (files[row] == m_files[row])
                continue;
            m_files[row] = files[row];
            Q_EMIT dataChanged(index(row), index(row));
        }
        return;
    }
    if (files.size() > shown && sameIds(files, 0, m_files, 0, shown)) {
        // Files listed after the ones shown (a drop read in chunks): inserted at the end.
        beginInsertRows({}, int(shown), int(files.size()) - 1);
        const QList<FileItem> before = std::exchange(m_files, files);
        endInsertRows();
        for (int row = 0; row < shown; ++row)
            if (!(files[row] == before[row]))
                Q_EMIT dataChanged(index(row), index(row));
        return;
    }
    if (files.size() < shown && onlyRemoved(m_files, files)) {
        // Removed files: each run of them goes at once, from the last, so the rows above keep their places.
        int firstChanged = int(shown);
        qsizetype next = files.size() - 1;
        for (qsizetype row = shown - 1; row >= 0;) {
            if (next >= 0 && m_files[row].id == files[next].id) {
                --row;
                --next;
                continue;
            }
            qsizetype top = row;
            while (top > 0 && !(next >= 0 && m_files[top - 1].id == files[next].id))
                --top;
            beginRemoveRows({}, int(top), int(row));
            m_files.remove(top, row - top + 1);
            endRemoveRows();
            firstChanged = int(top);
            row = top - 1;
        }
        // The rows below a removed one moved up a place; any file's facts may have come in meanwhile.
        for (int row = 0; row < firstChanged; ++row)
            if (!(files[row] == m_files[row])) {
                m_files[row] = files[row];
                Q_EMIT dataChanged(index(row), index(row));
            }
        for (int row = firstChanged; row < m_files.size(); ++row)
            m_files[row] = files[row];
        changedFrom(firstChanged);
        return;
    }
    if (movedOne(files))
        return;
    beginResetModel();
    m_files = files;
    endResetModel();
}

bool MergeClipsModel::movedOne(const QList<FileItem> &files)
{
    const qsizetype count = m_files.size();
    if (files.size() != count || count < 2)
        return false;
    qsizetype first = 0;
    while (first < count && files[first].id == m_files[first].id)
        ++first;
    qsizetype last = count - 1;
    while (last > first && files[last].id == m_files[last].id)
        --last;
    if (first >= last)
        return false;
    const qsizetype span = last - first;
    if (files[last].id == m_files[first].id && sameIds(files, first, m_files, first + 1, span)) {
        // The file at `first` went down to `last`.
        beginMoveRows({}, int(first), int(first), {}, int(last) + 1);
        m_files.move(first, last);
    } else if (files[first].id == m_files[last].id && sameIds(files, first + 1, m_files, first, span)) {
        // The file at `last` came up to `first`.
        beginMoveRows({}, int(last), int(last), {}, int(first));
        m_files.move(last, first);
    } else {
        return false;
    }
    endMoveRows();
    // Every row between the two places took a new number; any file's facts may have come in meanwhile.
    for (int row = 0; row < count; ++row)
        if (row < first || row > last) {
            if (!(files[row] == m_files[row])) {
                m_files[row] = files[row];
                Q_EMIT dataChanged(index(row), index(row));
            }
        } else {
            m_files[row] = files[row];
        }
    Q_EMIT dataChanged(index(int(first)), index(int(last)));
    return true;
}
