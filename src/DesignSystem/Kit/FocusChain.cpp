/*
 * Walks Qt's circular focus chain from the container until a suitable control takes the focus or
 * the walk is back where it began.
 */
#include "DesignSystem/Kit/FocusChain.h"

#include <QWidget>

namespace pv {

void focusPast(QWidget *container, bool next)
{
    QWidget *candidate = container;
    while (true) {
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        if (!candidate || candidate == container)
            return;
        if (container->isAncestorOf(candidate) || candidate->window() != container->window())
            continue;
        // Qt::StrongFocus and Qt::WheelFocus include the TabFocus bit, so they pass too.
        if ((candidate->focusPolicy() & Qt::TabFocus) && candidate->isVisible() && candidate->isEnabled()) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

} // namespace pv
