#pragma once

#include "UI/AI/DuplicateGroupCard.h"

#include <QSet>
#include <QStyledItemDelegate>
#include <QUrl>

class DuplicateSetsModel;
class QAbstractItemView;
class ThumbnailCache;

/// Paints the rows of the sets list: each a gap over a glass card with the set's heading and its photos as
/// `DuplicateGroupCard` shows them unscrolled (each photo asked of the thumbnail cache when its row is first painted),
/// and makes that card as the editor of the row in use. The row whose card is open shows only the glass, under
/// the card's own controls. GUI thread; the cache, the model and the view outlive it.
class DuplicateSetDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    /// What lies under a point of a painted row.
    struct Hit {
        int member = -1; ///< the photo's index in the set, or -1
        bool eye = false;
    };

    DuplicateSetDelegate(ThumbnailCache &thumbnails, const DuplicateSetsModel &sets, DuplicateGroupCard::Actions actions,
                         QAbstractItemView *view);

    /// The height of every row.
    static int rowHeight();
    /// Where the card of the row at `rowRect` lies.
    static QRect cardRect(const QRect &rowRect);

    Hit hitAt(const QModelIndex &index, const QRect &rowRect, const QPoint &point) const;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *, QAbstractItemModel *, const QModelIndex &) const override {}
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    /// The card handles its own keys and focus: none of the item editors' Tab, Return and Escape handling.
    bool eventFilter(QObject *, QEvent *) override { return false; }

private:
    /// The stored thumbnail of `url`, if any; starts its load when none was asked for yet, and repaints the
    /// rows that show the file when it arrives.
    std::optional<QImage> thumbnail(const QUrl &url) const;
    void repaintRowsOf(const QUrl &url) const;

    ThumbnailCache &m_thumbnails;
    const DuplicateSetsModel &m_sets;
    DuplicateGroupCard::Actions m_actions;
    QAbstractItemView *m_view;
    mutable QSet<QUrl> m_asked;
};
