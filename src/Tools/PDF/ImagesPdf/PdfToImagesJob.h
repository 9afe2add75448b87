#pragma once

#include "Tools/PDF/ImagesPdf/ImagesPdfOptions.h"
#include "Tools/PDF/Shared/PdfJob.h"

/// Renders every page of one PDF into a folder "<stem> pages" of page images. Light.
class PdfToImagesJob : public PdfJob {
public:
    PdfToImagesJob(FileItem source, ImagesPdfOptions options, std::optional<QString> password,
                   QUuid id = QUuid::createUuid());

    const ImagesPdfOptions &options() const { return m_options; }

    /// "<stem> pages": the folder's name.
    static QString outputName(const FileItem &source);
    /// "<stem>": the start of every image file's name.
    static QString baseName(const FileItem &source);

    /// Returns the folder and the summed size of its images; throws what PdfToImagesRenderer::render throws.
    JobOutput run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                  const CancelToken &cancel) const override;

private:
    ImagesPdfOptions m_options;
};
