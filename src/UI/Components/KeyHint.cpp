/*
 * Measures and paints a small text chip that never takes focus. The text is converted once, in the
 * constructor; the size hint and the painting both build their font through chipFont, so the plate
 * is measured with the font it is drawn in.
 */
#include "UI/Components/KeyHint.h"

#include "DesignSystem/Colors.h"
#include "DesignSystem/KeyHint.h"
#include "DesignSystem/Readable.h"
#include "DesignSystem/Shape.h"
#include "DesignSystem/Surface.h"
#include "DesignSystem/Typography.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QScreen>

#include <cmath>

namespace {

constexpr double textPx = 11;
constexpr double padX = 6;
constexpr double padY = 1;
constexpr double radius = 5;

} // namespace

KeyHint::KeyHint(const QString &keys, bool onAccent, QWidget *parent)
    : QWidget(parent), m_text(pv::keyHintText(keys)), m_onAccent(onAccent)
{
    setObjectName(QStringLiteral("keyHint"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
}

QFont KeyHint::chipFont() const
{
    QFont font(pv::appFamily());
    const QScreen *screen = this->screen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    // Converts pixels to points for the screen's density: at 96 dpi, 11 px becomes 11 × 72 / 96 =
    // 8.25 pt. Without a screen, 96 dpi is assumed.
    font.setPointSizeF(textPx * 72.0 / dpi);
    font.setWeight(QFont::Medium);
    return font;
}

QSize KeyHint::sizeHint() const
{
    const QFontMetricsF metrics(chipFont());
    // Padding counts for both sides, and rounding up keeps a fractional text width from being cut
    // off.
    return {int(std::ceil(metrics.horizontalAdvance(m_text) + 2 * padX)),
            int(std::ceil(metrics.height() + 2 * padY))};
}

void KeyHint::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor plate = m_onAccent ? QColor(0, 0, 0, qRound(0.18 * 255)) : pv::color(this, Palette::glass2);
    const QColor ink = m_onAccent ? pv::white(0.88) : pv::color(this, Palette::fg3);
    pv::surface::fill(painter, this, pv::shape::rounded(QRectF(rect()), radius), plate);
    painter.setFont(chipFont());
    painter.setPen(pv::readableColor(this, ink, QRectF(rect())));
    painter.drawText(QRectF(rect()), Qt::AlignCenter, m_text);
}

void KeyHint::changeEvent(QEvent *event)
{
    // The layout may hold an earlier size hint, so it is told to ask again.
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}
