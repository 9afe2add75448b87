/*
 * Presents `DocumentScanner::scan` as a job: it passes on the photos' URLs in order with a path in
 * the staging folder, and returns that path with the size.
 */
#include "Tools/AI/ScanToPdf/ScanToPdfJob.h"

#include "Engine/ToolError.h"
#include "Tools/AI/ScanToPdf/DocumentScanner.h"

#include <QDir>

namespace {

FileItem firstOrPlaceholder(const QList<FileItem> &sources)
{
    if (!sources.isEmpty())
        return sources.first();
    // The base class takes one source even when the list is empty; `run` then reports the missing
    // photos.
    return FileItem(QUuid::createUuid(), QUrl::fromLocalFile(QStringLiteral("/")), FileKind::image, 0);
}

} // namespace

// The base is initialised before `m_sources`, so `firstOrPlaceholder` reads the list before the
// move empties it.
ScanToPdfJob::ScanToPdfJob(QList<FileItem> sources, ScanToPdfOptions options, QUuid id)
    : BasicJob(firstOrPlaceholder(sources), JobClass::heavy, id), m_sources(std::move(sources)), m_options(options)
{
}

JobOutput ScanToPdfJob::run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                            const CancelToken &cancel) const
{
    if (m_sources.isEmpty())
        throw ToolError(QStringLiteral("Add at least one photo to scan."));
    const QString output = QDir(stagingDirectory.toLocalFile()).filePath(outputName());
    QList<QUrl> urls;
    for (const FileItem &source : m_sources)
        urls << source.url;
    const qint64 size = DocumentScanner::scan(urls, output, m_options, progress, cancel);
    return JobOutput{QUrl::fromLocalFile(output), size};
}
