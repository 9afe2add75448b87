#pragma once

#include "Tools/PDF/OCR/PdfOCROptions.h"
#include "Tools/PDF/Shared/PdfJob.h"

/// Writes "<stem>.pdf", a searchable copy of one PDF. Light.
class PdfOCRJob : public PdfJob {
public:
    PdfOCRJob(FileItem source, PdfOCROptions options, std::optional<QString> password,
              QUuid id = QUuid::createUuid());

    const PdfOCROptions &options() const { return m_options; }

    /// "<stem>.pdf": the source's own name.
    static QString outputName(const FileItem &source);

    /// Returns the file and the size the processor reports; throws what PdfOCRProcessor::makeSearchable throws.
    JobOutput run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                  const CancelToken &cancel) const override;

private:
    PdfOCROptions m_options;
};
