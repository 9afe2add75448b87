/*
 * Turns the finder's groups and the working files into rows, and tells the view as little as
 * possible about each update. setSets() builds the new rows aside, compares them with the current
 * ones, and then either resets the model or updates single rows; the other methods read the stored
 * result. Files are copied into the rows, so nothing refers to the caller's lists after the call.
 */
#include "UI/AI/DuplicateSetsModel.h"

#include "UI/AI/DuplicateTexts.h"

#include <QHash>

void DuplicateSetsModel::setSets(const QList<DuplicateFinder::Group> &groups, const QList<FileItem> &files)
{
    // Each set looks up its few members here rather than in the whole list.
    QHash<QUuid, const FileItem *> byId;
    // The hash points into `files`, which must not change while the sets are built. Should an id
    // occur twice, the later file replaces the earlier one.
    byId.reserve(files.size());
    for (const FileItem &file : files)
        byId.insert(file.id, &file);
    QList<Set> sets;
    sets.reserve(groups.size());
    for (const DuplicateFinder::Group &group : groups) {
        Set set{group.id, {}, group.keeperID, int(group.duplicateIDs().size())};
        set.members.reserve(group.fileIDs.size());
        for (const QUuid &id : group.fileIDs)
            if (const auto found = byId.constFind(id); found != byId.constEnd())
                set.members.append(**found);
        sets.append(std::move(set));
    }

    // Sets and members are compared in order, so a mere reordering also counts as a new shape.
    // Keeper and duplicate count are left out, which lets a new keeper take the in-place path
    // below.
    const bool sameShape = sets.size() == m_sets.size() && std::equal(sets.begin(), sets.end(), m_sets.begin(), [](const Set &a, const Set &b) {
                               return a.id == b.id && a.members == b.members;
                           });
    if (!sameShape) {
        beginResetModel();
        m_sets = std::move(sets);
        endResetModel();
        return;
    }
    for (int row = 0; row < int(sets.size()); ++row) {
        if (sets.at(row) == m_sets.at(row))
            continue;
        // The row is stored before the signal, because views read data() again in response to it.
        m_sets[row] = sets.at(row);
        const QModelIndex changed = index(row);
        Q_EMIT dataChanged(changed, changed);
    }
}

QString DuplicateSetsModel::title(int row)
{
    return QStringLiteral("Set %1").arg(row + 1);
}

QString DuplicateSetsModel::spokenText(int row) const
{
    return QStringLiteral("%1 · %2").arg(title(row), DuplicateTexts::groupHeading(m_sets.at(row).duplicateCount));
}

QString DuplicateSetsModel::spokenMembers(int row) const
{
    const Set &shown = m_sets.at(row);
    QStringList members;
    for (const FileItem &file : shown.members)
        members.append(QStringLiteral("%1, %2").arg(file.displayName(), file.id == shown.keeperID ? QStringLiteral("Keep")
                                                                                                  : QStringLiteral("Duplicate")));
    return members.join(QStringLiteral("; "));
}

int DuplicateSetsModel::rowCount(const QModelIndex &parent) const
{
    // Rows have no children; a list model must answer 0 for a valid parent.
    return parent.isValid() ? 0 : int(m_sets.size());
}

QVariant DuplicateSetsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_sets.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return title(index.row());
    case Qt::AccessibleTextRole:
        return spokenText(index.row());
    case Qt::AccessibleDescriptionRole:
        return spokenMembers(index.row());
    case SetIdRole:
        return m_sets.at(index.row()).id;
    default:
        return {};
    }
}
