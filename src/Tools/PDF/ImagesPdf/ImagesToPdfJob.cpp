/*
 * Wraps ImagesToPdfComposer as a job: run collects the URLs of the sources, has them composed into
 * one file in the staging directory, and returns that file with its size.
 */
#include "Tools/PDF/ImagesPdf/ImagesToPdfJob.h"

#include "Engine/ToolError.h"
#include "Tools/PDF/ImagesPdf/ImagesToPdfComposer.h"

#include <QDir>

namespace {

// The base job is listed under a single item, so an empty list gets a placeholder; run later
// rejects such a list.
FileItem listedSource(const QList<FileItem> &sources)
{
    if (!sources.isEmpty())
        return sources.first();
    return FileItem(QUuid::createUuid(), QUrl::fromLocalFile(QStringLiteral("/")), FileKind::image, 0);
}

} // namespace

ImagesToPdfJob::ImagesToPdfJob(QList<FileItem> sources, ImagesPdfOptions options, QUuid id)
    : BasicJob(listedSource(sources), JobClass::light, id), m_sources(std::move(sources)), m_options(options)
{
}

QString ImagesToPdfJob::outputName()
{
    return QStringLiteral("Combined.pdf");
}

JobOutput ImagesToPdfJob::run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                              const CancelToken &cancel) const
{
    // Tested before any work starts, as compose takes no token.
    cancel.throwIfCancelled();
    if (m_sources.isEmpty())
        throw ToolError(QStringLiteral("Add at least one image to make a PDF."));
    QList<QUrl> images;
    for (const FileItem &item : m_sources)
        images.append(item.url);
    const QString outputPath = QDir(stagingDirectory.toLocalFile()).filePath(outputName());
    const qint64 size = ImagesToPdfComposer::compose(images, QUrl::fromLocalFile(outputPath), m_options.pageSize,
                                                     progress);
    return JobOutput{QUrl::fromLocalFile(outputPath), size};
}
