#pragma once

#include "App/ToolModels/BatchToolModel.h"
#include "Model/FileItem.h"
#include "Platform/Core/HelperPrograms.h"
#include "Tools/Audio/Convert/AudioConvertOptions.h"

#include <QList>
#include <QObject>

/// The audio convert tool's settings and batch runner: one `ConvertAudioJob` per file.
/// Each job keeps its own copy of the options, so later edits never reach a batch already started.
/// GUI thread; owns its runner.
class AudioConvertModel final : public BatchToolModel {
    Q_OBJECT
    Q_PROPERTY(AudioConvertOptions options READ options WRITE setOptions NOTIFY optionsChanged)

public:
    explicit AudioConvertModel(QObject *parent = nullptr);
    AudioConvertModel(const OutputPolicy &outputs, QObject *parent);

    const AudioConvertOptions &options() const { return m_options; }
    /// Emits `optionsChanged` only when `options` differs from the current value.
    void setOptions(const AudioConvertOptions &options);
    /// Where the jobs built from now on find their helper program (by default the application's helper
    /// folder, then /usr/bin).
    void setHelperPrograms(HelperPrograms programs);

    /// Hands one job per file, in file order, to the runner (an empty list starts an empty batch); the runner
    /// ignores it while a batch runs.
    void start(const QList<FileItem> &files);

private:
    AudioConvertOptions m_options;
    HelperPrograms m_programs;
};
