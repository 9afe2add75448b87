#pragma once

#include "UI/Video/ToolJobStrip.h"

class MuteModel;

/// The mute tool's strip: "Sound: Removed completely", "Same picture" as its figure, no options panel, and
/// "Mute" (with the file count from two files) over the whole list. GUI thread.
class MuteStrip final : public ToolJobStrip {
    Q_OBJECT

public:
    MuteStrip(StripContext &context, AppModel &app, MuteModel &mute, QWidget *parent = nullptr);
};
