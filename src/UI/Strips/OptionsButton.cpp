/*
 * Opens and closes a popover anchored to the button, with a panel built afresh each time around
 * the widget that m_content makes. m_popover is the whole open-or-closed state: opening sets it,
 * the closed signal clears it, and toggle and the destructor act on it. Painting and hit testing
 * share one rounded outline.
 */
#include "UI/Strips/OptionsButton.h"

#include "DesignSystem/Glass.h"
#include "DesignSystem/Kit/GlassFrame.h"
#include "DesignSystem/Kit/PopoverLayer.h"
#include "DesignSystem/Kit/SymbolView.h"
#include "DesignSystem/Shape.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr double radius = 13;

} // namespace

OptionsButton::OptionsButton(pv::Factory content, QWidget *parent)
    : QAbstractButton(parent), m_content(std::move(content))
{
    setObjectName(QStringLiteral("optionsButton"));
    setFixedSize(side, side);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setToolTip(tr("Options"));
    setAccessibleName(tr("Options"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_symbol = new pv::SymbolView(QStringLiteral("slider.horizontal.3"), 15, Palette::fg2, this);
    // The symbol covers the middle of the button; a press there must reach the button beneath.
    m_symbol->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(m_symbol, 0, Qt::AlignCenter);
    connect(this, &QAbstractButton::clicked, this, &OptionsButton::toggle);
}

OptionsButton::~OptionsButton()
{
    // The popover is opened in the window, not as the button's child, so it is dismissed here to
    // keep it from outlasting its button.
    if (m_popover)
        m_popover->dismiss();
}

void OptionsButton::toggle()
{
    if (m_popover) {
        m_popover->dismiss();
        return;
    }
    // With an empty factory there is nothing to show, and calling it would throw.
    if (!m_content)
        return;
    pv::GlassSpec glass;
    glass.radius = 16;
    glass.shadow = false;
    glass.overlay = true;
    // Made without a parent; the popover takes it over when it opens.
    auto *panel = new pv::GlassFrame(glass);
    panel->setObjectName(QStringLiteral("optionsButton.panel"));
    panel->setFixedWidth(panelWidth);
    panel->setMaximumHeight(panelMaxHeight);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_content(panel));
    // Strips sit at the foot of the window: the panel opens above the button where there is room, so the
    // button stays uncovered and a second click on it closes the panel.
    m_popover = pv::PopoverLayer::open(window(), panel, this, pv::PopoverLayer::Side::aboveWhenRoom);
    // Escape or a click outside also closes the popover. Clearing the pointer here lets the next
    // click open a new one instead of dismissing the old one again.
    connect(m_popover, &pv::PopoverLayer::closed, this, [this] { m_popover = nullptr; });
}

void OptionsButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    pv::paintInset(painter, this, pv::shape::rounded(QRectF(rect()), radius));
    if (hasFocus()) {
        painter.setPen(QPen(Palette::accent, 2));
        painter.drawPath(pv::shape::rounded(QRectF(rect()).adjusted(1, 1, -1, -1), radius - 1));
    }
}

bool OptionsButton::hitButton(const QPoint &pos) const
{
    return pv::shape::rounded(QRectF(rect()), radius).contains(QPointF(pos));
}

void OptionsButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange)
        update();
    QAbstractButton::changeEvent(event);
}
