#pragma once

#include "UI/Video/JobToolStage.h"

#include "Tools/Video/ExtractAudio/ExtractAudioOptions.h"

class ExtractAudioModel;

/// The extract-audio tool's main area: the job stage over its runner, each video a job of the batch, each
/// with its expected audio size from the current options (none until the video's length is known).
/// GUI thread.
class ExtractAudioStage final : public JobToolStage {
    Q_OBJECT

public:
    ExtractAudioStage(const ToolStageInputs &inputs, ExtractAudioModel &extract, QWidget *parent = nullptr);

    /// The expected output of `file` under `options`; none while its length is unknown.
    static std::optional<qint64> estimate(const FileItem &file, const ExtractAudioOptions &options);
};
