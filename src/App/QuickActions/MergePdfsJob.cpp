/*
 * Turns a list of PDFs into one flat list of pages and leaves the writing to `PdfPagesJob`. `run`
 * counts every file first, so one that cannot be read stops the merge before any writing starts.
 */
#include "App/QuickActions/MergePdfsJob.h"

#include "Engine/ToolError.h"
#include "Tools/PDF/Pages/PdfPagesJob.h"
#include "Util/PdfProbe.h"

// `value(0)` gives a default item for an empty list, where `first()` would be invalid.
MergePdfsJob::MergePdfsJob(QList<FileItem> files, QUuid id, PageCounter countPages)
    : BasicJob(files.value(0), JobClass::light, id), m_files(std::move(files)),
      m_countPages(countPages ? std::move(countPages) : PageCounter([](const QUrl &url) { return PdfProbe::pageCount(url); }))
{
}

PdfComposition MergePdfsJob::composition(const QList<FileItem> &files, const QList<int> &pageCounts)
{
    PdfComposition merged{QUuid::createUuid(), outputStem(), {}, files.isEmpty() ? QUrl() : files.first().url};
    // Stops at the shorter list. Counts of 2 and 3 give pages 0, 1 of the first file, then 0, 1, 2
    // of the second.
    for (qsizetype file = 0; file < files.size() && file < pageCounts.size(); ++file) {
        for (int index = 0; index < pageCounts[file]; ++index)
            merged.pages.append(PdfPageSpec{files[file].url, index, 0});
    }
    return merged;
}

JobOutput MergePdfsJob::run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                            const CancelToken &cancel) const
{
    QList<int> pageCounts;
    for (const FileItem &file : m_files) {
        // Checked before each file, so a cancel takes effect between two counts.
        cancel.throwIfCancelled();
        const std::optional<int> count = m_countPages(file.url);
        if (!count || *count <= 0) {
            throw ToolError(QStringLiteral("Pellovane couldn\u2019t read the pages of \u201C%1\u201D, so nothing was merged.")
                                .arg(file.displayName()),
                            QStringLiteral("no readable page in %1").arg(file.url.toLocalFile()));
        }
        pageCounts.append(*count);
    }
    // Locked PDFs never get this far: a locked file has no readable page count.
    const PdfPagesJob write(source(), composition(m_files, pageCounts), {}, id());
    return write.run(stagingDirectory, progress, cancel);
}
