#pragma once

#include "App/ToolModels/WatermarkEditorModel.h"
#include "Model/FileItem.h"

#include <QList>

/// The photo watermark tool's model: every photo gets the same watermark. GUI thread.
class ImageWatermarkModel final : public WatermarkEditorModel {
    Q_OBJECT

public:
    explicit ImageWatermarkModel(QObject *parent = nullptr);
    ImageWatermarkModel(const OutputPolicy &outputs, QObject *parent);

    /// Starts one job per file, each with a copy of the current `spec`; an empty list starts an empty batch.
    void start(const QList<FileItem> &files);
};
