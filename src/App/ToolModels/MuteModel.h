#pragma once

#include "App/ToolModels/BatchToolModel.h"
#include "Model/FileItem.h"

#include <QList>
#include <QObject>

/// The mute tool's batch runner: one `MuteVideoJob` per file. The tool has no settings. GUI thread; owns its
/// runner.
class MuteModel final : public BatchToolModel {
    Q_OBJECT

public:
    explicit MuteModel(QObject *parent = nullptr);
    MuteModel(const OutputPolicy &outputs, QObject *parent);

    /// Hands one job per file, in file order, to the runner (an empty list starts an empty batch); the runner
    /// ignores it while a batch runs.
    void start(const QList<FileItem> &files);

};
