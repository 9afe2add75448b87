/*
 * Runs page numbering as a job: it builds an output path in the staging folder from the source's
 * stem, hands the work to PdfPageNumberer::addNumbers, and describes the resulting file through
 * JobFiles.
 */
#include "Tools/PDF/PageNumbers/PageNumbersJob.h"

#include "Engine/JobFiles.h"
#include "Tools/PDF/PageNumbers/PdfPageNumberer.h"

#include <QDir>

PageNumbersJob::PageNumbersJob(FileItem source, PageNumberOptions options, std::optional<QString> password, QUuid id)
    : PdfJob(std::move(source), std::move(password), id), m_options(options)
{
}

QString PageNumbersJob::outputName(const FileItem &source)
{
    return JobFiles::stem(source) + QStringLiteral(" numbered.pdf");
}

// Progress, cancellation and errors pass straight through addNumbers, so a throw there skips
// building the output.
JobOutput PageNumbersJob::run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                              const CancelToken &cancel) const
{
    const QString outputPath = QDir(stagingDirectory.toLocalFile()).filePath(outputName(source()));
    PdfPageNumberer::addNumbers(source().url, QUrl::fromLocalFile(outputPath), m_options, password(), progress,
                                cancel);
    return JobFiles::outputOf(outputPath);
}
