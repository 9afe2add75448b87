#pragma once

#include <QRect>
#include <QString>

class QPainter;
class QWidget;

/// Where the parts of a set's card lie and how its photo tiles are drawn, shared by the painted rows of the
/// sets list and the real controls of the row being used, so the two look the same to the pixel. A card is a
/// heading ("Set 2" and "keep 1, remove n") over a strip of entries, each a 104 × 78 photo with its role
/// ("Keep" or "Duplicate") under it. GUI thread (fonts).
namespace DuplicateSetLook {

constexpr int cardRadius = 18;
constexpr int gap = 16;     ///< between cards, and between the summary and the first card
constexpr int padding = 16; ///< inside a card
constexpr int headingSpacing = 12;
constexpr int thumbWidth = 104;
constexpr int thumbHeight = 78;
constexpr int thumbRadius = 6;
constexpr int entrySpacing = 12;
constexpr int roleSpacing = 4;
constexpr int stripHeight = thumbHeight + roleSpacing + 20 + 14;
constexpr double thumbnailSize = 320; ///< points asked of the thumbnail cache

/// The parts of a card whose outline is `card`; entries are in the strip's own coordinates.
struct Parts {
    QRect title;
    QRect count;
    QRect strip;
};

int headingHeight();
int cardHeight();
Parts parts(const QRect &card, const QString &title, const QString &count);
/// The whole strip of `count` entries, unscrolled.
int stripWidth(int count);
/// The photo of entry `index` in strip coordinates.
QRect thumbRect(int index);
/// The eye button over a photo, 4 points in from its top-leading corner.
QRect eyeRect(const QRect &thumb);
/// The keeper's check mark, 4 points in from the photo's top-trailing corner.
QRect checkRect(const QRect &thumb);
/// The role text under a photo, as wide as the text and centred under it.
QRect roleRect(const QRect &thumb, bool keeper);
QString roleText(bool keeper);
/// The width a card asks for: its heading or its strip, the strip no wider than a scroll view's usual limit.
int naturalWidth(const QString &title, const QString &count, int members, const QWidget *style);

/// What lies over a photo: the veil of a duplicate (drawn at 70 %), the border (2 accent for the keeper, 1
/// separator otherwise) and the keeper's check mark.
void paintFace(QPainter &painter, const QWidget *style, const QRect &thumb, bool keeper);
/// The focus ring of a photo that has the keyboard focus.
void paintFocus(QPainter &painter, const QRect &thumb);
/// The eye on a black disc at 55 %, with a ring while it has the keyboard focus.
void paintEye(QPainter &painter, const QRect &eye, bool focused);
/// A text of a card, in the heading's emphasis or the secondary style (in the accent colour when `accent`),
/// placed as the kit's label places it.
void paintText(QPainter &painter, const QWidget *style, const QRect &area, const QString &text, bool emphasis,
               bool accent);

} // namespace DuplicateSetLook
