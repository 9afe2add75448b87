#include "DesignSystem/Kit/Label.h"

#include "DesignSystem/Colors.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace pv {

namespace {

double widestDigit(const QFontMetricsF &metrics)
{
    double widest = 0;
    for (char digit = '0'; digit <= '9'; ++digit)
        widest = std::max(widest, metrics.horizontalAdvance(QLatin1Char(digit)));
    return widest;
}

} // namespace

Label::Label(const QString &text, TypeToken token, QWidget *parent) : QWidget(parent), m_text(text), m_token(token)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    refreshFont();
}

void Label::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    changed();
    paintedTextChanged(this);
}

void Label::setToken(TypeToken token)
{
    m_token = token;
    refreshFont();
}

void Label::setColor(std::optional<Dyn> color)
{
    m_color = color;
    update();
}

void Label::setMonoDigits(bool on)
{
    m_monoDigits = on;
    changed();
}

void Label::setElide(Qt::TextElideMode mode)
{
    m_elide = mode;
    changed(); // a line that may not elide may not shrink either
}

void Label::setMaxLines(int lines)
{
    m_maxLines = std::max(0, lines);
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(m_maxLines != 1);
    setSizePolicy(policy);
    m_hints = {}; // whether the height follows the width changed: the layout must ask again
    changed();
}

void Label::setMinScale(double scale)
{
    m_minScale = std::clamp(scale, 0.1, 1.0);
    update();
}

void Label::setUnderline(bool on)
{
    m_underline = on;
    refreshFont();
}

void Label::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

QColor Label::effectiveColor() const
{
    if (m_color)
        return color(this, *m_color);
    if (const std::optional<Dyn> own = foreground(m_token))
        return color(this, *own);
    return palette().color(QPalette::WindowText);
}

void Label::setFontOverride(double px, QFont::Weight weight)
{
    m_fontOverride = std::pair(px, weight);
    refreshFont();
}

void Label::refreshFont()
{
    m_font = pv::font(m_token);
    if (m_fontOverride) {
        m_font.setPointSizeF(m_font.pointSizeF() * m_fontOverride->first / typeSpec(m_token).px);
        m_font.setWeight(m_fontOverride->second);
    }
    m_font.setUnderline(m_underline);
    changed();
}

double Label::naturalWidth(const QFont &font) const
{
    const QFontMetricsF metrics(font);
    if (!monoDigits())
        return metrics.horizontalAdvance(m_text);
    const double cell = widestDigit(metrics);
    double width = 0;
    for (const QChar ch : m_text)
        width += ch.isDigit() ? cell : metrics.horizontalAdvance(ch);
    return width;
}

QSize Label::measuredSizeHint() const
{
    const QFontMetricsF metrics(currentFont());
    const QMargins margins = contentsMargins();
    return QSize(int(std::ceil(naturalWidth(currentFont()))) + margins.left() + margins.right(),
                 int(std::ceil(metrics.height())) + margins.top() + margins.bottom());
}

QSize Label::sizeHint() const
{
    if (!m_hints.size)
        m_hints.size = measuredSizeHint();
    return *m_hints.size;
}

QSize Label::minimumSizeHint() const
{
    if (!m_hints.minimum) {
        // Elided or wrapped text may take any width; one line may not.
        const QSize natural = sizeHint();
        const QMargins margins = contentsMargins();
        const int width = m_maxLines == 1 && m_elide == Qt::ElideNone ? natural.width() : margins.left() + margins.right();
        m_hints.minimum = QSize(width, natural.height());
    }
    return *m_hints.minimum;
}

bool Label::hasHeightForWidth() const { return m_maxLines != 1; }

int Label::heightForWidth(int width) const
{
    if (m_maxLines == 1)
        return sizeHint().height();
    if (!m_hints.heightForWidth || m_hints.heightForWidth->first != width) {
        const QMargins margins = contentsMargins();
        const int height = wrappedHeight(width - margins.left() - margins.right()) + margins.top() + margins.bottom();
        m_hints.heightForWidth = std::pair(width, height);
    }
    return m_hints.heightForWidth->second;
}

