/*
 * Computes the geometry of a set's card and paints its parts from the constants in the header.
 * Text is measured with the same fonts that paintText() draws with, so the boxes from parts(),
 * roleRect() and naturalWidth() fit what is painted into them. The rect functions keep no state
 * and work in whatever coordinates the caller's card or thumb is in. Each paint function saves and
 * restores the painter, so they can be called in a row without leaking a pen, brush or font into
 * the next one.
 */
#include "UI/AI/DuplicateSetLook.h"

#include "DesignSystem/Colors.h"
#include "DesignSystem/Kit/LabelText.h"
#include "DesignSystem/Readable.h"
#include "DesignSystem/Shape.h"
#include "DesignSystem/Symbols.h"
#include "DesignSystem/Tokens/Palette.h"
#include "DesignSystem/Typography.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QWidget>

#include <cmath>

namespace DuplicateSetLook {

namespace {

QFont fontOf(bool emphasis)
{
    return pv::font(emphasis ? pv::TypeToken::bodyEmphasis : pv::TypeToken::secondary);
}

/// A one-line text's box as the kit's label asks for it: its natural width and its line height, rounded up.
QSize textSize(const QString &text, bool emphasis)
{
    const QFont font = fontOf(emphasis);
    return {int(std::ceil(pv::naturalTextWidth(text, font, false))), int(std::ceil(QFontMetricsF(font).height()))};
}

} // namespace

// Takes the taller of the two heading fonts, so title and count share one row height. The sample
// words don't matter: textSize() takes its height from the font, not from the letters.
int headingHeight()
{
    return std::max(textSize(QStringLiteral("Set"), true).height(), textSize(QStringLiteral("keep"), false).height());
}

// With a heading 20 high this is 16 + 20 + 12 + 116 + 16 = 180; the strip's 116 is 78 + 4 + 20 +
// 14.
int cardHeight()
{
    return padding + headingHeight() + headingSpacing + stripHeight + padding;
}

Parts parts(const QRect &card, const QString &title, const QString &count)
{
    const int heading = headingHeight();
    const QSize titleSize = textSize(title, true);
    const QSize countSize = textSize(count, false);
    const int top = card.top() + padding;
    Parts result;
    result.title = QRect(card.left() + padding, top, titleSize.width(), heading);
    // QRect::right() is the last pixel inside, hence the + 1 to reach the outer edge. A card at x
    // 0, 400 wide, with a count 90 wide puts it at 399 + 1 - 16 - 90 = 294.
    result.count = QRect(card.right() + 1 - padding - countSize.width(), top, countSize.width(), heading);
    result.strip = QRect(card.left() + padding, top + heading + headingSpacing, card.width() - 2 * padding, stripHeight);
    return result;
}

int stripWidth(int count)
{
    // Three entries take 3 * 104 + 2 * 12 = 336. Without the test, no entries would give -12, one
    // spacing too few.
    return count <= 0 ? 0 : count * thumbWidth + (count - 1) * entrySpacing;
}

QRect thumbRect(int index)
{
    return {index * (thumbWidth + entrySpacing), 0, thumbWidth, thumbHeight};
}

QRect eyeRect(const QRect &thumb)
{
    return {thumb.left() + 4, thumb.top() + 4, 18, 18};
}

QRect checkRect(const QRect &thumb)
{
    // The 20 is the mark's 16 plus a margin of 4: over a photo at x 0 the mark covers 84 to 99 and
    // leaves 100 to 103 free.
    return {thumb.right() + 1 - 20, thumb.top() + 4, 16, 16};
}

QString roleText(bool keeper)
{
    return keeper ? QStringLiteral("Keep") : QStringLiteral("Duplicate");
}

QRect roleRect(const QRect &thumb, bool keeper)
{
    const int width = textSize(roleText(keeper), false).width();
    const int top = thumb.bottom() + 1 + roleSpacing;
    // A text wider than the photo gets a left edge before the photo's own and sticks out on both
    // sides. The height is what the strip has left under the photo, 116 - 78 - 4 = 34.
    return {thumb.left() + (thumb.width() - width) / 2, top, width, stripHeight - thumbHeight - roleSpacing};
}

int naturalWidth(const QString &title, const QString &count, int members, const QWidget *style)
{
    // A horizontal scroll view asks for its content up to 36 lines of the window's font.
    const int limit = 36 * style->fontMetrics().height();
    const int heading = textSize(title, true).width() + headingSpacing + textSize(count, false).width();
    // With a font 16 high the limit is 576: five entries (568) count in full, six (684) are cut to
    // 576. The heading is never cut, so a long one can still make the card wider.
    return 2 * padding + std::max(heading, std::min(stripWidth(members), limit));
}

void paintFace(QPainter &painter, const QWidget *style, const QRect &thumb, bool keeper)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(thumb);
    if (!keeper) {
        // Duplicates are drawn at 70 %: the window colour laid over at 30 %.
        QColor veil = style->palette().color(QPalette::Window);
        veil.setAlphaF(0.3);
        painter.fillPath(pv::shape::rounded(box, thumbRadius), veil);
    }
    const double width = keeper ? 2 : 1;
    painter.setPen(QPen(keeper ? Palette::accent : pv::color(style, Palette::separator), width));
    painter.setBrush(Qt::NoBrush);
    // A pen draws half its width on either side of the path, so the path is moved in by that half
    // to keep the border within the photo's box.
    painter.drawPath(pv::shape::rounded(box.adjusted(width / 2, width / 2, -width / 2, -width / 2), thumbRadius));
    if (keeper) {
        const QRect check = checkRect(thumb);
        painter.drawPixmap(check.topLeft(), pv::symbolPixmap(QStringLiteral("checkmark.circle.fill"), check.width(),
                                                             Palette::accent, painter.device()->devicePixelRatioF()));
    }
    painter.restore();
}

void paintFocus(QPainter &painter, const QRect &thumb)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Palette::accent, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(pv::shape::rounded(QRectF(thumb).adjusted(1, 1, -1, -1), thumbRadius));
    painter.restore();
}

void paintEye(QPainter &painter, const QRect &eye, bool focused)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(focused ? QPen(Palette::accent, 1.5) : Qt::NoPen);
    // The alpha is int(140.25) = 140 out of 255.
    painter.setBrush(QColor(0, 0, 0, int(0.55 * 255)));
    painter.drawEllipse(QRectF(eye).adjusted(0.5, 0.5, -0.5, -0.5));
    // A 10-point symbol in the 18-point disc leaves 4 on each side, so this offset centres it; it
    // must change together with the size in eyeRect().
    painter.drawPixmap(eye.topLeft() + QPoint(4, 4),
                       pv::symbolPixmap(QStringLiteral("eye.fill"), 10, Qt::white, painter.device()->devicePixelRatioF()));
    painter.restore();
}

void paintText(QPainter &painter, const QWidget *style, const QRect &area, const QString &text, bool emphasis,
               bool accent)
{
    painter.save();
    painter.setFont(fontOf(emphasis));
    // The accent wins over the type style's own colour, and the palette's text colour stays when
    // the style has none.
    QColor ink = style->palette().color(QPalette::WindowText);
    if (accent)
        ink = Palette::accent;
    else if (const std::optional<pv::Dyn> own = pv::foreground(emphasis ? pv::TypeToken::bodyEmphasis : pv::TypeToken::secondary))
        ink = pv::color(style, *own);
    // Made readable as the live card's labels are, so that the painted set looks like the set in use.
    painter.setPen(pv::readableColor(painter, style, ink, QRectF(area)));
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, text);
    painter.restore();
}

} // namespace DuplicateSetLook
