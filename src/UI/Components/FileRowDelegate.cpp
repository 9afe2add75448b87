/*
 * Paints list rows without a widget per row and loads their thumbnails on demand. A paint that
 * finds no cached picture starts a request and draws the row without it; the answer triggers a
 * repaint, which asks the cache again. Requests waiting in m_pending end by being answered, by
 * their deadline, or by dropHidden when their rows leave the view. Clicks and tooltips on the
 * remove button are worked out from the same geometry helper as the row's layout.
 */
#include "UI/Components/FileRowDelegate.h"

#include "UI/Components/RemoveButton.h"

#include "Util/ThumbnailCache.h"

#include <QAbstractItemModel>
#include <QHelpEvent>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTimer>
#include <QTextDocument>
#include <QToolTip>

FileRowDelegate::FileRowDelegate(ThumbnailCache &cache, QListView *view, SpecAt specAt)
    : QStyledItemDelegate(view), m_cache(cache), m_view(view), m_specAt(std::move(specAt))
{
    // Rows that scroll out of view, or leave the model, stop waiting for their thumbnails.
    connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { dropHidden(); });
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { dropHidden(); });
    if (QAbstractItemModel *model = view->model()) {
        connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { dropHidden(); });
        connect(model, &QAbstractItemModel::modelReset, this, [this] { dropHidden(); });
        connect(model, &QAbstractItemModel::layoutChanged, this, [this] { dropHidden(); });
    }
}

FileRowDelegate::~FileRowDelegate()
{
    // keys() returns a copy, so drop can remove entries from the hash during the loop.
    for (const QString &key : m_pending.keys())
        drop(key);
}

void FileRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const FileRowSpec spec = m_specAt(index);
    const FileRowContent content = FileRowContent::from(spec);
    std::optional<QImage> thumbnail = m_cache.cached(spec.file.url, requestSize);
    // Only local files are requested; a row with any other URL is painted without a picture.
    if (!thumbnail && spec.file.url.isLocalFile())
        request(spec.file.url, index);
    const QWidget *style = option.widget ? option.widget : m_view;
    const double hover = option.state.testFlag(QStyle::State_MouseOver) ? 1.0 : 0.0;
    // No child widgets exist here, so the painter is told to draw the thumbnail and remove button
    // as well.
    FileRowPainter::paint(*painter, style, option.rect, content, thumbnail, hover,
                          FileRowPainter::Part::thumbnail | FileRowPainter::Part::removeButton);
}

QSize FileRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return {option.rect.width(), FileRowPainter::rowHeight(FileRowContent::from(m_specAt(index)))};
}

void FileRowDelegate::request(const QUrl &url, const QModelIndex &index) const
{
    const QString key = ThumbnailCache::key(url, requestSize);
    // Rows are repainted often while a picture loads, and this keeps each key to one request at a
    // time.
    if (m_pending.contains(key))
        return;
    auto pending = std::make_shared<Pending>();
    // A persistent index follows the row when others are inserted or removed, and turns invalid
    // when the row itself goes.
    pending->index = QPersistentModelIndex(index);
    pending->future = m_cache.image(url, requestSize);
    if (pending->future.isFinished())
        return; // answered at once: nothing to show (a stored picture would have been found above)
    ++m_requestsStarted;
    pending->deadline = std::make_unique<QTimer>();
    pending->deadline->setSingleShot(true);
    connect(pending->deadline.get(), &QTimer::timeout, this, [this, key] { drop(key); });
    pending->deadline->start(loadDeadline);
    m_pending.insert(key, pending);
    // The continuation needs a non-const object as its context: it then runs on the delegate's
    // thread, and not at all once the delegate is destroyed.
    auto *self = const_cast<FileRowDelegate *>(this);
    // The weak pointer lets drop free the record. A shared one would form a cycle, as the record
    // holds the future and the future would hold the record.
    pending->future.then(self, [self, key, weak = std::weak_ptr<Pending>(pending)](const std::optional<QImage> &image) {
        const std::shared_ptr<Pending> done = weak.lock();
        // Comparing records, not just keys, matters when a request was dropped and the same file
        // asked for again: the old answer must not remove the newer entry.
        if (!done || self->m_pending.value(key) != done)
            return; // dropped
        self->m_pending.remove(key);
        // A finished load without a picture clears its entry but is not counted as answered, and
        // asks for no repaint.
        if (!image)
            return;
        ++self->m_requestsAnswered;
        // The row may have left the model while its picture was loading.
        if (done->index.isValid())
            self->m_view->update(done->index);
    });
}

void FileRowDelegate::drop(const QString &key) const
{
    // Taking an unknown key yields null, so dropping twice does nothing. The entry leaves the hash
    // before the cancel, so a late answer finds no match.
    const std::shared_ptr<Pending> pending = m_pending.take(key);
    if (pending && pending->future.isRunning())
        pending->future.cancel();
}

void FileRowDelegate::dropHidden() const
{
    const QRect visible = m_view->viewport()->rect();
    for (const QString &key : m_pending.keys()) {
        // The reference stays good because the hash still holds the record. After drop it may
        // dangle, so it must not be used past that call.
        const QPersistentModelIndex &index = m_pending.value(key)->index;
        // Both rectangles are in viewport coordinates. A row that is only partly visible still
        // intersects and keeps its request.
        if (!index.isValid() || !m_view->visualRect(index).intersects(visible))
            drop(key);
    }
}

bool FileRowDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                  const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const FileRowSpec spec = m_specAt(index);
        const FileRowContent content = FileRowContent::from(spec);
        QPainterPath circle;
        // Testing the ellipse leaves out the corners of its box: with a 20-pixel circle, a point 1
        // pixel in from both edges is about 12.7 from the centre, beyond the radius of 10.
        circle.addEllipse(FileRowGeometry::of(content, option.rect).remove);
        if (mouse->button() == Qt::LeftButton && content.removable && circle.contains(mouse->position())) {
            // The spec is a local copy, so the callback stays alive even if it removes this very
            // row.
            spec.onRemove();
            // Returns at once, because the index may no longer be valid after a removal.
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool FileRowDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                const QModelIndex &index)
{
    if (event->type() == QEvent::ToolTip) {
        const FileRowContent content = FileRowContent::from(m_specAt(index));
        const FileRowGeometry geometry = FileRowGeometry::of(content, option.rect);
        const bool onRemove = content.removable && geometry.remove.contains(event->pos());
        // The name is converted from plain text, so one containing "<b>" is shown literally and
        // not read as markup.
        QToolTip::showText(event->globalPos(), onRemove ? QStringLiteral("Remove from the list")
                                                            : Qt::convertFromPlainText(content.name, Qt::WhiteSpaceNormal),
                           view);
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}
