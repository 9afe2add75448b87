#pragma once

class QWindow;

/// What floating windows ask of an X11 desktop beyond Qt's window flags. Each call does nothing, and the
/// questions answer false, when the application does not run on X11. GUI thread.
namespace pv::x11 {

/// Whether a compositing manager runs on the default screen (it owns the _NET_WM_CM_S0 selection), so a
/// translucent window shows what lies behind it.
bool isCompositing();
/// Asks the window manager to show the mapped `window` on every workspace (_NET_WM_STATE_STICKY).
void setSticky(QWindow *window);

} // namespace pv::x11
