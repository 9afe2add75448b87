/*
 * Runs the video watermarker on the job's one source file, with the output placed in the staging
 * folder under a name built from the source's stem.
 */
#include "Tools/Video/Watermark/WatermarkVideoJob.h"

#include "Engine/JobFiles.h"
#include "Tools/Video/Watermark/VideoWatermarker.h"

#include <QDir>
#include <QFileInfo>

WatermarkVideoJob::WatermarkVideoJob(FileItem source, WatermarkSpec spec, QUuid id)
    : BasicJob(std::move(source), JobClass::heavy, id), m_spec(std::move(spec))
{
}

QString WatermarkVideoJob::outputName(const FileItem &source)
{
    return JobFiles::stem(source) + QStringLiteral(" watermarked.mp4");
}

JobOutput WatermarkVideoJob::run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                                 const CancelToken &cancel) const
{
    // The path is used both for writing and for describing the result; `outputOf` is reached only
    // when `watermark` returns without throwing.
    const QString outputPath = QDir(stagingDirectory.toLocalFile()).filePath(outputName(source()));
    VideoWatermarker().watermark(source().url.toLocalFile(), outputPath, m_spec, progress, cancel);
    return JobFiles::outputOf(outputPath);
}
