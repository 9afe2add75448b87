#pragma once

#include "Engine/Job.h"
#include "Tools/Video/Gif/GifOptions.h"

/// Turns a stretch of one video into "<name>.gif" in the staging folder: plans it from the video's duration
/// and upright size (probed by the job when the item does not carry them), then writes it with
/// `VideoGifWriter`. A heavy job; an immutable value, `run` on any worker thread.
class GifVideoJob final : public BasicJob {
public:
    GifVideoJob(FileItem source, GifOptions options, QUuid id = QUuid::createUuid());

    const GifOptions &options() const { return m_options; }

    /// The source's display name without its last extension, then ".gif".
    static QString outputName(const FileItem &source);

    /// The writer's ToolErrors and Cancelled pass unchanged; probing never fails the job (an unknown
    /// duration counts as 0, an unknown size as a square of the base width).
    JobOutput run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                  const CancelToken &cancel) const override;

private:
    GifOptions m_options;
};
