#pragma once

#include "UI/Video/JobToolStage.h"

#include "Tools/Video/Convert/ConvertVideoOptions.h"

class ConvertVideoModel;

/// The convert tool's main area: the job stage over its runner, titled "Converting to MP4" (or MOV) while it
/// works, each file with its expected size from the current options. Until a file's length is known it has
/// no estimate (rather than 0 bytes); ProRes has none at all. GUI thread.
class VideoConvertStage final : public JobToolStage {
    Q_OBJECT

public:
    VideoConvertStage(const ToolStageInputs &inputs, ConvertVideoModel &convert, QWidget *parent = nullptr);

    /// The expected output of `file` under `options`: none while its length is unknown or for ProRes.
    static std::optional<qint64> estimate(const FileItem &file, const ConvertVideoOptions &options);
    /// "Converting to " and the container the files get.
    static QString workingTitle(const ConvertVideoOptions &options);
};
