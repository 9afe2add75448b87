#pragma once

namespace pv {

/// Repaints of a window wait for the next pass of the event loop when the input and timers that became ready
/// meanwhile have already waited half a frame (the results of a finished job handled, a new screen built):
/// they are handed out first, at the end of this pass, instead of after the repaint too. Once in a row: while
/// a repaint put off is waiting, the next goes ahead, so that a run of busy passes still paints. Installed
/// once on the application, on its GUI thread.
namespace RepaintPacing {

void install();
/// Whether a repaint put off is waiting for the next pass: work that would add to the window had better
/// wait until it has painted what is there.
bool isWaiting();

} // namespace RepaintPacing

} // namespace pv
