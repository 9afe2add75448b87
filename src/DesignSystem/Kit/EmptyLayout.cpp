/*
 * Drains the layout by taking index 0 until nothing is left, since later items move up each time.
 */
#include "DesignSystem/Kit/EmptyLayout.h"

#include <QLayout>
#include <QWidget>

namespace pv {

void emptyLayout(QLayout &layout)
{
    while (QLayoutItem *item = layout.takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

} // namespace pv
