/*
 * Adjusts a caller's QListView in place and keeps no state of its own.
 */
#include "UI/Components/InPageList.h"

#include <QListView>

namespace InPageList {

void setUp(QListView &list)
{
    list.setFrameShape(QFrame::NoFrame);
    // The viewport is a separate widget with its own background fill, so it is cleared apart from
    // the list around it.
    list.viewport()->setAutoFillBackground(false);
    list.setAttribute(Qt::WA_TranslucentBackground);
    list.setSelectionMode(QAbstractItemView::NoSelection);
    list.setEditTriggers(QAbstractItemView::NoEditTriggers);
    list.setUniformItemSizes(true);
    list.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list.setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    list.setMouseTracking(true);
}

} // namespace InPageList
