/*
 * Runs one speed change as a heavy job, using the limited speed from the options for the size
 * estimate, the file name and the export.
 */
#include "Tools/Video/Speed/SpeedVideoJob.h"

#include "Engine/JobFiles.h"
#include "Tools/Video/Speed/VideoSpeedChanger.h"
#include "Util/Format.h"

#include <QDir>
#include <QFileInfo>

SpeedVideoJob::SpeedVideoJob(FileItem source, SpeedOptions options, QUuid id)
    : BasicJob(std::move(source), JobClass::heavy, id), m_options(options)
{
}

qint64 SpeedVideoJob::estimatedOutputBytes() const
{
    // Assumes size follows playing time: 100 MB gives 50 MB at 2 and 400 MB at 0.25.
    return qint64(double(source().byteSize) / m_options.speed());
}

QString SpeedVideoJob::outputName(const FileItem &source, double speed)
{
    return JobFiles::stem(source) + QLatin1Char(' ') + Format::speed(speed) + QStringLiteral(".mp4");
}

JobOutput SpeedVideoJob::run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                             const CancelToken &cancel) const
{
    // Read once so that the name and the movie carry the same speed.
    const double speed = m_options.speed();
    const QString outputPath = QDir(stagingDirectory.toLocalFile()).filePath(outputName(source(), speed));
    VideoSpeedChanger().change(source().url.toLocalFile(), outputPath, speed, progress, cancel);
    return JobFiles::outputOf(outputPath);
}
