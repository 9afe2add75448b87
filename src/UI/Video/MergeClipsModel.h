#pragma once

#include "Model/FileItem.h"

#include <QAbstractListModel>
#include <QList>

/// The clips of the merge list as rows, in the order they are joined: one row per listed file, whose place
/// in the order is its row + 1. Its roles carry what the row shows and what a screen reader reads of it.
///
/// Changes reach the view as narrowly as they can: files that stay the same in the same order change in
/// place; files listed after the rows shown are inserts; removed files are removals; one file moved to
/// another place is a row move (so the view's live row follows it); anything else is a model reset. GUI
/// thread.
class MergeClipsModel final : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        FileIdRole = Qt::UserRole + 1, ///< QUuid of the row's file
    };

    explicit MergeClipsModel(QObject *parent = nullptr);

    /// Shows `files`, in their order.
    void setFiles(const QList<FileItem> &files);
    const QList<FileItem> &files() const { return m_files; }
    const FileItem &file(int row) const { return m_files.at(row); }
    /// The row of the file `id`, or an invalid index.
    QModelIndex indexOf(const QUuid &id) const;

    /// What a screen reader reads for the clip at `position`: "2. holiday.mp4".
    static QString spokenText(int position, const FileItem &file);

    int rowCount(const QModelIndex &parent = {}) const override;
    /// Display: the file's name; AccessibleText: `spokenText`; AccessibleDescription: the file's facts, as the
    /// row shows them; FileIdRole: the file's id.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    /// Announces the rows from `first` on, whose files or places may have changed.
    void changedFrom(int first);
    /// Moves the one file that went elsewhere, when that alone makes `files` of the rows; false otherwise.
    bool movedOne(const QList<FileItem> &files);

    QList<FileItem> m_files;
};
