#pragma once

#include "Engine/Job.h"
#include "Tools/Video/ExtractFrames/ExtractFramesOptions.h"

/// Saves still frames of one video into "<name> frames", a folder in the staging folder that the runner moves
/// as a whole. A heavy job; an immutable value, `run` on any worker thread.
class ExtractFramesJob final : public BasicJob {
public:
    ExtractFramesJob(FileItem source, ExtractFramesOptions options, QUuid id = QUuid::createUuid());

    const ExtractFramesOptions &options() const { return m_options; }

    /// The source's display name without its last extension ("clip.final.mov" gives "clip.final").
    static QString baseName(const FileItem &source);
    /// `baseName` followed by " frames".
    static QString outputName(const FileItem &source);

    /// Expected bytes: pixels (the probed size, else 1920 × 1080) × frames × the format's bytes per pixel;
    /// 0 while the duration is unknown.
    qint64 estimatedOutputBytes() const;

    /// The folder with the total size of its images. The extractor's errors pass unchanged.
    JobOutput run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                  const CancelToken &cancel) const override;

private:
    ExtractFramesOptions m_options;
};
