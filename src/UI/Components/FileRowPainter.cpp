/*
 * Turns one row's spec into pixels in three steps: `from` picks the strings and flags for the
 * job's state, `of` turns them into rectangles, and `paint` draws into those rectangles. The
 * optional fields of the content steer both measuring and drawing, so a new trailing part needs a
 * branch in `of` and one in `paint`. Figures and failure messages are measured and drawn by the
 * same rules here, which keeps the drawn text inside the room reserved for it.
 */
#include "UI/Components/FileRowPainter.h"

#include "UI/Components/AccentProgressBar.h"
#include "UI/Components/MediaThumbnail.h"
#include "UI/Components/RemoveButton.h"

#include "DesignSystem/Colors.h"
#include "DesignSystem/Readable.h"
#include "DesignSystem/Shape.h"
#include "DesignSystem/Symbols.h"
#include "DesignSystem/Typography.h"
#include "Util/Format.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QWidget>

#include <cmath>

namespace {

constexpr double marginX = 16;
constexpr double marginY = 12;
constexpr double gap = 12;
constexpr double markSize = 16;
// At 44 high in the 48-point line, the tile leaves 2 points free above and below.
constexpr QSizeF thumbnailSize(72, 44);

// In fonts with proportional digits a "1" can be narrower than an "8"; the widest of the ten
// serves as the common cell.
double widestDigit(const QFontMetricsF &metrics)
{
    double widest = 0;
    for (char digit = '0'; digit <= '9'; ++digit)
        widest = std::max(widest, metrics.horizontalAdvance(QLatin1Char(digit)));
    return widest;
}

/// The width of a figure whose digits each take the widest digit's cell, so changing figures keep their width.
double figureWidth(const QFont &font, const QString &text)
{
    const QFontMetricsF metrics(font);
    const double cell = widestDigit(metrics);
    double width = 0;
    // Only digits share the cell, so "41 MB" and "58 MB" come out equally wide, while a further
    // digit still widens the figure.
    for (const QChar ch : text)
        width += ch.isDigit() ? cell : metrics.horizontalAdvance(ch);
    return std::ceil(width);
}

// Draws character by character with the advances that `figureWidth` sums, so both must treat
// digits alike or the text leaves its rectangle.
void drawFigure(QPainter &painter, const QFont &font, const QRectF &rect, const QString &text)
{
    const QFontMetricsF metrics(font);
    const double cell = widestDigit(metrics);
    double x = rect.left();
    // Drawing at a point takes the baseline, not the top: the font's height is centred in the
    // rectangle, then its ascent is added. With a rectangle 20 high, a font height of 16 and an
    // ascent of 12, the baseline lies 2 + 12 = 14 below the top.
    const double baseline = rect.top() + (rect.height() - metrics.height()) / 2 + metrics.ascent();
    painter.setFont(font);
    for (const QChar ch : text) {
        const double advance = ch.isDigit() ? cell : metrics.horizontalAdvance(ch);
        // Centres a narrow digit in its cell: a digit 6 wide in a cell of 8 starts 1 point in.
        const double inset = ch.isDigit() ? (cell - metrics.horizontalAdvance(ch)) / 2 : 0;
        painter.drawText(QPointF(x + inset, baseline), QString(ch));
        x += advance;
    }
}

/// Lays out `text` in at most two lines `width` wide; its height.
double wrappedHeight(const QString &text, const QFont &font, double width, QTextLayout *drawn = nullptr)
{
    QTextLayout local(text, font);
    // A caller that wants to draw passes its own layout and gets the lines left in it. That layout
    // must already hold the same text and font, because neither is set on it here.
    QTextLayout &layout = drawn ? *drawn : local;
    // Lines end at the right edge, where the message stands as the row's outermost part.
    QTextOption option(Qt::AlignRight);
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    double height = 0;
    // Text beyond the second line gets no line, so it is neither measured nor drawn.
    for (int lines = 0; lines < 2; ++lines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    // The result is at least one line of the font, rounded up to whole points.
    return std::ceil(std::max(height, QFontMetricsF(font).height()));
}

QColor textColor(const QWidget *style, pv::TypeToken token)
{
    // A token with a colour of its own wins; otherwise the text takes the widget palette's window
    // text colour.
    if (const std::optional<pv::Dyn> own = pv::foreground(token))
        return pv::color(style, *own);
    return style->palette().color(QPalette::WindowText);
}

double lineHeightOf(pv::TypeToken token) { return std::ceil(QFontMetricsF(pv::font(token)).height()); }

} // namespace

// At most one branch fills the trailing fields, so the parts of two states never mix. A state that
// matches no branch leaves just the name, description and kind.
FileRowContent FileRowContent::from(const FileRowSpec &spec)
{
    FileRowContent content;
    content.name = spec.file.displayName();
    content.description = spec.file.metadataLine();
    content.kind = spec.file.kind;
    const std::optional<JobState> &state = spec.state;
    // A missing state and a pending one look the same: both still offer the estimate and the
    // removal.
    const bool beforeRun = !state || state->isPending();
    if (beforeRun) {
        if (spec.estimateBytes)
            content.estimate = QStringLiteral("~") + Format::bytes(*spec.estimateBytes);
        content.removable = bool(spec.onRemove);
    } else if (state->isRunning()) {
        if (spec.etaSeconds)
            content.timeLeft = Format::timeLeft(*spec.etaSeconds);
        content.progress = state->progress();
    } else if (state->isDone()) {
        // A finished job without a result is formatted as 0 bytes, so the done row still has a
        // size beside its mark.
        content.outputSize = Format::bytes(state->result() ? state->result()->outputBytes : 0);
    } else if (state->isFailed()) {
        content.failure = state->message();
    }
    return content;
}

FileRowGeometry FileRowGeometry::of(const FileRowContent &content, const QRectF &row)
{
    FileRowGeometry g;
    g.line = QRectF(row.left() + marginX, row.top() + marginY, row.width() - 2 * marginX, FileRowPainter::lineHeight);
    g.thumbnail = QRectF(g.line.left(), g.line.center().y() - thumbnailSize.height() / 2, thumbnailSize.width(),
                         thumbnailSize.height());

    // The trailing parts, laid out from the right edge leftwards.
    const bool beforeRun = !content.timeLeft && !content.progress && !content.outputSize && !content.failure;
    // Read from the content alone: when no field of a started job is set, the estimate and the
    // remove button stand 12 apart instead of 8.
    const double spacing = beforeRun ? 12 : 8;
    double right = g.line.right();
    bool first = true;
    // Each call takes room from the right edge, so the order of the calls is the order from right
    // to left, with spacing before every part but the first. In a row 600 wide starting at 0,
    // `right` begins at 584: the done mark takes 568 to 584, and an output size 50 wide takes 510
    // to 560.
    const auto place = [&](QRectF &rect, QSizeF size) {
        if (!first)
            right -= spacing;
        first = false;
        rect = QRectF(right - size.width(), g.line.center().y() - size.height() / 2, size.width(), size.height());
        right -= size.width();
    };
    const double secondaryHeight = lineHeightOf(pv::TypeToken::secondary);
    if (content.failure) {
        const QFont font = pv::font(pv::TypeToken::secondary);
        // A short message takes its own width; one that would need 300 points is held to 220 and
        // wraps. `paint` lays the text out again at this width, so the line breaks match the
        // height measured here.
        const double width =
            std::min<double>(FileRowPainter::messageWidth, std::ceil(QFontMetricsF(font).horizontalAdvance(*content.failure)));
        place(g.message, {width, wrappedHeight(*content.failure, font, width)});
        place(g.failedMark, {markSize, markSize});
    }
    if (content.outputSize) {
        place(g.doneMark, {markSize, markSize});
        place(g.outputSize, {figureWidth(pv::font(pv::TypeToken::bodyEmphasis), *content.outputSize),
                             lineHeightOf(pv::TypeToken::bodyEmphasis)});
    }
    if (content.timeLeft)
        place(g.timeLeft, {figureWidth(pv::font(pv::TypeToken::secondary), *content.timeLeft), secondaryHeight});
    if (content.removable)
        place(g.remove, {RemoveButton::diameter, RemoveButton::diameter});
    if (content.estimate)
        place(g.estimate, {figureWidth(pv::font(pv::TypeToken::secondary), *content.estimate), secondaryHeight});

    const double textsLeft = g.thumbnail.right() + gap;
    // Texts stop 24 points before the last part placed. In the example above they run from 100 to
    // 486. The lower bound turns a row too narrow for them into texts of width 0 rather than a
    // negative width.
    const double textsRight = std::max(textsLeft, right - 2 * gap);
    const double nameHeight = lineHeightOf(pv::TypeToken::bodyEmphasis);
    // Name, 4-point gap and description are centred as one block: heights of 17 and 15 make 36, so
    // the name starts 18 above the line's centre.
    const double top = g.line.center().y() - (nameHeight + 4 + secondaryHeight) / 2;
    g.name = QRectF(textsLeft, top, textsRight - textsLeft, nameHeight);
    g.description = QRectF(textsLeft, top + nameHeight + 4, textsRight - textsLeft, secondaryHeight);

    // The bar lies below the line, across its full width, and moves nothing in the line itself.
    if (content.progress)
        g.progress = QRectF(g.line.left(), g.line.bottom() + 8, g.line.width(), AccentProgressBar::barHeight);
    return g;
}

namespace FileRowPainter {

// Adds the same 8 points and bar height that `FileRowGeometry::of` puts below the line. Change one
// without the other and the bar no longer keeps the bottom margin.
int rowHeight(const FileRowContent &content)
{
    return int(2 * marginY) + lineHeight + (content.progress ? 8 + AccentProgressBar::barHeight : 0);
}

void paint(QPainter &painter, const QWidget *style, const QRectF &row, const FileRowContent &content,
           const std::optional<QImage> &thumbnail, double hoverFill, Parts parts)
{
    // The painter belongs to the caller, so the pen, font and render hint changed below are put
    // back at the end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (hoverFill > 0) {
        QColor fill = pv::color(style, Palette::quaternary);
        // Scales the colour's own opacity instead of replacing it: an alpha of 0.08 at half hover
        // becomes 0.04. The cap keeps a larger `hoverFill` from going past the full colour.
        fill.setAlphaF(fill.alphaF() * std::min(hoverFill, 1.0));
        painter.fillPath(pv::shape::rounded(row, 10), fill);
    }
    const FileRowGeometry g = FileRowGeometry::of(content, row);
    if (parts.testFlag(Part::thumbnail))
        MediaThumbnail::paintTile(painter, style, g.thumbnail.toRect(), content.kind, thumbnail, thumbnailRadius);

