#pragma once

#include "Engine/Job.h"
#include "Tools/Video/Convert/ConvertVideoOptions.h"

#include <optional>

/// Converts one video into "<stem>.mp4" or "<stem>.mov" (the container it really gets) in the staging
/// folder. A rewrap ("Same as source") is a light job; every re-encode is heavy.
class ConvertVideoJob final : public BasicJob {
public:
    ConvertVideoJob(FileItem source, ConvertVideoOptions options, QUuid id = QUuid::createUuid());

    const ConvertVideoOptions &options() const { return m_options; }

    /// The video bitrate of an H.264 or HEVC re-encode: the source's video bitrate times the quality's
    /// factor, never above the source's, at least 150,000.
    qint64 plannedVideoBitrate() const;
    /// The predicted output size: the source's size for a rewrap, none for ProRes, else the estimate at
    /// `plannedVideoBitrate()` with 128 kbit/s of sound when it is kept (0 without a duration).
    std::optional<qint64> displayEstimate() const;

    /// The source's display name without its last extension, "." and the effective container's extension.
    static QString outputName(const FileItem &source, const ConvertVideoOptions &options);

    /// Throws the converter's ToolErrors and Cancelled unchanged, and a FileSystemError when an old file in
    /// the staging folder cannot be removed.
    JobOutput run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                  const CancelToken &cancel) const override;

private:
    ConvertVideoOptions m_options;
};
