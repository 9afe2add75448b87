/*
 * Picks the PDFs of a selection, as files or as URLs, by their recorded kind without opening them,
 * and passes a job list to the runner only when it holds something.
 */
#include "App/ToolModels/PdfModelSupport.h"

#include "Engine/JobRunner.h"

namespace PdfModelSupport {

QList<FileItem> pdfFiles(const QList<FileItem> &files)
{
    QList<FileItem> pdfs;
    for (const FileItem &file : files) {
        if (file.kind == FileKind::pdf)
            pdfs << file;
    }
    return pdfs;
}

QList<QUrl> pdfUrls(const QList<FileItem> &files)
{
    QList<QUrl> urls;
    for (const FileItem &file : files) {
        if (file.kind == FileKind::pdf)
            urls << file.url;
    }
    return urls;
}

void startIfAny(JobRunner &runner, const QList<JobPtr> &jobs)
{
    if (!jobs.isEmpty())
        runner.start(jobs);
}

} // namespace PdfModelSupport