    const QFont nameFont = pv::font(pv::TypeToken::bodyEmphasis);
    const QFont secondaryFont = pv::font(pv::TypeToken::secondary);
    painter.setFont(nameFont);
    painter.setPen(pv::readableColor(painter, style, textColor(style, pv::TypeToken::bodyEmphasis), g.name));
    // Eliding in the middle keeps both the start of the name and its extension in view; the
    // description loses its end instead.
    painter.drawText(g.name, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(nameFont).elidedText(content.name, Qt::ElideMiddle, g.name.width()));
    painter.setFont(secondaryFont);
    const QColor secondary = textColor(style, pv::TypeToken::secondary);
    painter.setPen(pv::readableColor(painter, style, secondary, g.description));
    painter.drawText(g.description, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(secondaryFont).elidedText(content.description, Qt::ElideRight, g.description.width()));

    if (content.estimate) {
        painter.setPen(pv::readableColor(painter, style, secondary, g.estimate));
        drawFigure(painter, secondaryFont, g.estimate, *content.estimate);
    }
    if (content.timeLeft) {
        painter.setPen(pv::readableColor(painter, style, secondary, g.timeLeft));
        drawFigure(painter, secondaryFont, g.timeLeft, *content.timeLeft);
    }
    // The geometry reserves the button's room even when this part is left out, so the texts do not
    // run under a button drawn by a child widget.
    if (content.removable && parts.testFlag(Part::removeButton))
        RemoveButton::paint(painter, g.remove);

