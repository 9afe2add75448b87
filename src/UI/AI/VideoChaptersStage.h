#pragma once

#include "UI/AI/TextResultStage.h"

class VideoChaptersModel;

/// The main area of the video-chapters tool: its source beside the text it makes, which the user edits before the strip
/// saves it. GUI thread.
class VideoChaptersStage final : public TextResultStage {
    Q_OBJECT

public:
    VideoChaptersStage(const ToolStageInputs &inputs, AppServices &services, VideoChaptersModel &chapters,
                       QWidget *parent = nullptr);
};
