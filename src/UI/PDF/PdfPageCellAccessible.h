#pragma once

#include <functional>

class PdfPageCell;
class QAccessibleEvent;

/// What assistive technology sees of a `PdfPageCell`: a button named "Page <n>" with the rotation and the hint
/// as its description, selectable and checkable, selected and checked while its page is in the selection. Its
/// press action clicks the page as a plain click would. GUI thread.
namespace PdfPageCellAccessible {

/// Registers the interface with Qt's accessibility; the first call does it, later calls do nothing.
void install();

/// Tells assistive technology that the selected and checked states of `cell` changed (nothing is built while no
/// screen reader listens).
void selectionChanged(PdfPageCell *cell);

/// Sends the events to `sink` instead, whether or not a screen reader listens: how a test hears them, as Qt
/// hands events to no one without a platform bridge. An empty sink restores the default.
void setEventSink(std::function<void(QAccessibleEvent *)> sink);

} // namespace PdfPageCellAccessible
