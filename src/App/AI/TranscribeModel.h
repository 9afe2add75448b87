#pragma once

#include "App/ToolModels/BatchToolModel.h"
#include "Model/FileItem.h"
#include "Tools/Language/TranscribeOptions.h"

#include <QList>
#include <QObject>

/// The transcribe tool: its options and batch runner, one `TranscribeJob` per recording. Each job chooses
/// the speech engine when it runs, not when the batch is built. GUI thread; owns its runner.
class TranscribeModel final : public BatchToolModel {
    Q_OBJECT
    Q_PROPERTY(TranscribeOptions options READ options WRITE setOptions NOTIFY optionsChanged)

public:
    explicit TranscribeModel(QObject *parent = nullptr);
    TranscribeModel(const OutputPolicy &outputs, QObject *parent);

    const TranscribeOptions &options() const { return m_options; }
    /// Emits `optionsChanged` only when `options` differs from the current value.
    void setOptions(const TranscribeOptions &options);

    /// Hands one job per file, in file order, to the runner (an empty list starts an empty batch); the runner
    /// ignores it while a batch runs.
    void start(const QList<FileItem> &files);

private:
    TranscribeOptions m_options;
};
