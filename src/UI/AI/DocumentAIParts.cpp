/*
 * Builds an unlabelled busy bar: the empty range from 0 to 0 makes Qt animate it without progress.
 */
#include "UI/AI/DocumentAIParts.h"

#include <QProgressBar>

namespace DocumentAIParts {

QWidget *spinner(QWidget *parent, int width)
{
    auto *bar = new QProgressBar(parent);
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedSize(width, 6);
    bar->setAccessibleName(QStringLiteral("Working"));
    return bar;
}

} // namespace DocumentAIParts
