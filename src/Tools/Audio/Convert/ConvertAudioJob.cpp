/*
 * Names the output after the source, converts into the staging directory and returns the finished
 * file as the job's output.
 */
#include "Tools/Audio/Convert/ConvertAudioJob.h"

#include "Tools/Audio/Convert/AudioConverter.h"
#include "Engine/JobFiles.h"

#include <QDir>
#include <QFileInfo>

ConvertAudioJob::ConvertAudioJob(FileItem source, AudioConvertOptions options, HelperPrograms programs, QUuid id)
    : BasicJob(std::move(source), JobClass::light, id), m_options(options), m_programs(std::move(programs))
{
}

QString ConvertAudioJob::outputName(const FileItem &source, AudioConvertFormat format)
{
    return JobFiles::stem(source) + QLatin1Char('.') + AudioConvertFormats::fileExtension(format);
}

JobOutput ConvertAudioJob::run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                               const CancelToken &cancel) const
{
    const QString outputPath = QDir(stagingDirectory.toLocalFile()).filePath(outputName(source(), m_options.format));
    // The converter is built for each run from a copy of the helper settings, so `run` changes no
    // member.
    AudioConverter(m_programs).convert(source().url.toLocalFile(), outputPath, m_options.format, m_options.mp3Preset, progress,
                             cancel);
    // Reached only when the conversion didn't throw, so a failed or cancelled run returns no
    // output.
    return JobFiles::outputOf(outputPath);
}
