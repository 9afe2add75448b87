#pragma once

#include "App/ToolModels/BatchToolModel.h"
#include "Model/FileItem.h"
#include "Platform/Core/HelperPrograms.h"
#include "Tools/Audio/Mp3/Mp3Preset.h"
#include "Tools/Audio/Trim/AudioTrimFormat.h"
#include "Tools/Video/Trim/TrimOptions.h"

#include <QObject>
#include <QUuid>

#include <optional>

/// The audio trim editor's state for the one file it shows: the marked ranges, the segment being edited, and
/// the format the trimmed audio is saved in (kept across files). GUI thread; owns its runner.
class AudioTrimModel final : public BatchToolModel {
    Q_OBJECT
    Q_PROPERTY(TrimOptions options READ options WRITE setOptions NOTIFY optionsChanged)
    Q_PROPERTY(AudioTrimFormat format READ format WRITE setFormat NOTIFY formatChanged)
    Q_PROPERTY(Mp3Preset mp3Preset READ mp3Preset WRITE setMp3Preset NOTIFY mp3PresetChanged)
    Q_PROPERTY(std::optional<QUuid> activeSegmentID READ activeSegmentID WRITE setActiveSegmentID NOTIFY
                   activeSegmentIDChanged)

public:
    explicit AudioTrimModel(QObject *parent = nullptr);
    AudioTrimModel(const OutputPolicy &outputs, QObject *parent);

    const TrimOptions &options() const { return m_options; }
    void setOptions(const TrimOptions &options);
    AudioTrimFormat format() const { return m_format; }
    void setFormat(AudioTrimFormat format);
    Mp3Preset mp3Preset() const { return m_mp3Preset; }
    void setMp3Preset(Mp3Preset preset);
    const std::optional<QUuid> &activeSegmentID() const { return m_activeSegmentID; }
    void setActiveSegmentID(const std::optional<QUuid> &id);

    /// Where the jobs built from now on find the MP3 helper program (by default the application's helper
    /// folder, then /usr/bin).
    void setHelperPrograms(HelperPrograms programs);

    /// Prepares the editor for `file`: another file than the last starts over (keep mode, no segments, no
    /// active segment; the format stays); a file with a known duration and no segments gets one
    /// whole-length segment, made active. No file only forgets which file was prepared.
    void prepare(const std::optional<FileItem> &file);

    /// Hands one trim job for `file` with the current options, format and MP3 preset to the runner; ignored
    /// while a batch runs.
    void start(const FileItem &file);

Q_SIGNALS:
    void formatChanged();
    void mp3PresetChanged();
    void activeSegmentIDChanged();

private:
    TrimOptions m_options;
    AudioTrimFormat m_format = AudioTrimFormat::m4a;
    Mp3Preset m_mp3Preset = Mp3Preset::vbrHigh;
    std::optional<QUuid> m_activeSegmentID;
    std::optional<QUuid> m_preparedFileID;
    HelperPrograms m_programs;
};
