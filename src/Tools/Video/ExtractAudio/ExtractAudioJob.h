#pragma once

#include "Engine/Job.h"
#include "Platform/Core/HelperPrograms.h"
#include "Tools/Video/ExtractAudio/ExtractAudioOptions.h"

/// Saves the sound of one video as "<name>.m4a", ".mp3" or ".wav" in the staging folder. A heavy job; an
/// immutable value, `run` on any worker thread.
class ExtractAudioJob final : public BasicJob {
public:
    /// `programs` says where the MP3 helper program is found.
    ExtractAudioJob(FileItem source, ExtractAudioOptions options, HelperPrograms programs,
                    QUuid id = QUuid::createUuid());

    const ExtractAudioOptions &options() const { return m_options; }

    /// The source's display name without its last extension, then "." and the format's extension.
    static QString outputName(const FileItem &source, ExtractAudioFormat format);

    /// Duration × the options' bytes per second, truncated; the source's own size while the duration is
    /// unknown or not above 0.
    qint64 estimatedOutputBytes() const;

    /// Writes the audio file through `VideoAudioExtractor`; its errors pass unchanged.
    JobOutput run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                  const CancelToken &cancel) const override;

private:
    ExtractAudioOptions m_options;
    HelperPrograms m_programs;
};
