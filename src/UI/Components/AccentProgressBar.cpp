/*
 * Draws a capsule track with an accent fill and keeps its spoken percentage in step. The raw value
 * is stored as given; painting and the accessible text both pass it through drawnFraction, so they
 * agree on out-of-range input.
 */
#include "UI/Components/AccentProgressBar.h"

#include "DesignSystem/Colors.h"
#include "DesignSystem/Shape.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

AccentProgressBar::AccentProgressBar(double progress, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("accentProgressBar"));
    setAccessibleName(QStringLiteral("Progress"));
    setFixedHeight(barHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setProgress(progress);
}

void AccentProgressBar::setProgress(double progress)
{
    m_progress = progress;
    setAccessibleDescription(accessibleValue(progress));
    update();
}

double AccentProgressBar::drawnFraction(double progress)
{
    // NaN needs its own test because it compares false with both bounds, so clamp would hand it
    // back unchanged.
    return std::isnan(progress) ? 0.0 : std::clamp(progress, 0.0, 1.0);
}

QString AccentProgressBar::accessibleValue(double progress)
{
    // Truncating keeps "100 percent" for a full bar: 0.999 gives 99.9, read as 99.
    return QString::number(int(std::trunc(drawnFraction(progress) * 100))) + QStringLiteral(" percent");
}

void AccentProgressBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, this, rect(), m_progress);
}

void AccentProgressBar::paint(QPainter &painter, const QWidget *style, const QRectF &track, double progress)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(pv::shape::capsule(track), pv::color(style, Palette::quaternary));
    const double width = track.width() * drawnFraction(progress);
    if (width > 0) {
        QRectF fill = track;
        fill.setWidth(width);
        // The fill starts at the track's left edge, so right-to-left layouts shift it: on a track
        // from 0 to 120, a progress of 0.25 fills 90 to 120.
        if (style->layoutDirection() == Qt::RightToLeft)
            fill.moveRight(track.right());
        painter.fillPath(pv::shape::capsule(fill), Palette::accent);
    }
    painter.restore();
}
