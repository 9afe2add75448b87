#include "DesignSystem/Kit/Label.h"

#include "DesignSystem/Colors.h"
#include "DesignSystem/Kit/LabelText.h"
#include "DesignSystem/Readable.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace pv {

namespace {

/// A label's text as laid out for its last paint, held by a child object so that it lives and dies with the
/// label.
class LaidText final : public QObject {
public:
    explicit LaidText(QWidget *label) : QObject(label) {}
    std::unique_ptr<LabelText> text;

    static LaidText &of(QWidget *label)
    {
        for (QObject *child : label->children())
            if (auto *laid = dynamic_cast<LaidText *>(child))
                return *laid;
        return *new LaidText(label);
    }
};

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
    return readableColor(this, ownColor(), QRectF(contentsRect()));
}

QColor Label::ownColor() const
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

double Label::naturalWidth(const QFont &font) const { return naturalTextWidth(m_text, font, monoDigits()); }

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

void Label::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QMargins margins = contentsMargins();
    const QPaintDevice *target = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    LabelTextInputs inputs;
    inputs.text = m_text;
    inputs.font = currentFont();
    inputs.widgetFont = font();
    inputs.area = QRectF(contentsRect());
    inputs.hintWidth = m_maxLines == 1 && !monoDigits() ? sizeHint().width() - margins.left() - margins.right() : 0;
    inputs.maxLines = m_maxLines;
    inputs.elide = m_elide;
    inputs.alignment = m_alignment;
    inputs.direction = painter.layoutDirection();
    inputs.monoDigits = monoDigits();
    inputs.minScale = m_minScale;
    inputs.devicePixelRatio = target ? target->devicePixelRatio() : devicePixelRatio();
    inputs.dpi = painter.device()->logicalDpiY();
    std::unique_ptr<LabelText> &laid = LaidText::of(this).text;
    if (!laid || !(laid->inputs() == inputs))
        laid = std::make_unique<LabelText>(std::move(inputs), painter);
    painter.setPen(effectiveColor());
    laid->draw(painter);
}

} // namespace pv
