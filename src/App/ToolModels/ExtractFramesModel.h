#pragma once

#include "App/ToolModels/BatchToolModel.h"
#include "Model/FileItem.h"
#include "Tools/Video/ExtractFrames/ExtractFramesOptions.h"

#include <QList>
#include <QObject>

/// The extract-frames tool's settings and batch runner: one `ExtractFramesJob` per file.
/// Each job keeps its own copy of the options, so later edits never reach a batch already started.
/// GUI thread; owns its runner.
class ExtractFramesModel final : public BatchToolModel {
    Q_OBJECT
    Q_PROPERTY(ExtractFramesOptions options READ options WRITE setOptions NOTIFY optionsChanged)

public:
    explicit ExtractFramesModel(QObject *parent = nullptr);
    ExtractFramesModel(const OutputPolicy &outputs, QObject *parent);

    const ExtractFramesOptions &options() const { return m_options; }
    /// Emits `optionsChanged` only when `options` differs from the current value.
    void setOptions(const ExtractFramesOptions &options);

    /// Hands one job per file, in file order, to the runner (an empty list starts an empty batch); the runner
    /// ignores it while a batch runs.
    void start(const QList<FileItem> &files);

private:
    ExtractFramesOptions m_options;
};
