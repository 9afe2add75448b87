/*
 * Draws the merge list's rows as plain paint and supplies real row widgets as editors for the view
 * to open. Painting, editor placement and tooltips all derive from the same row rectangle, so a
 * painted row and its live widget cover the same area. Painting also drives thumbnail loading: a
 * miss starts a request, and its result triggers a repaint that finds the image in the cache.
 */
#include "UI/Video/MergeClipDelegate.h"

#include "UI/Components/WhenResult.h"
#include "UI/Video/MergeClipList.h"
#include "UI/Video/MergeClipRow.h"
#include "UI/Video/MergeClipsModel.h"

#include "Util/ThumbnailCache.h"

#include <QHelpEvent>
#include <QTextDocument>
#include <QToolTip>

MergeClipDelegate::MergeClipDelegate(AppModel &app, ThumbnailCache &thumbnails, const MergeClipsModel &clips,
                                     MergeClipList *list)
    : QStyledItemDelegate(list), m_app(app), m_thumbnails(thumbnails), m_clips(clips), m_list(list)
{
}

// Only the top comes from the option; left edge, width and height are fixed by the viewport and
// the row look, in line with sizeHint.
QRect MergeClipDelegate::rowRect(const QStyleOptionViewItem &option) const
{
    return {0, option.rect.top(), m_list->viewport()->width(), MergeClipRowLook::rowHeight};
}

QSize MergeClipDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return {m_list->viewport()->width(), MergeClipRowLook::rowHeight};
}

void MergeClipDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The row check comes before file() is called, which needs a row the model still has.
    if (!index.isValid() || index.row() >= m_clips.rowCount() || m_list->isPersistentEditorOpen(index))
        return;
    const FileItem &file = m_clips.file(index.row());
    MergeClipRowLook::paint(*painter, m_list, rowRect(option), {index.row() + 1, file.displayName(), file.metadataLine()},
                            thumbnail(file.url), m_list->dropTarget() == index, m_texts);
}

QWidget *MergeClipDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    return new MergeClipRow(m_app, m_thumbnails, m_clips.file(index.row()), index.row() + 1, parent);
}

// Sets the number along with the file, because a row that moved keeps its editor but not its
// place: model row 2 is shown as 3. The cast holds because createEditor makes nothing but this
// type.
void MergeClipDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *row = static_cast<MergeClipRow *>(editor);
    row->setFile(m_clips.file(index.row()), index.row() + 1);
    row->setTargeted(m_list->dropTarget() == index);
}

void MergeClipDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const
{
    editor->setGeometry(rowRect(option));
}

bool MergeClipDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                  const QModelIndex &index)
{
    if (!index.isValid() || index.row() >= m_clips.rowCount())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    // A painted row has no child widgets to ask, so the pointer is tested against the computed
    // parts. The number's text is passed in just as it is painted, so the parts match what is on
    // screen.
    const MergeClipRowLook::Parts parts = MergeClipRowLook::parts(rowRect(option), QString::number(index.row() + 1));
    QString tip;
    if (parts.name.contains(event->pos()))
        tip = m_clips.file(index.row()).displayName();
    else if (parts.grip.contains(event->pos()))
        tip = QStringLiteral("Drag to reorder");
    else if (parts.remove.contains(event->pos()))
        tip = QStringLiteral("Remove from the list");
    // Elsewhere on the row, a tip still showing from the last spot is taken down. Returning true
    // keeps the base class from showing one of its own.
    if (tip.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // A file's name is never markup, as the live row's tooltips say (`pv::setPlainToolTip`).
    QToolTip::showText(event->globalPos(), Qt::mightBeRichText(tip) ? Qt::convertFromPlainText(tip, Qt::WhiteSpaceNormal) : tip,
                       view->viewport());
    return true;
}

std::optional<QImage> MergeClipDelegate::thumbnail(const QUrl &url) const
{
    if (auto image = m_thumbnails.cached(url, MergeClipRowLook::thumbnailRequestSize))
        return image;
    // Painting happens often, so the set limits each file to one request from this delegate; a
    // load that gave no image is not asked for again. The set is mutable because painting is
    // const.
    if (!m_asked.contains(url)) {
        m_asked.insert(url);
        whenResult(m_thumbnails.image(url, MergeClipRowLook::thumbnailRequestSize), m_list,
                   [list = m_list, url](const std::optional<QImage> &image) {
                       if (!image)
                           return;
                       // Rows may have moved or gone while the image loaded, so they are looked up
                       // by url now rather than remembered. A file listed twice has both its rows
                       // repainted.
                       const MergeClipsModel &clips = *list->clips();
                       for (int row = 0; row < clips.rowCount(); ++row)
                           if (clips.file(row).url == url)
                               list->update(clips.index(row));
                   });
    }
    return std::nullopt;
}
