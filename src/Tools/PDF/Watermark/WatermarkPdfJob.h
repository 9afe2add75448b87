#pragma once

#include "Tools/PDF/Shared/PdfJob.h"
#include "Tools/Shared/WatermarkDescription.h"

/// Writes "<stem> watermarked.pdf", a copy of one PDF with a watermark on every page. Light.
class WatermarkPdfJob : public PdfJob {
public:
    WatermarkPdfJob(FileItem source, WatermarkSpec spec, std::optional<QString> password,
                    QUuid id = QUuid::createUuid());

    const WatermarkSpec &spec() const { return m_spec; }

    /// "<stem> watermarked.pdf".
    static QString outputName(const FileItem &source);

    /// Returns the file and its size (0 when unreadable); throws what PdfWatermarker::watermark throws.
    JobOutput run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                  const CancelToken &cancel) const override;

private:
    WatermarkSpec m_spec;
};
