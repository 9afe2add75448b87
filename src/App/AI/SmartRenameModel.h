#pragma once

#include "App/ToolModels/BatchToolModel.h"
#include "Model/FileItem.h"
#include "Tools/AI/SmartRename/SmartRenameOptions.h"

#include <QList>
#include <QObject>

/// The smart-rename tool: its options and batch runner, one `SmartRenameJob` per file that writes a copy
/// named after its content. Each job keeps its own copy of the options. GUI thread; owns its runner.
class SmartRenameModel final : public BatchToolModel {
    Q_OBJECT
    Q_PROPERTY(SmartRenameOptions options READ options WRITE setOptions NOTIFY optionsChanged)

public:
    explicit SmartRenameModel(QObject *parent = nullptr);
    SmartRenameModel(const OutputPolicy &outputs, QObject *parent);

    const SmartRenameOptions &options() const { return m_options; }
    /// Emits `optionsChanged` only when `options` differs from the current value.
    void setOptions(const SmartRenameOptions &options);

    /// Hands one job per file, in file order, to the runner (an empty list starts an empty batch); the runner
    /// ignores it while a batch runs.
    void start(const QList<FileItem> &files);

private:
    SmartRenameOptions m_options;
};
