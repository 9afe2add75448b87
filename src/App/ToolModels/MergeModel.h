#pragma once

#include "App/ToolModels/BatchToolModel.h"
#include "Model/FileItem.h"
#include "Tools/Video/Merge/MergeCanvas.h"

#include <QList>
#include <QObject>
#include <QSizeF>

#include <optional>

/// The merge tool's canvas choice and batch runner: one `MergeVideoJob` over all files, in order, with its
/// own copy of the options. GUI thread; owns its runner.
class MergeModel final : public BatchToolModel {
    Q_OBJECT
    Q_PROPERTY(MergeOptions options READ options WRITE setOptions NOTIFY optionsChanged)

public:
    explicit MergeModel(QObject *parent = nullptr);
    MergeModel(const OutputPolicy &outputs, QObject *parent);

    const MergeOptions &options() const { return m_options; }
    /// Emits `optionsChanged` only when `options` differs from the current value.
    void setOptions(const MergeOptions &options);

    /// The canvas the chosen option gives for the files' known pixel sizes (files without one are skipped);
    /// none when no file has one. Reads no file.
    std::optional<QSizeF> canvasSize(const QList<FileItem> &files) const;

    /// Hands one job joining all `files` to the runner; fewer than two files leave the runner untouched.
    /// The runner ignores it while a batch runs.
    void start(const QList<FileItem> &files);

private:
    MergeOptions m_options;
};