int Label::wrappedHeight(int width) const
{
    QTextLayout layout(m_text, currentFont());
    layout.beginLayout();
    double height = 0;
    int lines = 0;
    while (m_maxLines == 0 || lines < m_maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        height += line.height();
        ++lines;
    }
    layout.endLayout();
    return int(std::ceil(std::max(height, QFontMetricsF(currentFont()).height())));
}

void Label::changed()
{
    const Hints kept = m_hints;
    m_hints = {};
    // A single line whose hints the layout already has, and which measures the same again (a figure in
    // mono digits, a status of the same length), leaves the window's layout alone.
    const bool same = m_maxLines == 1 && kept.size && kept.minimum && sizeHint() == *kept.size
                      && minimumSizeHint() == *kept.minimum;
    if (!same)
        updateGeometry();
    update();
}

void Label::changeEvent(QEvent *event)
{
    // The token's point size depends on the screen's resolution.
    if (event->type() == QEvent::ScreenChangeInternal)
        refreshFont();
    // The widget's own font, style and margins do not change what the token measures today, but the kept
    // hints must never outlive a change that could.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange
        || event->type() == QEvent::PaletteChange || event->type() == QEvent::ContentsRectChange)
        m_hints = {};
    QWidget::changeEvent(event);
}

void Label::drawMonoLine(QPainter &painter, const QFont &font, const QRectF &rect) const
{
    const QFontMetricsF metrics(font);
    const double cell = widestDigit(metrics);
    double x = rect.left();
    const double total = naturalWidth(font);
    if (m_alignment & Qt::AlignHCenter)
        x += (rect.width() - total) / 2;
    else if (m_alignment & Qt::AlignRight)
        x += rect.width() - total;
    const double baseline = rect.top() + (rect.height() - metrics.height()) / 2 + metrics.ascent();
    for (const QChar ch : m_text) {
        const QString glyph(ch);
        const double advance = ch.isDigit() ? cell : metrics.horizontalAdvance(ch);
        const double inset = ch.isDigit() ? (cell - metrics.horizontalAdvance(ch)) / 2 : 0;
        painter.drawText(QPointF(x + inset, baseline), glyph);
        x += advance;
    }
}

void Label::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(effectiveColor());
    QFont font = currentFont();
    const QRectF area(contentsRect());

    if (m_maxLines != 1) {
        QTextLayout layout(m_text, font);
        QTextOption option(m_alignment & Qt::AlignHorizontal_Mask);
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        double y = 0;
        int lines = 0;
        while (m_maxLines == 0 || lines < m_maxLines) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(area.width());
            line.setPosition(QPointF(0, y));
            y += line.height();
            ++lines;
        }
        layout.endLayout();
        layout.draw(&painter, area.topLeft());
        return;
    }

    // The kept size hint holds the natural width rounded up: most texts fit within it, and paint without
    // being measured again.
    const QMargins margins = contentsMargins();
    if (!monoDigits() && sizeHint().width() - margins.left() - margins.right() <= area.width()) {
        painter.setFont(font);
        painter.drawText(area, int(m_alignment), m_text);
        return;
    }
    double width = naturalWidth(font);
    if (width > area.width() && m_minScale < 1.0) {
        const double scale = std::max(m_minScale, area.width() / width);
        font.setPointSizeF(font.pointSizeF() * scale);
        width = naturalWidth(font);
    }
    painter.setFont(font);
    if (monoDigits() && width <= area.width() + 0.5) {
        drawMonoLine(painter, font, area);
        return;
    }
    const QString shown = QFontMetricsF(font).elidedText(m_text, m_elide, area.width());
    painter.drawText(area, int(m_alignment), shown);
}

} // namespace pv
