/*
 * Computes the rectangles of a row's parts and draws those parts straight onto a painter, without
 * widgets. parts() works inward from both ends of the row and leaves the texts what remains
 * between. paint() asks it once, then draws each part in its rectangle, sending the texts through
 * a Texts cache that the caller keeps between paints. Clips and pens are set between save and
 * restore, so the caller's painter state comes back unchanged.
 */
#include "UI/Video/MergeClipRowLook.h"

#include "UI/Components/MediaThumbnail.h"
#include "UI/Components/RemoveButton.h"

#include "DesignSystem/Colors.h"
#include "DesignSystem/Kit/LabelText.h"
#include "DesignSystem/Symbols.h"
#include "DesignSystem/Tokens/Palette.h"

#include <QPaintEngine>
#include <QPainter>
#include <QStringList>
#include <QWidget>

#include <cmath>

namespace MergeClipRowLook {

namespace {

// Rounded up so that a fraction of a pixel cannot cut the last digit: 9.5 gives the minimum of 16,
// and 23.2 gives 24.
int numberWidth(const QString &number)
{
    return std::max(numberMinWidth, int(std::ceil(pv::naturalTextWidth(number, pv::font(numberToken), true))));
}

/// The colour a label of `token` paints in: the token's own, else the inherited text colour.
QColor textColor(const QWidget *style, pv::TypeToken token)
{
    if (const std::optional<pv::Dyn> own = pv::foreground(token))
        return pv::color(style, *own);
    return style->palette().color(QPalette::WindowText);
}

} // namespace

QString gripSymbol() { return QStringLiteral("line.3.horizontal"); }

Parts parts(const QRect &row, const QString &number)
{
    // For a row of 600 by 68 at the origin with a number 16 wide, the number starts at 16, the
    // thumbnail at 44 and the texts at 128, while the remove button starts at 564 and the grip at
    // 538. The texts get 538 - 24 - 128 = 386.
    const QRect inner = row.adjusted(padX, padY, -padX, -padY);
    Parts parts;
    parts.number = QRect(inner.left(), inner.top(), numberWidth(number), inner.height());
    // QRect::right() is the last pixel inside, hence the + 1 here and in the sums below.
    parts.thumbnail = QRect(QPoint(parts.number.right() + 1 + spacing, inner.top()), thumbnailSize);
    parts.remove = QRect(inner.right() + 1 - removeSize, inner.top() + (inner.height() - removeSize) / 2, removeSize, removeSize);
    parts.grip = QRect(parts.remove.left() - spacing - gripSize, inner.top() + (inner.height() - gripSize) / 2, gripSize, gripSize);
    const int textsLeft = parts.thumbnail.right() + 1 + spacing;
    // A row below its minimum width gives zero rather than a negative width, and Texts::draw skips
    // such an empty area.
    const int textsWidth = std::max(0, parts.grip.left() - spacing - spacerMin - textsLeft);
    // (44 - 4) / 2 = 20 each, so the two lines and their gap fill the thumbnail's height exactly.
    const int lineHeight = (inner.height() - lineSpacing) / 2;
    parts.name = QRect(textsLeft, inner.top(), textsWidth, lineHeight);
    parts.facts = QRect(textsLeft, parts.name.bottom() + 1 + lineSpacing, textsWidth, lineHeight);
    return parts;
}

int minimumWidth(const QString &number)
{
    // With a number 16 wide this comes to 214, which leaves the texts no width at all.
    return 2 * padX + numberWidth(number) + spacing + thumbnailSize.width() + spacing + spacing + spacerMin + gripSize +
           spacing + removeSize;
}

Texts::Texts() = default;
Texts::~Texts() = default;

void Texts::draw(QPainter &painter, const QWidget *style, const QRect &area, const QString &text, pv::TypeToken token,
                 Qt::TextElideMode elide, bool monoDigits)
{
    if (area.isEmpty())
        return;
    // A widget may be painted into a backing surface, so the engine's device can differ from
    // painter.device(); its ratio is that of the pixels really written.
    const QPaintDevice *target = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    const qreal ratio = target ? target->devicePixelRatio() : style->devicePixelRatio();
    const int dpi = painter.device()->logicalDpiY();
    // Holds what the layout depends on; an input added below must be added here too, or a stale
    // layout is drawn. The separator keeps 12 and 3 apart from 1 and 23. Place and colour are left
    // out because they are applied at each draw.
    const QString key = QStringList{QString::number(int(token)), QString::number(area.width()), QString::number(area.height()),
                                    QString::number(int(elide)), QString::number(int(monoDigits)), QString::number(ratio),
                                    QString::number(dpi), style->font().key(), QString::number(int(painter.layoutDirection())), text}
                            .join(QChar(0));
    painter.save();
    // The layout is local to the area, so a row that has moved reuses it.
    painter.translate(area.topLeft());
    const QRectF local(QPointF(0, 0), QSizeF(area.size()));
    // Narrows the caller's clip instead of replacing it.
    painter.setClipRect(local, Qt::IntersectClip);
    auto kept = m_kept.find(key);
    if (kept == m_kept.end()) {
        // Checked only when a text is missing: with 400 kept, the next new one empties the cache
        // and is then its sole entry.
        if (m_kept.size() >= mostKept)
            m_kept.clear();
        // The inputs a `pv::Label` of this token, as large as `area`, lays its text out with.
        pv::LabelTextInputs inputs;
        inputs.text = text;
        inputs.font = pv::font(token);
        inputs.widgetFont = style->font();
        inputs.area = local;
        inputs.hintWidth = monoDigits ? 0 : int(std::ceil(pv::naturalTextWidth(text, inputs.font, false)));
        inputs.maxLines = 1;
        inputs.elide = elide;
        inputs.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        inputs.direction = painter.layoutDirection();
        inputs.monoDigits = monoDigits;
        inputs.devicePixelRatio = ratio;
        inputs.dpi = dpi;
        // The iterator has to be taken anew, as the earlier one marked the end and clear()
        // invalidates it.
        kept = m_kept.insert(key, std::make_shared<pv::LabelText>(std::move(inputs), painter));
    }
    painter.setPen(textColor(style, token));
    (*kept)->draw(painter);
    painter.restore();
}

void paintRules(QPainter &painter, const QWidget *style, const QRect &row, int position, bool targeted)
{
    if (position > 1)
        painter.fillRect(QRect(row.left(), row.top(), row.width(), 1), pv::color(style, Palette::hair));
    // Drawn after the hair, so the accent covers it; the first row has no hair but can still be
    // marked.
    if (targeted)
        painter.fillRect(QRect(row.left(), row.top(), row.width(), 2), Palette::accent);
}

void paint(QPainter &painter, const QWidget *style, const QRect &row, const Content &content,
           const std::optional<QImage> &thumbnail, bool targeted, Texts &texts)
{
    const QString number = QString::number(content.position);
    const Parts at = parts(row, number);
    painter.save();
    paintRules(painter, style, row, content.position, targeted);
    texts.draw(painter, style, at.number, number, numberToken, Qt::ElideRight, true);
    painter.save();
    // Confines the tile to its rectangle; the inner save and restore lift this clip again before
    // the texts are drawn.
    painter.setClipRect(at.thumbnail, Qt::IntersectClip);
    MediaThumbnail::paintTile(painter, style, at.thumbnail, FileKind::video, thumbnail, thumbnailRadius,
                              MediaThumbnail::ContentMode::fill, Qt::AlignCenter);
    painter.restore();
    texts.draw(painter, style, at.name, content.name, nameToken, Qt::ElideMiddle, false);
    texts.draw(painter, style, at.facts, content.facts, factsToken, Qt::ElideRight, false);
    const qreal ratio = painter.device()->devicePixelRatioF();
    painter.drawPixmap(at.grip.topLeft(), pv::symbolPixmap(gripSymbol(), gripSize, pv::color(style, Palette::tertiaryLabel), ratio));
    RemoveButton::paint(painter, QRectF(at.remove));
    painter.restore();
}

} // namespace MergeClipRowLook
