#pragma once

namespace pv {

/// A pass of the event loop hands out what was ready when it began: the posted events (a window's repaint
/// among them), then the due timers, then input. What becomes ready during a pass is handed out only at the
/// end of the next one. So when the timers and input that came in meanwhile have already waited half a frame
/// (the results of a finished job handled, a new screen built), a window's repaint is put off: it hops over
/// the next pass, which hands them out, and is drawn in the pass after. Once in a row: while a repaint put
/// off is on its way, the next goes ahead, so that a run of busy passes still paints. Installed once on the
/// application, on its GUI thread.
namespace RepaintPacing {

void install();
/// Whether a repaint put off is on its way: work that would add to the window had better wait until it has
/// painted what is there.
bool isWaiting();

} // namespace RepaintPacing

} // namespace pv
