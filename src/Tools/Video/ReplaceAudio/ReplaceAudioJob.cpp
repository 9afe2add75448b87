/*
 * Hands one video and its clips to AudioReplacer as a heavy job: run builds the staging path, lets
 * the replacer write there, then describes the finished file.
 */
#include "Tools/Video/ReplaceAudio/ReplaceAudioJob.h"

#include "Engine/JobFiles.h"
#include "Tools/Video/ReplaceAudio/AudioReplacer.h"

#include <QDir>
#include <QFileInfo>

ReplaceAudioJob::ReplaceAudioJob(FileItem video, QList<AudioClip> clips, QUuid id)
    : BasicJob(std::move(video), JobClass::heavy, id), m_clips(std::move(clips))
{
}

QString ReplaceAudioJob::outputName(const FileItem &video)
{
    return JobFiles::stem(video) + QStringLiteral(" new audio.mp4");
}

JobOutput ReplaceAudioJob::run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                               const CancelToken &cancel) const
{
    const QString outputPath = QDir(stagingDirectory.toLocalFile()).filePath(outputName(video()));
    AudioReplacer().replace(video().url.toLocalFile(), m_clips, outputPath, progress, cancel);
    // Reached only when replace returns normally; its errors and cancellation leave run as
    // exceptions.
    return JobFiles::outputOf(outputPath);
}
