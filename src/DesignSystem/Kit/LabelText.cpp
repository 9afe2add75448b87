/*
 * Decides where a label's glyphs go at construction and replays that result on each draw. The
 * constructor picks one route: wrapped lines, one run that may have been shrunk or elided, or mono
 * digits placed character by character. Each route fills the list of placed lines, whose layouts
 * the object keeps; a few texts are instead recorded with their font for the painter to draw
 * itself. Drawing measures nothing and reads only what the constructor stored, so changed inputs
 * need a new object.
 */
#include "DesignSystem/Kit/LabelText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace pv {

namespace {

// Measures only the ten ASCII digits, each by its own advance.
double widestDigit(const QFontMetricsF &metrics)
{
    double widest = 0;
    for (char digit = '0'; digit <= '9'; ++digit)
        widest = std::max(widest, metrics.horizontalAdvance(QLatin1Char(digit)));
    return widest;
}

/// Wider than any line: a line that must never wrap.
constexpr double unlimited = 0x01000000;

} // namespace

double naturalTextWidth(const QString &text, const QFont &font, bool monoDigits)
{
    const QFontMetricsF metrics(font);
    if (!monoDigits)
        return metrics.horizontalAdvance(text);
    const double cell = widestDigit(metrics);
    double width = 0;
    // Characters are measured singly, without kerning, because the mono layout also shapes each
    // one alone; the two sums must agree or centred and right-aligned figures shift.
    for (const QChar ch : text)
        width += ch.isDigit() ? cell : metrics.horizontalAdvance(ch);
    return width;
}

LabelText::LabelText(LabelTextInputs inputs, QPainter &painter) : m_inputs(std::move(inputs))
{
    // Reads the member, since the parameter has been moved from.
    const LabelTextInputs &in = m_inputs;
    if (in.maxLines != 1) {
        layOutWrapped();
        return;
    }
    QFont font = in.font;
    if (!in.monoDigits && in.hintWidth <= in.area.width()) {
        // Most texts fit within their kept natural width and need no measuring at all.
        painter.setFont(font);
        layOutLine(painter, in.text);
        return;
    }
    double width = naturalTextWidth(in.text, font, in.monoDigits);
    // The scale is the exact fit, but not below the minimum: 200 wide in 150 gives 0.75, while a
    // minimum of 0.9 wins over 0.75 and leaves about 180, which is elided further down.
    if (width > in.area.width() && in.minScale < 1.0) {
        const double scale = std::max(in.minScale, in.area.width() / width);
        font.setPointSizeF(font.pointSizeF() * scale);
        width = naturalTextWidth(in.text, font, in.monoDigits);
    }
    painter.setFont(font);
    // Half a pixel of slack absorbs rounding after a shrink. A mono text still wider than that is
    // elided as an ordinary run, without digit cells.
    if (in.monoDigits && width <= in.area.width() + 0.5) {
        layOutMonoLine(painter, font);
        return;
    }
    layOutLine(painter, QFontMetricsF(font).elidedText(in.text, in.elide, in.area.width()));
}

// Defined here because the header only forward-declares QTextLayout, and destroying the owned
// layouts needs the complete type.
LabelText::~LabelText() = default;

// Takes ownership and returns a pointer that stays valid as the vector grows: only the owning
// pointers move, not the layouts. The cache keeps the shaped glyphs between draws.
QTextLayout *LabelText::keep(std::unique_ptr<QTextLayout> layout)
{
    layout->setCacheEnabled(true);
    m_layouts.push_back(std::move(layout));
    return m_layouts.back().get();
}

void LabelText::layOutWrapped()
{
    const LabelTextInputs &in = m_inputs;
    QTextLayout *layout = keep(std::make_unique<QTextLayout>(in.text, in.font));
    QTextOption option(in.alignment & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WordWrap);
    layout->setTextOption(option);
    layout->beginLayout();
    double y = 0;
    int lines = 0;
    // Text beyond the line limit gets no line and so is not drawn; no ellipsis is added.
    while (in.maxLines == 0 || lines < in.maxLines) {
        QTextLine line = layout->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(in.area.width());
        line.setPosition(QPointF(0, y));
        y += line.height();
        ++lines;
    }
    layout->endLayout();
    // Line -1 draws the layout as a whole, since its lines already carry their y positions and
    // alignment.
    m_placed.push_back({layout, -1, in.area.topLeft()});
}

