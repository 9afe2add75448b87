#pragma once

#include "Engine/Job.h"
#include "Tools/Video/Trim/TrimOptions.h"

/// Trims one video to the ranges its options keep and writes "<name> trimmed.mp4" into the staging folder.
/// A heavy job.
class TrimVideoJob final : public BasicJob {
public:
    TrimVideoJob(FileItem source, TrimOptions options, QUuid id = QUuid::createUuid());

    const TrimOptions &options() const { return m_options; }

    /// The source's file name without its last extension, followed by " trimmed.mp4".
    static QString outputName(const FileItem &source);

    /// Measures the kept ranges against the item's duration, or the file's own when the item has none yet.
    /// Throws ToolError "Pellovane couldn't read this video." or "This file has no video to trim." when that
    /// file cannot be read or holds no video, "Choose at least one part of the clip to keep." when nothing is
    /// kept, the trimmer's ToolErrors, Cancelled, and passes unexpected failures on unchanged.
    JobOutput run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                  const CancelToken &cancel) const override;

private:
    TrimOptions m_options;
};
