/*
 * Wraps PdfToImagesRenderer as a job that gives a folder rather than a single file: run names the
 * folder in the staging directory, and the returned size is the sum over its images.
 */
#include "Tools/PDF/ImagesPdf/PdfToImagesJob.h"

#include "Engine/JobFiles.h"
#include "Tools/PDF/ImagesPdf/PdfToImagesRenderer.h"

#include <QDir>

PdfToImagesJob::PdfToImagesJob(FileItem source, ImagesPdfOptions options, std::optional<QString> password, QUuid id)
    : PdfJob(std::move(source), std::move(password), id), m_options(options)
{
}

QString PdfToImagesJob::outputName(const FileItem &source)
{
    return JobFiles::stem(source) + QStringLiteral(" pages");
}

QString PdfToImagesJob::baseName(const FileItem &source)
{
    return JobFiles::stem(source);
}

JobOutput PdfToImagesJob::run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                              const CancelToken &cancel) const
{
    const QString folder = QDir(stagingDirectory.toLocalFile()).filePath(outputName(source()));
    // For a source with the stem "report" the folder is "report pages", and the images inside
    // start with "report page".
    const qint64 size = PdfToImagesRenderer::render(source().url, QUrl::fromLocalFile(folder), baseName(source()),
                                                    m_options, password(), progress, cancel);
    return JobOutput{QUrl::fromLocalFile(folder), size};
}
