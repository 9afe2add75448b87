#pragma once

#include <QHash>
#include <QPointer>
#include <QStyledItemDelegate>

class CaptionListModel;
class QListView;
class QUndoStack;
class SubtitlesModel;

/// Paints each caption's row as its `CaptionRow` looks, by the same `CaptionRowLook` (the time, one or two
/// lines of text, the menu's dots and, while selected, the timing controls, on the pill, the match tint or the
/// hover fill), and makes the `CaptionRow` that sits over the one row being worked in. Every row but the last ends with the list's
/// spacing. GUI thread; the models, the view and the undo stack outlive the delegate.
class CaptionListDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int spacing = 4; // between two rows

    CaptionListDelegate(SubtitlesModel &model, CaptionListModel &rows, QUndoStack *undo, QListView *view);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *, QAbstractItemModel *, const QModelIndex &) const override {}
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    /// The height of the row of `index` without the spacing below it.
    int rowHeight(const QModelIndex &index) const;

protected:
    /// The row edits the model itself: none of the keys and focus changes an item editor commits on.
    bool eventFilter(QObject *, QEvent *) override { return false; }

private:
    SubtitlesModel &m_model;
    CaptionListModel &m_rows;
    QPointer<QUndoStack> m_undo;
    QListView *m_view;
    mutable QHash<QString, int> m_heights; // by width, selection and text
};
