#include "UI/Strips/YieldingSlot.h"

#include <QEvent>

#include <algorithm>

namespace {

int minimumWidthOf(const QWidget *widget)
{
    return std::max(widget->minimumWidth(), widget->minimumSizeHint().width());
}

} // namespace

YieldingSlot::YieldingSlot(const pv::Factory &content, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("yieldingSlot"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_content = content(this);
    place();
}

QSize YieldingSlot::sizeHint() const
{
    // Hidden by its owner, the content asks for nothing; hidden for want of room, it still asks for its width.
    if (!m_content || (m_content->isHidden() && !m_givenWay))
        return {0, 0};
    const QSize hint = m_content->sizeHint().expandedTo(m_content->minimumSize()).boundedTo(m_content->maximumSize());
    return {std::max(hint.width(), minimumWidthOf(m_content)), hint.height()};
}

QSize YieldingSlot::minimumSizeHint() const { return {0, sizeHint().height()}; }

bool YieldingSlot::event(QEvent *event)
{
    // The content's size hint changed (a new text, a shown part): ask the row again and place it anew.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        place();
    }
    return QWidget::event(event);
}

void YieldingSlot::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void YieldingSlot::place()
{
    if (!m_content)
        return;
    const int least = minimumWidthOf(m_content);
    const bool giveWay = this->width() < least;
    if (giveWay != m_givenWay) {
        // Whichever way, the slot's own width comes from the row and not from this: it settles at once.
        if (giveWay && m_content->isHidden())
            return; // hidden by its owner: stays the owner's
        m_givenWay = giveWay;
        m_content->setVisible(!giveWay);
        Q_EMIT givenWayChanged(giveWay);
    }
    if (m_givenWay)
        return;
    const int width = std::clamp(this->width(), least, std::max(least, m_content->maximumWidth()));
    const int height = std::min(std::max(sizeHint().height(), m_content->minimumHeight()), m_content->maximumHeight());
    const QRect area(0, (this->height() - height) / 2, width, height);
    if (m_content->geometry() != area)
        m_content->setGeometry(area);
}
