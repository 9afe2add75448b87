#pragma once

/// What assistive technology sees of a scroll area (QScrollArea, QGraphicsView and other plain
/// QAbstractScrollArea widgets): the viewport, then the visible scroll bars' containers and the visible corner
/// widget, as Qt's own element shows them. Qt's element reads a child by index without checking the index, and a
/// screen reader asks by an index it counted earlier: when a scroll bar hides in between, the old index points
/// past the list and the program crashes. This element answers such an index with no child. GUI thread.
namespace ScrollAreaAccessible {

/// Registers the element with Qt's accessibility ahead of Qt's own; the first call does it, later calls do
/// nothing. Call it before the event loop starts.
void install();

} // namespace ScrollAreaAccessible
