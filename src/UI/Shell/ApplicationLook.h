#pragma once

/// The look every window of the program is drawn with, set once on the application before any window is
/// made: the body font, the program's style and the scroll areas' accessible elements. The program's start
/// and the benches that measure its windows share it, so that what they measure is drawn as users see it.
/// GUI thread, after the QApplication exists.
namespace ApplicationLook {

void install();

} // namespace ApplicationLook
