/*
 * Builds the empty row layout that a strip adds its items to.
 */
#include "UI/Strips/StripRow.h"

#include <QHBoxLayout>

QHBoxLayout *makeStripRow(QWidget *row)
{
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(18);
    return layout;
}
