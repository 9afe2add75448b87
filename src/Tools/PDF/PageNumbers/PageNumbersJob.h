#pragma once

#include "Tools/PDF/PageNumbers/PageNumberOptions.h"
#include "Tools/PDF/Shared/PdfJob.h"

/// Writes "<stem> numbered.pdf", a copy of one PDF with its pages numbered. Light.
class PageNumbersJob : public PdfJob {
public:
    PageNumbersJob(FileItem source, PageNumberOptions options, std::optional<QString> password,
                   QUuid id = QUuid::createUuid());

    const PageNumberOptions &options() const { return m_options; }

    /// "<stem> numbered.pdf".
    static QString outputName(const FileItem &source);

    /// Returns the file and its size (0 when unreadable); throws what PdfPageNumberer::addNumbers throws.
    JobOutput run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                  const CancelToken &cancel) const override;

private:
    PageNumberOptions m_options;
};
