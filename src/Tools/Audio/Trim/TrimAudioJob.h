#pragma once

#include "Engine/Job.h"
#include "Platform/Core/HelperPrograms.h"
#include "Tools/Audio/Mp3/Mp3Preset.h"
#include "Tools/Audio/Trim/AudioTrimFormat.h"
#include "Tools/Video/Trim/TrimOptions.h"

/// Keeps or cuts out the marked ranges of one audio file and saves the rest as M4A or MP3. Light.
/// An immutable value; `run` on any worker thread.
class TrimAudioJob final : public BasicJob {
public:
    /// `programs` says where the MP3 helper program is found.
    TrimAudioJob(FileItem source, TrimOptions options, AudioTrimFormat format, Mp3Preset mp3Preset,
                 HelperPrograms programs, QUuid id = QUuid::createUuid());

    const TrimOptions &options() const { return m_options; }
    AudioTrimFormat format() const { return m_format; }
    Mp3Preset mp3Preset() const { return m_mp3Preset; }

    /// The source's file name without its last extension, then " trimmed." and the format's extension
    /// ("Podcast.wav" as MP3 gives "Podcast trimmed.mp3").
    static QString outputName(const FileItem &source, AudioTrimFormat format);

    /// Works out the kept ranges from the source's duration (read from the file when the item does not know
    /// it yet) and writes them through `AudioTrimmer`, whose errors pass unchanged.
    JobOutput run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                  const CancelToken &cancel) const override;

private:
    /// The duration the kept ranges are measured against: the item's when known and above 0, else the file's
    /// own; a file that cannot be read, or states no length, fails with "Pellovane couldn't read this audio.".
    static double sourceDuration(const FileItem &source, const CancelToken &cancel);

    TrimOptions m_options;
    AudioTrimFormat m_format;
    Mp3Preset m_mp3Preset;
    HelperPrograms m_programs;
};
