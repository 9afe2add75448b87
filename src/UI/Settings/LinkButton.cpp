/*
 * Draws a button as link text. The size hints measure the text, the enter and leave handlers keep
 * the hover flag, and each paint picks underline, colour and shortening from the current state.
 */
#include "UI/Settings/LinkButton.h"

#include "DesignSystem/Tokens/Palette.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

LinkButton::LinkButton(const QString &text, pv::TypeToken token, QWidget *parent) : QAbstractButton(parent)
{
    setText(text);
    setFont(pv::font(token));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    // Never wider than its text, so empty space beside the link is not clickable.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

QSize LinkButton::sizeHint() const
{
    // Fractional advances: at a higher pixel ratio the text is a little wider than whole-pixel metrics say.
    const QFontMetricsF metrics(font());
    // Rounded up before the padding: a text 100.2 wide asks for 101 + 4 = 105.
    return {int(std::ceil(metrics.horizontalAdvance(text()))) + 4, int(std::ceil(metrics.height())) + 2};
}

// A hint 300 wide gives a minimum of 80; one 50 wide keeps 50.
QSize LinkButton::minimumSizeHint() const
{
    // A long address may be cut short rather than widen the window.
    return {std::min(sizeHint().width(), 80), sizeHint().height()};
}

void LinkButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QFont shown = font();
    shown.setUnderline(m_hovered || hasFocus());
    painter.setFont(shown);
    painter.setPen(isEnabled() ? Palette::accent : palette().color(QPalette::Disabled, QPalette::WindowText));
    // The 2 matches the one-pixel inset on each side of the text below.
    const QString fitted = QFontMetricsF(shown).elidedText(text(), Qt::ElideMiddle, width() - 2);
    painter.drawText(rect().adjusted(1, 0, -1, 0), Qt::AlignLeft | Qt::AlignVCenter, fitted);
}

void LinkButton::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    m_hovered = true;
    update();
}

void LinkButton::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    m_hovered = false;
    update();
}
