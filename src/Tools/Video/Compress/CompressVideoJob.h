#pragma once

#include "Engine/Job.h"
#include "Tools/Video/Compress/CompressOptions.h"

/// Compresses one video into "<stem>.mp4" in the staging folder: plans the video bitrate from the options and
/// the source's size and duration, encodes once and, when a size target was overshot by more than 5 %, once
/// more at a bitrate scaled down by the overshoot (that second output stands whatever its size). A heavy job.
class CompressVideoJob final : public BasicJob {
public:
    CompressVideoJob(FileItem source, CompressOptions options, QUuid id = QUuid::createUuid());

    const CompressOptions &options() const { return m_options; }

    /// The video bitrate of the first encode: the target plan (or quality × the source's video bitrate), never
    /// above the source's own video bitrate, at least 150,000.
    qint64 plannedVideoBitrate() const;
    /// The predicted output size at `plannedVideoBitrate()`, never above the source's size; 0 without a
    /// duration.
    qint64 estimatedOutputBytes() const;

    /// The source's display name without its last extension, followed by ".mp4".
    static QString outputName(const FileItem &source);

    /// Throws the compressor's ToolErrors and Cancelled, unchanged; also from the second pass.
    JobOutput run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                  const CancelToken &cancel) const override;

private:
    double durationOrZero() const;

    CompressOptions m_options;
};
