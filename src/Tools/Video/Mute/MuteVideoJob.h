#pragma once

#include "Engine/Job.h"

/// Writes a copy of one video without its sound, "<name> muted.mp4", into the staging folder. A heavy job.
class MuteVideoJob final : public BasicJob {
public:
    explicit MuteVideoJob(FileItem source, QUuid id = QUuid::createUuid());

    /// The source's display name without its last extension, followed by " muted.mp4".
    static QString outputName(const FileItem &source);

    /// Throws the muter's ToolErrors (a file it cannot read among them), Cancelled, and passes unexpected
    /// failures on unchanged.
    JobOutput run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                  const CancelToken &cancel) const override;
};
