#pragma once

#include "Model/FileItem.h"
#include "Tools/AI/FindDuplicates/DuplicateFinder.h"

#include <QAbstractListModel>
#include <QList>
#include <QUuid>

/// The sets of duplicates as rows, for the list that shows them: one row per set in analysis order, each
/// holding the set's listed members in set order (ids no longer listed are left out) and its keeper.
/// A change that keeps the same sets with the same members (a new keeper) changes the affected rows in
/// place, so the list keeps its scroll position, its current row and its focus; anything else is a reset.
/// GUI thread.
class DuplicateSetsModel final : public QAbstractListModel {
    Q_OBJECT

public:
    struct Set {
        QUuid id;
        QList<FileItem> members;
        QUuid keeperID;
        int duplicateCount = 0; ///< the set's ids other than the keeper's, listed or not
        bool operator==(const Set &) const = default;
    };

    enum Role {
        SetIdRole = Qt::UserRole + 1, ///< QUuid of the set
    };

    using QAbstractListModel::QAbstractListModel;

    /// Shows `groups` over the working files `files`.
    void setSets(const QList<DuplicateFinder::Group> &groups, const QList<FileItem> &files);

    const Set &set(int row) const { return m_sets.at(row); }
    /// "Set 3" for the third row.
    static QString title(int row);
    /// What a screen reader reads as the row's name: "Set 2 · keep 1, remove 2".
    QString spokenText(int row) const;
    /// And as its description: each member with its role, "a.jpg, Keep; a copy.jpg, Duplicate".
    QString spokenMembers(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    /// Display: the title; AccessibleText: `spokenText`; AccessibleDescription: `spokenMembers`; SetIdRole: the
    /// set's id.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QList<Set> m_sets;
};
