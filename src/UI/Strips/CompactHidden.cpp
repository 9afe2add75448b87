/*
 * Builds one part in a layout without margins and hides the whole holder while the strip is
 * compact, reading the flag again on polish, on a new parent and on an environment change.
 */
#include "UI/Strips/CompactHidden.h"

#include "UI/Strips/StripCompact.h"

#include "DesignSystem/Kit/Env.h"

#include <QEvent>
#include <QVBoxLayout>

CompactHidden::CompactHidden(const pv::Factory &content, QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_content = content(this);
    layout->addWidget(m_content);
    setSizePolicy(m_content->sizePolicy());
}

bool CompactHidden::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Polish || event->type() == QEvent::ParentChange
        || event->type() == pv::env::changeEvent())
        follow();
    return handled;
}

void CompactHidden::follow()
{
    const bool leftOut = StripCompact::at(this);
    // An unchanged flag ends here, so repeated events do not call setVisible again.
    if (leftOut == m_leftOut)
        return;
    m_leftOut = leftOut;
    // Hidden, not emptied: the layout around it then gives it no room and no spacing.
    setVisible(!leftOut);
}
