#pragma once

#include "App/ToolModels/BatchToolModel.h"
#include "Model/FileItem.h"
#include "Platform/Core/HelperPrograms.h"
#include "Tools/Images/Resize/ImageResizeOptions.h"

#include <QList>
#include <QObject>

/// The image resize tool's settings and batch runner: one `ResizeImageJob` per file.
/// Each job keeps its own copy of the options, so later edits never reach a batch already started.
/// GUI thread; owns its runner.
class ImageResizeModel final : public BatchToolModel {
    Q_OBJECT
    Q_PROPERTY(ImageResizeOptions options READ options WRITE setOptions NOTIFY optionsChanged)

public:
    explicit ImageResizeModel(QObject *parent = nullptr);
    ImageResizeModel(const OutputPolicy &outputs, QObject *parent);

    const ImageResizeOptions &options() const { return m_options; }
    /// Emits `optionsChanged` only when `options` differs from the current value.
    void setOptions(const ImageResizeOptions &options);
    /// Where the jobs built from now on find the WebP helper program that writes a WebP source (by default
    /// the application's helper folder, then /usr/bin).
    void setHelperPrograms(HelperPrograms programs);

    /// Hands one job per file, in file order, to the runner (an empty list starts an empty batch); the runner
    /// ignores it while a batch runs.
    void start(const QList<FileItem> &files);

private:
    ImageResizeOptions m_options;
    HelperPrograms m_programs;
};
