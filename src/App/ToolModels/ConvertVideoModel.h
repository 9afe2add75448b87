#pragma once

#include "App/ToolModels/BatchToolModel.h"
#include "Model/FileItem.h"
#include "Tools/Video/Convert/ConvertVideoOptions.h"

#include <QList>
#include <QObject>

/// The video convert tool's settings and batch runner: one `ConvertVideoJob` per file.
/// Each job keeps its own copy of the options, so later edits never reach a batch already started.
/// GUI thread; owns its runner.
class ConvertVideoModel final : public BatchToolModel {
    Q_OBJECT
    Q_PROPERTY(ConvertVideoOptions options READ options WRITE setOptions NOTIFY optionsChanged)

public:
    explicit ConvertVideoModel(QObject *parent = nullptr);
    ConvertVideoModel(const OutputPolicy &outputs, QObject *parent);

    const ConvertVideoOptions &options() const { return m_options; }
    /// Emits `optionsChanged` only when `options` differs from the current value.
    void setOptions(const ConvertVideoOptions &options);
    /// Chooses `codec`; a codec that only a QuickTime movie can hold also switches the container to MOV, and
    /// the container stays MOV when another codec is chosen later. One change, one `optionsChanged`.
    void setCodec(ConvertCodec codec);

    /// Hands one job per file, in file order, to the runner (an empty list starts an empty batch); the runner
    /// ignores it while a batch runs.
    void start(const QList<FileItem> &files);

private:
    ConvertVideoOptions m_options;
};
