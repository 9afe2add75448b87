/*
 * Paints a full-width capsule and, over it, a second capsule for the progress made. The setters
 * store a value and ask for a repaint only when it changed; the stored fraction stays raw and is
 * limited by drawnFraction at paint time.
 */
#include "UI/Components/ProgressTrack.h"

#include "DesignSystem/Colors.h"
#include "DesignSystem/Shape.h"
#include "DesignSystem/Tokens/Palette.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

ProgressTrack::ProgressTrack(double fraction, int height, bool gradient, QWidget *parent)
    : QWidget(parent), m_fraction(fraction), m_gradient(gradient)
{
    setObjectName(QStringLiteral("progressTrack"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setBarHeight(height);
}

void ProgressTrack::setFraction(double fraction)
{
    if (fraction == m_fraction)
        return;
    m_fraction = fraction;
    update();
}

void ProgressTrack::setGradient(bool gradient)
{
    if (gradient == m_gradient)
        return;
    m_gradient = gradient;
    update();
}

void ProgressTrack::setBarHeight(int height)
{
    // A height of zero or less becomes 1, so the bar cannot vanish.
    setFixedHeight(std::max(1, height));
}

double ProgressTrack::drawnFraction(double fraction)
{
    // The finite test must come first, since clamp would let NaN through. Infinity therefore gives
    // 0, not 1.
    return std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
}

QRectF ProgressTrack::fillRect(const QRectF &track, double fraction, Qt::LayoutDirection direction)
{
    // For a track 200 wide, 0.25 gives 50: from 0 to 50 left to right, from 150 to 200 right to
    // left.
    const double width = track.width() * drawnFraction(fraction);
    if (width <= 0)
        return {};
    QRectF fill = track;
    fill.setWidth(width);
    if (direction == Qt::RightToLeft)
        fill.moveRight(track.right());
    return fill;
}

void ProgressTrack::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = rect();
    painter.fillPath(pv::shape::capsule(track), pv::color(this, Palette::hair));
    const QRectF fill = fillRect(track, m_fraction, layoutDirection());
    if (fill.isEmpty())
        return;
    // The gradient is built from the whole track, not the fill, so its colours do not shift as the
    // fill grows.
    if (m_gradient)
        painter.fillPath(pv::shape::capsule(fill), Palette::emberBar(track));
    else
        painter.fillPath(pv::shape::capsule(fill), pv::color(this, Palette::ember));
}
