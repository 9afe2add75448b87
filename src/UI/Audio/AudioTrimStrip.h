#pragma once

#include "UI/Video/ToolJobStrip.h"

class AudioTrimModel;

/// The audio trim tool's strip: "The marked part" (keep it or cut it out) and "Save as" (M4A or MP3), the
/// kept length over the file's, the trim options panel, and "Trim" for the first audio file once the marks
/// change something measurable. GUI thread.
class AudioTrimStrip final : public ToolJobStrip {
    Q_OBJECT

public:
    AudioTrimStrip(StripContext &context, AppModel &app, AudioTrimModel &trim, QWidget *parent = nullptr);
};
