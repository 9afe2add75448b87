#include "Tools/Video/Mute/MuteVideoJob.h"

#include "Tools/Video/Mute/VideoMuter.h"

#include <QDir>
#include <QFileInfo>

MuteVideoJob::MuteVideoJob(FileItem source, QUuid id) : BasicJob(std::move(source), JobClass::heavy, id) {}

QString MuteVideoJob::outputName(const FileItem &source)
{
    const QString name = source.displayName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? name.left(dot) : name;
    return stem + QStringLiteral(" muted.mp4");
}

JobOutput MuteVideoJob::run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                            const CancelToken &cancel) const
{
    const QString outputPath = QDir(stagingDirectory.toLocalFile()).filePath(outputName(source()));
    VideoMuter().mute(source().url.toLocalFile(), outputPath, progress, cancel);
    const QFileInfo written(outputPath);
    return JobOutput{QUrl::fromLocalFile(outputPath), written.exists() ? written.size() : 0};
}
