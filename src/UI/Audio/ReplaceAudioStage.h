#pragma once

#include "UI/Video/JobToolStage.h"

class AppModel;
class AppServices;
class ReplaceAudioModel;

/// The replace-audio tool's main area: the job stage about the first listed video (never a batch queue). Its
/// editor is the video slot until a video is listed, then the replace-audio editor in the editor frame; while
/// a video is listed the clips follow the listed audio files (their order, their probed lengths). GUI thread;
/// the models and services outlive it.
class ReplaceAudioStage final : public JobToolStage {
    Q_OBJECT

public:
    ReplaceAudioStage(const ToolStageInputs &inputs, AppModel &app, AppServices &services, ReplaceAudioModel &replace,
                      QWidget *parent = nullptr);
};
