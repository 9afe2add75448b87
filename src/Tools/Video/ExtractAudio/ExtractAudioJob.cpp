/*
 * Names, estimates and runs the extraction of one video's sound. The format and MP3 preset from
 * the options go with the helper program locations to VideoAudioExtractor, which writes the file
 * in the staging folder.
 */
#include "Tools/Video/ExtractAudio/ExtractAudioJob.h"

#include "Engine/JobFiles.h"
#include "Tools/Video/ExtractAudio/VideoAudioExtractor.h"

#include <QDir>

#include <cmath>
#include <limits>

ExtractAudioJob::ExtractAudioJob(FileItem source, ExtractAudioOptions options, HelperPrograms programs, QUuid id)
    : BasicJob(std::move(source), JobClass::heavy, id), m_options(options), m_programs(std::move(programs))
{
}

QString ExtractAudioJob::outputName(const FileItem &source, ExtractAudioFormat format)
{
    return JobFiles::stem(source) + QLatin1Char('.') + ExtractAudioFormats::fileExtension(format);
}

qint64 ExtractAudioJob::estimatedOutputBytes() const
{
    const std::optional<double> duration = source().durationSeconds;
    // Written as a negated comparison so that a NaN duration also falls back to the source's size.
    if (!duration || !(*duration > 0))
        return source().byteSize;
    // Stays a double until the limit test below, because converting a value outside qint64's range
    // is undefined. For example, 60 seconds at 20,000 bytes per second give 1,200,000.
    const double bytes = std::trunc(*duration * m_options.estimatedBytesPerSecond());
    // An endless duration has no size worth showing: hold it at the largest one.
    if (!(bytes < 9.2e18))
        return std::numeric_limits<qint64>::max();
    return qint64(bytes);
}

JobOutput ExtractAudioJob::run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                               const CancelToken &cancel) const
{
    const QString outputPath = QDir(stagingDirectory.toLocalFile()).filePath(outputName(source(), m_options.format));
    VideoAudioExtractor(m_programs).extract(source().url.toLocalFile(), outputPath, m_options.format,
                                            m_options.mp3Preset, progress, cancel);
    return JobFiles::outputOf(outputPath);
}
