/*
 * Wraps PdfOCRProcessor as a job: run names the copy in the staging directory, passes on the
 * chosen language and the password, and returns the copy with the size the processor measured.
 */
#include "Tools/PDF/OCR/PdfOCRJob.h"

#include "Engine/JobFiles.h"
#include "Tools/PDF/OCR/PdfOCRProcessor.h"

#include <QDir>

PdfOCRJob::PdfOCRJob(FileItem source, PdfOCROptions options, std::optional<QString> password, QUuid id)
    : PdfJob(std::move(source), std::move(password), id), m_options(std::move(options))
{
}

QString PdfOCRJob::outputName(const FileItem &source)
{
    // The copy keeps the source's stem, so it must go into the staging directory and not beside
    // the source.
    return JobFiles::stem(source) + QStringLiteral(".pdf");
}

JobOutput PdfOCRJob::run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                         const CancelToken &cancel) const
{
    const QString outputPath = QDir(stagingDirectory.toLocalFile()).filePath(outputName(source()));
    const auto outcome = PdfOCRProcessor::makeSearchable(source().url, QUrl::fromLocalFile(outputPath),
                                                         m_options.language, password(), progress, cancel);
    return JobOutput{QUrl::fromLocalFile(outputPath), outcome.byteSize};
}
