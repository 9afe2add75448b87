#pragma once

#include "UI/Video/MergeClipRowLook.h"

#include <QImage>
#include <QSet>
#include <QStyledItemDelegate>
#include <QUrl>

#include <optional>

class AppModel;
class MergeClipList;
class MergeClipsModel;
class ThumbnailCache;

/// Paints the rows of the merge list by `MergeClipRowLook`, as the live `MergeClipRow` looks (each thumbnail
/// asked of the cache when its row is first painted), and makes that row as the editor of the row in use; the
/// row whose editor is open is left to it. A painted row's name and grip show the tooltips the live row's do.
/// GUI thread; the models, the cache and the list outlive it.
class MergeClipDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    MergeClipDelegate(AppModel &app, ThumbnailCache &thumbnails, const MergeClipsModel &clips, MergeClipList *list);

    /// The stored thumbnail of `url`, if any; starts its load when none was asked for yet, and repaints the
    /// rows that show the file when it arrives.
    std::optional<QImage> thumbnail(const QUrl &url) const;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *, QAbstractItemModel *, const QModelIndex &) const override {}
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

protected:
    /// The row handles its own keys and focus: none of the item editors' Tab, Return and Escape handling.
    bool eventFilter(QObject *, QEvent *) override { return false; }

private:
    /// The row's outline in the list's viewport, as wide as the list.
    QRect rowRect(const QStyleOptionViewItem &option) const;

    AppModel &m_app;
    ThumbnailCache &m_thumbnails;
    const MergeClipsModel &m_clips;
    MergeClipList *m_list;
    mutable QSet<QUrl> m_asked;
    mutable MergeClipRowLook::Texts m_texts;
};
