#pragma once

#include "App/ToolModels/BatchToolModel.h"
#include "Model/FileItem.h"
#include "Tools/Video/Speed/SpeedOptions.h"

#include <QList>
#include <QObject>

/// The speed tool's settings and batch runner: one `SpeedVideoJob` per file.
/// Each job keeps its own copy of the options, so later edits never reach a batch already started.
/// GUI thread; owns its runner.
class SpeedModel final : public BatchToolModel {
    Q_OBJECT
    Q_PROPERTY(SpeedOptions options READ options WRITE setOptions NOTIFY optionsChanged)

public:
    explicit SpeedModel(QObject *parent = nullptr);
    SpeedModel(const OutputPolicy &outputs, QObject *parent);

    const SpeedOptions &options() const { return m_options; }
    /// Emits `optionsChanged` only when `options` differs from the current value.
    void setOptions(const SpeedOptions &options);

    /// Hands one job per file, in file order, to the runner (an empty list starts an empty batch); the runner
    /// ignores it while a batch runs.
    void start(const QList<FileItem> &files);

private:
    SpeedOptions m_options;
};
