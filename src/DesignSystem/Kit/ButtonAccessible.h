#pragma once

namespace pv {

/// What assistive technology sees of a `pv::Button` (and every button built on it): a push button, a check box
/// while checkable, or a radio button while it is one choice of an exclusive group; checkable and checked as the
/// button is; named by its accessible name, else its text. Its action (Press, or Toggle while checkable) clicks
/// the button as a mouse click or Space would, so the button's owner hears one `clicked` whichever way the person
/// acted; Qt's own element toggles a checkable button without a click, which its owner never hears. GUI thread.
namespace ButtonAccessible {

/// Registers the element with Qt's accessibility; the first call does it, later calls do nothing.
void install();

} // namespace ButtonAccessible

} // namespace pv