void LabelText::layOutLine(QPainter &painter, const QString &shown)
{
    // Placed as QPainter::drawText(rect, flags, text) places a text it does not wrap, so that the kept layout
    // draws the very pixels that call would.
    const LabelTextInputs &in = m_inputs;
    if (shown.isEmpty())
        return;
    // These leave the placed list empty, so that drawing falls to the painter alone.
    if (in.direction == Qt::RightToLeft || shown.contains(QChar(0x9c))) {
        m_unkept = std::pair(shown, painter.font());
        return;
    }
    QString text = shown;
    for (QChar &ch : text) {
        if (ch == u'\r' || ch == u'\t')
            ch = u' ';
        else if (ch == u'\n')
            ch = QChar::LineSeparator;
    }
    const QFont font = painter.font(); // the label's font as the painter resolves it for the device
    const QRectF r = in.area;
    QTextLayout *layout = keep(std::make_unique<QTextLayout>(text, font));
    QTextOption option;
    option.setTextDirection(in.direction);
    option.setAlignment(Qt::AlignLeft);
    layout->setTextOption(option);
    const double leading = QFontMetricsF(font).leading();
    double height = -leading;
    double width = 0;
    layout->beginLayout();
    while (true) {
        QTextLine line = layout->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(unlimited);
        height = std::ceil(height + leading); // lines start on whole pixels
        line.setPosition(QPointF(0, height));
        height += line.ascent() + line.descent();
        width = std::max(width, line.naturalTextWidth());
        // Lines starting below the area would not show; the one crossing its bottom edge is kept.
        if (height >= r.height())
            break;
    }
    layout->endLayout();

    const Qt::Alignment align = QStyle::visualAlignment(in.direction, in.alignment);
    double yoff = 0;
    if (align & Qt::AlignBottom) {
        yoff = r.height() - height;
    } else if (align & Qt::AlignVCenter) {
        yoff = (r.height() - height) / 2;
    }
    double xoff = 0;
    if (align & Qt::AlignRight) {
        xoff = r.width() - width;
    } else if (align & Qt::AlignHCenter) {
        xoff = (r.width() - width) / 2;
    }
    // The widest line and the full height stand for the whole block here; a clip is stored only
    // when that block leaves the area.
    if (!r.contains(QRectF(r.x() + xoff, r.y() + yoff, width, height)))
        m_clip = r;
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        double x = 0;
        if (align & Qt::AlignRight)
            x = r.width() - line.horizontalAdvance();
        else if (align & Qt::AlignHCenter)
            x = (r.width() - line.horizontalAdvance()) / 2;
        // Each line is aligned by its own advance. Its y within the block is added when it draws,
        // so the origin carries only the block's offset.
        m_placed.push_back({layout, i, QPointF(r.x() + x, r.y() + yoff)});
    }
}

void LabelText::layOutMonoLine(QPainter &painter, const QFont &font)
{
    // Every digit centred in a cell as wide as the widest digit, each character shaped on its own.
    const LabelTextInputs &in = m_inputs;
    const QRectF rect = in.area;
    const QFontMetricsF metrics(font);
    const double cell = widestDigit(metrics);
    double x = rect.left();
    const double total = naturalTextWidth(in.text, font, true);
    if (in.alignment & Qt::AlignHCenter)
        x += (rect.width() - total) / 2;
    else if (in.alignment & Qt::AlignRight)
        x += rect.width() - total;
    const double baseline = rect.top() + (rect.height() - metrics.height()) / 2 + metrics.ascent();
    QTextOption option;
    option.setTextDirection(in.direction);
    for (const QChar ch : in.text) {
        const double advance = ch.isDigit() ? cell : metrics.horizontalAdvance(ch);
        // With a cell of 8, a digit 5 wide is inset by 1.5 and the next character still starts 8
        // further on.
        const double inset = ch.isDigit() ? (cell - metrics.horizontalAdvance(ch)) / 2 : 0;
        QTextLayout *layout = keep(std::make_unique<QTextLayout>(QString(ch), painter.font()));
        layout->setTextOption(option);
        layout->beginLayout();
        QTextLine line = layout->createLine();
        line.setLineWidth(unlimited);
        layout->endLayout();
        // Subtracting the line's own ascent puts every character on the shared baseline, even one
        // whose line has a different ascent.
        m_placed.push_back({layout, 0, QPointF(x + inset, baseline - line.ascent())});
        x += advance;
    }
}

void LabelText::draw(QPainter &painter) const
{
    if (m_clip) {
        painter.save();
        // Intersecting keeps a clip the caller has already set.
        painter.setClipRect(*m_clip, Qt::IntersectClip);
    }
    for (const Placed &placed : m_placed) {
        if (placed.line < 0)
            placed.layout->draw(&painter, placed.origin);
        else
            placed.layout->lineAt(placed.line).draw(&painter, placed.origin);
    }
    if (m_unkept) {
        painter.setFont(m_unkept->second);
        painter.drawText(m_inputs.area, int(m_inputs.alignment), m_unkept->first);
    }
    if (m_clip)
        painter.restore();
}

} // namespace pv
