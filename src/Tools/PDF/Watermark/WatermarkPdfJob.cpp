/*
 * Names the output, has PdfWatermarker write it into the staging folder and describes the finished
 * file as the job's result. Progress and cancelling are passed straight through, so both are
 * handled page by page there.
 */
#include "Tools/PDF/Watermark/WatermarkPdfJob.h"

#include "Engine/JobFiles.h"
#include "Tools/PDF/Watermark/PdfWatermarker.h"

#include <QDir>

WatermarkPdfJob::WatermarkPdfJob(FileItem source, WatermarkSpec spec, std::optional<QString> password, QUuid id)
    : PdfJob(std::move(source), std::move(password), id), m_spec(std::move(spec))
{
}

QString WatermarkPdfJob::outputName(const FileItem &source)
{
    // A stem of "report" gives "report watermarked.pdf".
    return JobFiles::stem(source) + QStringLiteral(" watermarked.pdf");
}

JobOutput WatermarkPdfJob::run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                               const CancelToken &cancel) const
{
    const QString outputPath = QDir(stagingDirectory.toLocalFile()).filePath(outputName(source()));
    PdfWatermarker::watermark(source().url, QUrl::fromLocalFile(outputPath), m_spec, password(), progress, cancel);
    return JobFiles::outputOf(outputPath);
}
