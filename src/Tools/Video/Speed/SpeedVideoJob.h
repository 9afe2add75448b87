#pragma once

#include "Engine/Job.h"
#include "Tools/Video/Speed/SpeedOptions.h"

/// Writes "<name> <speed>×.mp4", one video sped up or slowed down, into the staging folder. A heavy job.
class SpeedVideoJob final : public BasicJob {
public:
    SpeedVideoJob(FileItem source, SpeedOptions options, QUuid id = QUuid::createUuid());

    const SpeedOptions &options() const { return m_options; }

    /// The source's byte size divided by the speed, truncated (shown before a run).
    qint64 estimatedOutputBytes() const;

    /// The source's file name without its last extension, a space, the speed as `Format::speed` writes it,
    /// and ".mp4": "Holiday 2×.mp4".
    static QString outputName(const FileItem &source, double speed);

    /// Throws the speed changer's ToolErrors (a file it cannot read among them) and Cancelled.
    JobOutput run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                  const CancelToken &cancel) const override;

private:
    SpeedOptions m_options;
};
