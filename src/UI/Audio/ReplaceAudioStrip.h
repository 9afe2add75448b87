#pragma once

#include "UI/Video/ToolJobStrip.h"

class ReplaceAudioModel;

/// The replace-audio tool's strip: a "New sound" chip ("Add audio", then "Add another") that asks for audio
/// files, the clip count over the video's length, and "Replace audio" for the first listed video once it has a
/// clip. No options panel. GUI thread.
class ReplaceAudioStrip final : public ToolJobStrip {
    Q_OBJECT

public:
    ReplaceAudioStrip(StripContext &context, AppModel &app, ReplaceAudioModel &replace, QWidget *parent = nullptr);
};
