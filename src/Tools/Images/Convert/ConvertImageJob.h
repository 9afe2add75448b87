#pragma once

#include "Engine/Job.h"
#include "Platform/Core/HelperPrograms.h"
#include "Tools/Images/Convert/ImageConvertOptions.h"

/// Re-encodes one picture into another format. Light: several run side by side. An immutable value; `run` on
/// any worker thread. Cancelling stops the WebP helper program; the other formats are checked once, before
/// the file is written.
class ConvertImageJob final : public BasicJob {
public:
    /// `programs` says where the WebP helper program is found.
    ConvertImageJob(FileItem source, ImageConvertOptions options, HelperPrograms programs,
                    QUuid id = QUuid::createUuid());

    const ImageConvertOptions &options() const { return m_options; }

    /// The source's file name without its last extension, then "." and the format's extension
    /// ("IMG_0042.HEIC" as JPEG gives "IMG_0042.jpg"; "README" gives "README.jpg").
    static QString outputName(const FileItem &source, ImageFormat format);

    /// Writes the converted file into `stagingDirectory` through `ImageEncoder::write`; its errors pass
    /// unchanged. Progress 0.05 before the work, 1.0 after it. The size is 0 when it cannot be read.
    JobOutput run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                  const CancelToken &cancel) const override;

private:
    ImageConvertOptions m_options;
    HelperPrograms m_programs;
};
