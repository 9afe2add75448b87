/*
 * Keeps two values for one job: the fraction as given, from which the figure and the accessible
 * name come, and the animated arc, which trails behind it. setFraction stores the first and sends
 * the second towards its clamped target, repainting at each step. Painting therefore shows the new
 * number at once while the arc is still moving.
 */
#include "UI/Stage/ProgressRing.h"

#include "UI/Stage/StagePaint.h"
#include "UI/Stage/StageRules.h"

#include "DesignSystem/Kit/Animator.h"
#include "DesignSystem/Tokens/Palette.h"

#include <QPainter>

#include <cmath>

ProgressRing::ProgressRing(double fraction, int size, QWidget *parent)
    : QWidget(parent), m_size(size), m_animator(new pv::Animator(this))
{
    setObjectName(QStringLiteral("progressRing"));
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFraction(fraction);
}

void ProgressRing::setFraction(double fraction)
{
    m_fraction = fraction;
    // The finite test comes first because std::clamp would hand a NaN through; 1.3 becomes a full
    // circle and -0.2 an empty one.
    const double arc = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    m_animator->animate(QStringLiteral("arc"), arc, pv::Motion::snappy, [this](const QVariant &value) {
        m_arc = value.toDouble();
        update();
    });
    setAccessibleName(QStringLiteral("%1 percent").arg(StageRules::percentOf(fraction)));
    update();
}

QString ProgressRing::figureText() const { return QString::number(StageRules::percentOf(m_fraction)) + QLatin1Char('%'); }

void ProgressRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, m_size, m_size);
    painter.setPen(Qt::NoPen);
    painter.setBrush(pv::hex(0x141518, 0.82));
    painter.drawEllipse(box.adjusted(7, 7, -7, -7));

    // Inset by half the 7-px pen, so the stroke's outer side touches the widget's edge and its
    // inner side meets the disc.
    const QRectF ring = box.adjusted(3.5, 3.5, -3.5, -3.5);
    QPen pen(pv::white(0.18), 7, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(ring);
    // A fraction of 0.125 sweeps 0.125 * 360 * 16 = 720 units, negated to run clockwise.
    if (m_arc > 0) {
        pen.setColor(Palette::emberTop);
        painter.setPen(pen);
        // Qt's angles run counter-clockwise from three o'clock in 1/16 degree.
        painter.drawArc(ring, 90 * 16, -int(std::lround(m_arc * 360 * 16)));
    }

    const QFont number = StagePaint::font(34, QFont::Bold);
    const QFont unit = StagePaint::font(16, QFont::Bold);
    const QString digits = QString::number(StageRules::percentOf(m_fraction));
    const QFontMetricsF numberMetrics(number);
    const QFontMetricsF unitMetrics(unit);
    const double width = numberMetrics.horizontalAdvance(digits) + 1 + unitMetrics.horizontalAdvance(QStringLiteral("%"));
    // Centres the digits by capital height rather than by line height.
    const double baseline = box.center().y() + numberMetrics.capHeight() / 2;
    double x = box.center().x() - width / 2;
    painter.setPen(Qt::white);
    painter.setFont(number);
    painter.drawText(QPointF(x, baseline), digits);
    x += numberMetrics.horizontalAdvance(digits) + 1;
    painter.setFont(unit);
    painter.drawText(QPointF(x, baseline), QStringLiteral("%"));
}
