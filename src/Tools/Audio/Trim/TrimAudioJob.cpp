/*
 * Runs one audio trim as a job: the source's length turns the chosen options into the ranges to
 * keep, and the trimmer writes those into the staging directory under the trimmed name. The
 * settings are fixed at construction and a run only reads them. Progress and cancellation are
 * handed straight on to the trimmer.
 */
#include "Tools/Audio/Trim/TrimAudioJob.h"

#include "Engine/JobFiles.h"
#include "Tools/Audio/Trim/AudioTrimmer.h"
#include "Tools/Shared/SourceMedia.h"

#include <QDir>

TrimAudioJob::TrimAudioJob(FileItem source, TrimOptions options, AudioTrimFormat format, Mp3Preset mp3Preset,
                           HelperPrograms programs, QUuid id)
    : BasicJob(std::move(source), JobClass::light, id), m_options(std::move(options)), m_format(format),
      m_mp3Preset(mp3Preset), m_programs(std::move(programs))
{
}

QString TrimAudioJob::outputName(const FileItem &source, AudioTrimFormat format)
{
    return JobFiles::stem(source) + QStringLiteral(" trimmed.") + AudioTrimFormats::fileExtension(format);
}

double TrimAudioJob::sourceDuration(const FileItem &source, const CancelToken &cancel)
{
    return SourceMedia::durationSeconds(source, SourceMedia::unreadableAudio(), cancel);
}

JobOutput TrimAudioJob::run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                            const CancelToken &cancel) const
{
    // The length has to be known first, as the kept ranges are worked out against it; a failure
    // here ends the run before the trimmer starts.
    const QList<TimeRange> kept = m_options.keptRanges(sourceDuration(source(), cancel));
    const QString outputPath = QDir(stagingDirectory.toLocalFile()).filePath(outputName(source(), m_format));
    AudioTrimmer(m_programs).trim(source().url.toLocalFile(), outputPath, kept, m_format, m_mp3Preset, progress, cancel);
    return JobFiles::outputOf(outputPath);
}
