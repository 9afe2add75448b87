#pragma once

#include "App/ToolModels/BatchToolModel.h"
#include "Model/FileItem.h"
#include "Tools/AI/BlurFaces/BlurStyle.h"

#include <QList>
#include <QObject>

/// The blur-faces tool: its options and batch runner, one `BlurJob` per file that hides faces and number
/// plates. Each job keeps its own copy of the options. GUI thread; owns its runner.
class BlurFacesModel final : public BatchToolModel {
    Q_OBJECT
    Q_PROPERTY(BlurFacesOptions options READ options WRITE setOptions NOTIFY optionsChanged)

public:
    explicit BlurFacesModel(QObject *parent = nullptr);
    BlurFacesModel(const OutputPolicy &outputs, QObject *parent);

    const BlurFacesOptions &options() const { return m_options; }
    /// Emits `optionsChanged` only when `options` differs from the current value.
    void setOptions(const BlurFacesOptions &options);

    /// Hands one job per file, in file order, to the runner (an empty list starts an empty batch); the runner
    /// ignores it while a batch runs.
    void start(const QList<FileItem> &files);

private:
    BlurFacesOptions m_options;
};
