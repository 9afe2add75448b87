#pragma once

#include "App/ToolModels/WatermarkEditorModel.h"
#include "Model/FileItem.h"
#include "Platform/Core/HelperPrograms.h"

#include <QList>

/// The photo watermark tool's model: every photo gets the same watermark. GUI thread.
class ImageWatermarkModel final : public WatermarkEditorModel {
    Q_OBJECT

public:
    explicit ImageWatermarkModel(QObject *parent = nullptr);
    ImageWatermarkModel(const OutputPolicy &outputs, QObject *parent);

    /// Where the jobs built from now on find the WebP helper program that writes a WebP source (by default
    /// the application's helper folder, then /usr/bin).
    void setHelperPrograms(HelperPrograms programs);

    /// Starts one job per file, each with a copy of the current `spec`; an empty list starts an empty batch.
    void start(const QList<FileItem> &files);

private:
    HelperPrograms m_programs;
};
