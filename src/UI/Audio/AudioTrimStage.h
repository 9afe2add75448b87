#pragma once

#include "UI/Editors/RangeTrimStage.h"

class AppModel;
class AppServices;
class AudioTrimModel;

/// The audio trim tool's main area: the trim stage over the first listed audio file, marking its ranges on the
/// file's waveform; until its length is known it shows the file's preview. With two files or more a note names
/// the file used; with no audio file listed it shows the first file as it is. GUI thread; the models and services
/// outlive it.
class AudioTrimStage final : public RangeTrimStage {
    Q_OBJECT

public:
    AudioTrimStage(const ToolStageInputs &inputs, AppModel &app, AppServices &services, AudioTrimModel &trim,
                   QWidget *parent = nullptr);
};
