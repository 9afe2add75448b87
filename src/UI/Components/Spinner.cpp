/*
 * Restarts a looping animation at each show and stops it at each hide; its value becomes the angle
 * the next paint reads.
 */
#include "UI/Components/Spinner.h"

#include <QPainter>
#include <QVariantAnimation>

Spinner::Spinner(int size, QWidget *parent) : QWidget(parent), m_turn(new QVariantAnimation(this))
{
    setFixedSize(size, size);
    m_turn->setStartValue(0.0);
    m_turn->setEndValue(360.0);
    m_turn->setDuration(900);
    m_turn->setLoopCount(-1);
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_angle = value.toDouble();
        update();
    });
}

void Spinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 2, Qt::SolidLine, Qt::RoundCap));
    // drawArc counts sixteenths of a degree, counter-clockwise, so the minus turns the arc
    // clockwise: 90° gives -1440. The span is three quarters of a circle.
    painter.drawArc(QRectF(rect()).adjusted(2, 2, -2, -2), int(-m_angle * 16), 270 * 16);
}

void Spinner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_turn->start();
}

void Spinner::hideEvent(QHideEvent *event)
{
    m_turn->stop();
    QWidget::hideEvent(event);
}
