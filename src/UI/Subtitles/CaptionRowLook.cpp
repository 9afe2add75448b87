/*
 * Holds the measures, colours and painting of a caption row in free functions, so that a row made
 * of widgets and a row merely painted can come out alike. `parts` divides a row into time, text,
 * menu and timing strip, and `timingParts` divides that strip. `heightFor` goes the other way,
 * from a text and width to the height `parts` will need, so the two must count the same paddings
 * and timing height.
 */
#include "UI/Subtitles/CaptionRowLook.h"

#include "DesignSystem/Kit/LabelText.h"
#include "DesignSystem/Tokens/Palette.h"
#include "DesignSystem/Typography.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace CaptionRowLook {

namespace {

int timeHeight()
{
    return QFontMetrics(timeFont()).height() + 2 * timeTopPad;
}

int labelWidth(const QString &label)
{
    // As the kit's label asks for it.
    return int(std::ceil(pv::naturalTextWidth(label, timingFont(), false)));
}

} // namespace

QFont textFont()
{
    QFont font;
    font.setPixelSize(14); // 13.5 pt on the platform the look comes from; whole pixels read crisper here
    return font;
}

QFont timeFont()
{
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(11);
    return mono;
}

QFont timingFont()
{
    return pv::font(pv::TypeToken::secondary);
}

QSize menuSize()
{
    // Measured once from a button set up like the row's own menu button and kept for later calls.
    // The probe is a widget, so the application object must exist by the first call.
    static const QSize size = [] {
        QToolButton probe;
        probe.setAutoRaise(true);
        probe.setText(QStringLiteral("⋯"));
        return probe.sizeHint();
    }();
    return size;
}

Parts parts(const QRect &row, bool selected)
{
    const QRect inner = row.adjusted(padX, padY, -padX, -padY);
    // The timing strip takes its height from the text. The floor of 0 covers rows too low for
    // their padding, such as the zero-height one `heightFor` passes.
    const int line = std::max(0, inner.height() - (selected ? timingGap + timingRowHeight : 0));
    const QSize menu = menuSize();
    Parts result;
    result.time = QRect(inner.left(), inner.top(), timeWidth, timeHeight());
    // `QRect::right()` is the last pixel inside, hence the 1: with an inner area from 10 to 309
    // and a menu 20 wide, the menu starts at 290 and ends at 309.
    result.menu = QRect(QPoint(inner.right() + 1 - menu.width(), inner.top()), menu);
    const int textLeft = inner.left() + timeWidth + gap;
    result.text = QRect(textLeft, inner.top(), std::max(0, result.menu.left() - gap - textLeft), line);
    result.timing = QRect(inner.left(), inner.top() + line + timingGap, inner.width(), timingRowHeight);
    return result;
}

TimingParts timingParts(const QRect &timing)
{
    // Under the text: past the time and the gap after it.
    int x = timing.left() + timeWidth + gap;
    const int buttonTop = timing.top() + (timing.height() - stepperSize.height()) / 2;
    // `x` is captured by reference and moves on past each piece, so the "End" group begins where
    // the "Start" group stopped, and the order of the two calls is their order on screen.
    const auto group = [&](const QString &label, QRect &title, QRect &earlier, QRect &later) {
        const int width = labelWidth(label);
        title = QRect(x, timing.top(), width, timing.height());
        x += width + stepperSpacing;
        earlier = QRect(QPoint(x, buttonTop), stepperSize);
        x += stepperSize.width() + stepperSpacing;
        later = QRect(QPoint(x, buttonTop), stepperSize);
        x += stepperSize.width() + groupSpacing;
    };
    TimingParts result;
    group(QStringLiteral("Start"), result.startLabel, result.startEarlier, result.startLater);
    group(QStringLiteral("End"), result.endLabel, result.endEarlier, result.endLater);
    return result;
}

int heightFor(const QString &text, int width, bool selected)
{
    // Zero height and no selection will do here, since the text's width depends on the row's width
    // alone. The minimum of 40 keeps very narrow rows from wrapping against a width of zero.
    const int textWidth = std::max(40, parts(QRect(0, 0, width, 0), false).text.width());
    const QFontMetrics metrics(textFont());
    int lines = 0;
    for (const QString &line : text.split(u'\n')) {
        // Every caption is measured when captions arrive: a line that fits needs no wrapping layout.
        if (metrics.horizontalAdvance(line) <= textWidth)
            lines += 1;
        else
            lines += std::max(1, metrics.boundingRect(QRect(0, 0, textWidth, 10000), Qt::TextWordWrap, line).height()
                                     / metrics.height());
    }
    // An empty text splits into one empty line and counts as 1. A first line that wraps to 2 plus
    // a short second line makes 3, held to 2, so the field's height has two possible values.
    lines = std::clamp(lines, 1, 2);
    // The field's own frame adds a few pixels around its lines.
    const int field = lines * (metrics.height() + lineSpacing) + 6;
    // Adds the same gap and strip height that `parts` takes off for a selected row, so selecting a
    // caption leaves its text as much room as before.
    return 2 * padY + field + (selected ? timingGap + timingRowHeight : 0);
}

// The order is the precedence: a selected row that also matches the search shows the pill, and
// hover shows on rows with neither. No value means nothing is painted.
std::optional<pv::Dyn> fill(bool pill, bool match, bool hovering)
{
    if (pill)
        return Palette::sel;
    if (match)
        return Palette::emberSoft;
    if (hovering)
        return Palette::glass2;
    return std::nullopt;
}

QColor timeColor(const QWidget *style, bool pill)
{
    // On the pill the grey is fixed and `style` is not consulted; elsewhere the colour is looked
    // up for the widget.
    return pill ? QColor(0x9A, 0x9D, 0xA3) : pv::color(style, Palette::fg3);
}

QColor textColor(const QWidget *style, bool pill)
{
    return pill ? Palette::selFg : pv::color(style, Palette::fg);
}

QColor menuColor(const QWidget *style, bool pill)
{
    // The dots read on the light pill and on the list's glass alike.
    return pill ? Palette::selFg : pv::color(style, Palette::fg2);
}

QColor timingLabelColor()
{
    return {0x5A, 0x5D, 0x63};
}

void paintTime(QPainter &painter, const QRect &time, const QString &text, const QColor &color)
{
    // Saved and restored so that the font and pen do not carry over into what the caller paints
    // next.
    painter.save();
    painter.setFont(timeFont());
    painter.setPen(color);
    // The top padding is the one `timeHeight` counts, so the text sits inside the rectangle
    // `parts` gives the time.
    painter.drawText(time.adjusted(0, timeTopPad, 0, 0), Qt::AlignLeft | Qt::AlignTop, text);
    painter.restore();
}

void paintFill(QPainter &painter, const QWidget *style, const QRect &row, const pv::Dyn &fill)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(row), radius, radius);
    painter.fillPath(path, pv::color(style, fill));
    painter.restore();
}

} // namespace CaptionRowLook
