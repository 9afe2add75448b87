#pragma once

#include "UI/Video/JobToolStage.h"

#include <optional>

class AppModel;
class WatermarkModel;

/// The video watermark tool's main area: the job stage over one video (never a batch queue), whose editor is
/// the watermark editor over the first video of the list, or the video slot while the list holds no video.
/// The editor stays when one video replaces another. GUI thread; the models and services outlive it.
class WatermarkStage final : public JobToolStage {
    Q_OBJECT

public:
    WatermarkStage(const ToolStageInputs &inputs, AppModel &app, WatermarkModel &watermark, QWidget *parent = nullptr);

    /// The first video of `files`, in list order.
    static std::optional<FileItem> video(const QList<FileItem> &files);
};
