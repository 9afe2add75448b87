#pragma once

#include "App/ToolModels/WatermarkEditorModel.h"
#include "Model/FileItem.h"

/// The video watermark tool's model: one job for one video. GUI thread.
class WatermarkModel final : public WatermarkEditorModel {
    Q_OBJECT

public:
    explicit WatermarkModel(QObject *parent = nullptr);
    WatermarkModel(const OutputPolicy &outputs, QObject *parent);

    /// Starts one job that burns a copy of the current `spec` into `video`.
    void start(const FileItem &video);
};
