/*
 * Runs the upscaler on one photo and returns the PNG it leaves in the staging folder. Failures and
 * cancellation surface as exceptions from Upscaler::upscale, which skip the final progress report
 * and the result.
 */
#include "Tools/AI/Upscale/UpscaleJob.h"

#include "Engine/JobFiles.h"
#include "Tools/AI/Upscale/Upscaler.h"

#include <QDir>

UpscaleJob::UpscaleJob(FileItem source, UpscaleOptions options, HelperPrograms programs, QUuid id)
    : BasicJob(std::move(source), JobClass::heavy, id), m_options(options), m_programs(std::move(programs))
{
}

QString UpscaleJob::outputName(const FileItem &source, UpscaleFactor factor)
{
    return QStringLiteral("%1 %2x.png").arg(JobFiles::stem(source)).arg(UpscaleFactors::rawValue(factor));
}

JobOutput UpscaleJob::run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                          const CancelToken &cancel) const
{
    const QString outputPath =
        QDir(stagingDirectory.toLocalFile()).filePath(outputName(source(), m_options.factor));
    Upscaler::upscale(source().url, QUrl::fromLocalFile(outputPath), UpscaleFactors::rawValue(m_options.factor),
                      m_programs, cancel, progress);
    // The upscaler stops reporting at 0.99, so 1.0 means the PNG is in place.
    progress(1.0);
    return JobFiles::outputOf(outputPath);
}
