/*
 * Draws the rows of the sets list and supplies the live card that replaces the drawing in one of
 * them. Painting, hit testing and the card all take their geometry from DuplicateSetLook, so a
 * press on a painted photo finds the same photo that the card shows there. Missing thumbnails are
 * requested while painting, and their arrival repaints the rows that contain the file.
 */
#include "UI/AI/DuplicateSetDelegate.h"

#include "UI/AI/DuplicateSetLook.h"
#include "UI/AI/DuplicateSetsModel.h"
#include "UI/AI/DuplicateTexts.h"
#include "UI/Components/MediaThumbnail.h"
#include "UI/Components/WhenResult.h"

#include "DesignSystem/Glass.h"
#include "Util/ThumbnailCache.h"

#include <QAbstractItemView>
#include <QPainter>

namespace {

const pv::GlassSpec cardGlass{pv::GlassSpec::Shape::rounded, double(DuplicateSetLook::cardRadius), false, false};

} // namespace

DuplicateSetDelegate::DuplicateSetDelegate(ThumbnailCache &thumbnails, const DuplicateSetsModel &sets,
                                           DuplicateGroupCard::Actions actions, QAbstractItemView *view)
    : QStyledItemDelegate(view), m_thumbnails(thumbnails), m_sets(sets), m_actions(std::move(actions)), m_view(view)
{
}

int DuplicateSetDelegate::rowHeight()
{
    return DuplicateSetLook::gap + DuplicateSetLook::cardHeight();
}

QRect DuplicateSetDelegate::cardRect(const QRect &rowRect)
{
    // The gap lies above the card and is part of the row, so the first card has one above it too.
    return {rowRect.left(), rowRect.top() + DuplicateSetLook::gap, rowRect.width(), DuplicateSetLook::cardHeight()};
}

DuplicateSetDelegate::Hit DuplicateSetDelegate::hitAt(const QModelIndex &index, const QRect &rowRect,
                                                      const QPoint &point) const
{
    if (!index.isValid())
        return {};
    const DuplicateSetsModel::Set &set = m_sets.set(index.row());
    // Only the strip's rectangle is used here, so the heading texts are left empty.
    const DuplicateSetLook::Parts parts = DuplicateSetLook::parts(cardRect(rowRect), {}, {});
    if (!parts.strip.contains(point))
        return {};
    // Photo rectangles are relative to the strip, so the point is moved there first: a strip
    // starting at x = 20 turns a point at x = 50 into 30.
    const QPoint inStrip = point - parts.strip.topLeft();
    for (int i = 0; i < int(set.members.size()); ++i) {
        const QRect thumb = DuplicateSetLook::thumbRect(i);
        // The eye is tested before its photo, because it lies within it and the photo would
        // otherwise claim the point.
        if (DuplicateSetLook::eyeRect(thumb).contains(inStrip))
            return {i, true};
        if (thumb.contains(inStrip))
            return {i, false};
    }
    return {};
}

QSize DuplicateSetDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return {m_view->viewport()->width(), rowHeight()};
}

void DuplicateSetDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // As wide as the list, whatever width the rows were last laid out at.
    const QRect row(0, option.rect.top(), m_view->viewport()->width(), option.rect.height());
    const QRect card = cardRect(row);
    painter->save();
    pv::paintGlass(*painter, m_view, card, cardGlass);
    // The card's controls are see-through around the photos, so painting the texts and photos here
    // as well would show them twice. The early return needs its own restore to match the save.
    if (m_view->isPersistentEditorOpen(index)) {
        painter->restore();
        return;
    }
    const DuplicateSetsModel::Set &set = m_sets.set(index.row());
    const QString title = DuplicateSetsModel::title(index.row());
    const QString count = DuplicateTexts::groupHeading(set.duplicateCount);
    const DuplicateSetLook::Parts parts = DuplicateSetLook::parts(card, title, count);
    DuplicateSetLook::paintText(*painter, m_view, parts.title, title, true, false);
    DuplicateSetLook::paintText(*painter, m_view, parts.count, count, false, false);

    // Photos that overlap the strip's edge are cut off there, as the card's scroll area does.
    painter->setClipRect(parts.strip, Qt::IntersectClip);
    const QPoint origin = parts.strip.topLeft();
    for (int i = 0; i < int(set.members.size()); ++i) {
        const QRect thumb = DuplicateSetLook::thumbRect(i).translated(origin);
        // Leaving out the photos beyond the strip also keeps thumbnail() from starting loads for
        // pictures that are not in sight.
        if (thumb.left() > parts.strip.right() || thumb.right() < parts.strip.left())
            continue;
        const FileItem &file = set.members.at(i);
        const bool keeper = file.id == set.keeperID;
        MediaThumbnail::paintTile(*painter, m_view, thumb, file.kind, thumbnail(file.url), DuplicateSetLook::thumbRadius);
        DuplicateSetLook::paintFace(*painter, m_view, thumb, keeper);
        DuplicateSetLook::paintEye(*painter, DuplicateSetLook::eyeRect(thumb), false);
        DuplicateSetLook::paintText(*painter, m_view, DuplicateSetLook::roleRect(thumb, keeper),
                                    DuplicateSetLook::roleText(keeper), false, keeper);
    }
    painter->restore();
}

QWidget *DuplicateSetDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    return new DuplicateGroupCard(m_thumbnails, m_actions, parent);
}

void DuplicateSetDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // The cast holds because createEditor makes nothing but these cards. Qt calls this when the
    // card opens, and again when its row alone reports changed data, which is how a new keeper
    // reaches an open card.
    static_cast<DuplicateGroupCard *>(editor)->setSet(DuplicateSetsModel::title(index.row()), m_sets.set(index.row()));
}

void DuplicateSetDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                                const QModelIndex &) const
{
    // The same rectangle as in paint, so the controls lie exactly on the glass.
    editor->setGeometry(cardRect(QRect(0, option.rect.top(), m_view->viewport()->width(), option.rect.height())));
}

std::optional<QImage> DuplicateSetDelegate::thumbnail(const QUrl &url) const
{
    if (auto image = m_thumbnails.cached(url, DuplicateSetLook::thumbnailSize))
        return image;
    // Painting happens often while a load is under way; remembering the address keeps each repaint
    // from starting another load.
    if (!m_asked.contains(url)) {
        m_asked.insert(url);
        whenResult(m_thumbnails.image(url, DuplicateSetLook::thumbnailSize), m_view,
                   [this, url](const std::optional<QImage> &image) {
                       if (image)
                           repaintRowsOf(url);
                   });
    }
    return std::nullopt;
}

void DuplicateSetDelegate::repaintRowsOf(const QUrl &url) const
{
    for (int row = 0; row < m_sets.rowCount(); ++row)
        for (const FileItem &file : m_sets.set(row).members)
            if (file.url == url) {
                // One update covers the whole row, so the search goes on with the next set, which
                // may hold the same file.
                m_view->update(m_sets.index(row));
                break;
            }
}
