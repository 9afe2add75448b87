/*
 * Wraps VideoMuter as a heavy job: derives the output path from the source's name and the staging
 * folder, lets the muter write there, and describes the finished file as the job's output.
 */
#include "Tools/Video/Mute/MuteVideoJob.h"

#include "Engine/JobFiles.h"
#include "Tools/Video/Mute/VideoMuter.h"

#include <QDir>
#include <QFileInfo>

MuteVideoJob::MuteVideoJob(FileItem source, QUuid id) : BasicJob(std::move(source), JobClass::heavy, id) {}

QString MuteVideoJob::outputName(const FileItem &source)
{
    return JobFiles::stem(source) + QStringLiteral(" muted.mp4");
}

JobOutput MuteVideoJob::run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                            const CancelToken &cancel) const
{
    const QString outputPath = QDir(stagingDirectory.toLocalFile()).filePath(outputName(source()));
    // An exception from the muter leaves run here, so an output is described only after the export
    // has returned normally.
    VideoMuter().mute(source().url.toLocalFile(), outputPath, progress, cancel);
    return JobFiles::outputOf(outputPath);
}