    // The symbols are requested at the device's pixel ratio, to suit high-density screens.
    const qreal ratio = painter.device()->devicePixelRatioF();
    if (content.outputSize) {
        // `nameFont` is the bodyEmphasis font, the one `of` measured this figure with; another
        // font here would not fit the rectangle.
        painter.setPen(pv::readableColor(painter, style, textColor(style, pv::TypeToken::bodyEmphasis), g.outputSize));
        drawFigure(painter, nameFont, g.outputSize, *content.outputSize);
        painter.drawPixmap(g.doneMark.topLeft(),
                           pv::symbolPixmap(QStringLiteral("checkmark.circle.fill"), int(markSize), Palette::accent, ratio));
    }
    if (content.failure) {
        const QColor error = pv::color(style, Palette::error);
        painter.drawPixmap(g.failedMark.topLeft(),
                           pv::symbolPixmap(QStringLiteral("exclamationmark.triangle.fill"), int(markSize), error, ratio));
        // The layout is filled by the same helper that measured it, at the measured width, and
        // then drawn from the rectangle's top left corner.
        QTextLayout layout(*content.failure, secondaryFont);
        wrappedHeight(*content.failure, secondaryFont, g.message.width(), &layout);
        painter.setPen(pv::readableColor(painter, style, error, g.message));
        layout.draw(&painter, g.message.topLeft());
    }

    if (content.progress)
        AccentProgressBar::paint(painter, style, g.progress, *content.progress);
    painter.restore();
}

} // namespace FileRowPainter
