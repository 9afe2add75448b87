#pragma once

#include "Engine/Job.h"
#include "Tools/Images/Compress/ImageCompressOptions.h"

/// Compresses one picture towards a target size. Light: several run side by side. An immutable value;
/// `run` on any worker thread. Once started it runs to its end (the token is not consulted).
class CompressImageJob final : public BasicJob {
public:
    CompressImageJob(FileItem source, ImageCompressOptions options, QUuid id = QUuid::createUuid());

    const ImageCompressOptions &options() const { return m_options; }

    /// The source's file name without its last extension, then "." and the format's extension
    /// ("logo.png" compressed to WebP gives "logo.webp").
    static QString outputName(const FileItem &source, ImageFormat format);

    /// The smaller of the target (0 when below 1) and the source's size, for the size preview.
    qint64 estimatedOutputBytes() const;

    /// Writes the compressed file into `stagingDirectory` through `ImageCompressor`; its errors pass unchanged.
    JobOutput run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                  const CancelToken &cancel) const override;

private:
    ImageCompressOptions m_options;
};
