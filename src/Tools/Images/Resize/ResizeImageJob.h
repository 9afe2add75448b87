#pragma once

#include "Engine/Job.h"
#include "Platform/Core/HelperPrograms.h"
#include "Tools/Images/Resize/ImageResizeOptions.h"

/// Resizes one picture (tool "image.resize"). Light.
class ResizeImageJob : public BasicJob {
public:
    /// `programs` says where the WebP helper program that writes a WebP source is found.
    ResizeImageJob(FileItem source, ImageResizeOptions options, HelperPrograms programs,
                   QUuid id = QUuid::createUuid());

    const ImageResizeOptions &options() const { return m_options; }

    /// The source's file name, unchanged: the results folder makes it unique.
    static QString outputName(const FileItem &source);

    /// The source's size scaled by the share of pixels kept (at least 1), or the source's size when its
    /// pixel size is unknown.
    qint64 estimatedOutputBytes() const;

    JobOutput run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                  const CancelToken &cancel) const override;

private:
    ImageResizeOptions m_options;
    HelperPrograms m_programs;
};
