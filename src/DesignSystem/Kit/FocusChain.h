#pragma once

class QWidget;

namespace pv {

/// Gives the keyboard focus to the next control of the window after `container` (`next`), or the one before
/// it, as Tab and Shift+Tab would, leaving out every control inside `container`: a list that is one stop in
/// the Tab order hands the focus on this way once its own rows are walked. Nothing changes when the window
/// has no other control to take it. GUI thread.
void focusPast(QWidget *container, bool next);

} // namespace pv
