#pragma once

#include "Engine/Job.h"
#include "Platform/Core/HelperPrograms.h"
#include "Tools/Audio/Convert/AudioConvertOptions.h"

/// Converts the sound of one file into a new M4A, MP3, WAV or AIFF file. Light: conversions run side by side.
/// An immutable value; `run` on any worker thread.
class ConvertAudioJob final : public BasicJob {
public:
    /// `programs` says where the MP3 helper program is found.
    ConvertAudioJob(FileItem source, AudioConvertOptions options, HelperPrograms programs,
                    QUuid id = QUuid::createUuid());

    const AudioConvertOptions &options() const { return m_options; }

    /// The source's file name without its last extension, then "." and the format's extension
    /// ("Interview.final.wav" as MP3 gives "Interview.final.mp3"). May equal the source's own name.
    static QString outputName(const FileItem &source, AudioConvertFormat format);

    /// Writes the converted file into `stagingDirectory` through `AudioConverter`; its errors pass unchanged.
    JobOutput run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                  const CancelToken &cancel) const override;

private:
    AudioConvertOptions m_options;
    HelperPrograms m_programs;
};
