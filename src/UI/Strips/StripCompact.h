#pragma once

#include "DesignSystem/Kit/Env.h"

class QWidget;

/// "pvStripCompact": true inside the compact row of a control strip, where the views drop optional parts (key
/// chips, tile texts). Written by the strip frames through `pv::env`; views read it on `QEvent::Polish` and on
/// `pv::env::changeEvent()`. GUI thread.
namespace StripCompact {

inline const char *const key = "pvStripCompact";

/// The value in force at `widget`: false unless a strip frame above it wrote true.
inline bool at(const QWidget *widget) { return pv::env::get<bool>(widget, key, false); }

} // namespace StripCompact
