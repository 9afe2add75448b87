#pragma once

#include "UI/Video/JobToolStage.h"

#include "Tools/Video/ExtractFrames/ExtractFramesOptions.h"

class ExtractFramesModel;

/// The extract-frames tool's main area: the job stage over its runner, each video a job of the batch, each
/// with the expected size of its frames from the current options (none until the video's length is known).
/// GUI thread.
class ExtractFramesStage final : public JobToolStage {
    Q_OBJECT

public:
    ExtractFramesStage(const ToolStageInputs &inputs, ExtractFramesModel &frames, QWidget *parent = nullptr);

    /// The expected output of `file` under `options`; none while its length is unknown.
    static std::optional<qint64> estimate(const FileItem &file, const ExtractFramesOptions &options);
};
