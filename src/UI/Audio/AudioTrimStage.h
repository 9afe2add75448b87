#pragma once

#include "UI/Video/JobToolStage.h"

class AppModel;
class AppServices;
class AudioTrimModel;

/// The audio trim tool's main area: the job stage about the first listed audio file (never a batch queue),
/// whose editor marks ranges on that file's waveform, several allowed; until its length is known it shows the
/// file's preview. With two files or more a note names the file used. The editor prepares the model for the
/// file when it first shows, for another file, and when the length arrives. Removing empties the whole list.
/// GUI thread; the models and services outlive it.
class AudioTrimStage final : public JobToolStage {
    Q_OBJECT

public:
    AudioTrimStage(const ToolStageInputs &inputs, AppModel &app, AppServices &services, AudioTrimModel &trim,
                   QWidget *parent = nullptr);
};
