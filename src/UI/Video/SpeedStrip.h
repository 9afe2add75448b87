#pragma once

#include "UI/Video/ToolJobStrip.h"

class SpeedModel;

/// The speed tool's strip: "Speed" tiles (0.5×, 1.5×, 2×, 4×), the new length (one probed file) or the
/// factor as its figure with the pitch, the speed options panel, and "Speed up", "Slow down" or "Change
/// speed" (with the file count from two files) over the whole list. GUI thread.
class SpeedStrip final : public ToolJobStrip {
    Q_OBJECT

public:
    SpeedStrip(StripContext &context, AppModel &app, SpeedModel &speed, QWidget *parent = nullptr);
};
