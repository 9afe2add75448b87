/*
 * Plans and runs one conversion: the options decide the job class, the bitrate, the size estimate
 * and the output name, and run passes them with the source to VideoConverter. The estimate and the
 * encode share plannedVideoBitrate, so the size shown rests on the bitrate really asked for.
 */
#include "Tools/Video/Convert/ConvertVideoJob.h"

#include "Engine/JobFiles.h"
#include "Tools/Video/Compress/CompressMath.h"
#include "Tools/Video/Convert/VideoConverter.h"

#include <QDir>

#include <algorithm>

// The job class is read from the parameter, not from m_options, because the base class is built
// before the member.
ConvertVideoJob::ConvertVideoJob(FileItem source, ConvertVideoOptions options, QUuid id)
    : BasicJob(std::move(source), ConvertCodecs::isPassthrough(options.codec) ? JobClass::light : JobClass::heavy,
               id),
      m_options(options)
{
}

qint64 ConvertVideoJob::plannedVideoBitrate() const
{
    const qint64 sourceBitrate = CompressMath::sourceVideoBitrate(source().byteSize, source().durationSeconds);
    const qint64 scaled =
        CompressMath::truncated(double(sourceBitrate) * ConvertQualities::bitrateFactor(m_options.quality));
    // The floor is applied last and so wins over the cap at the source's bitrate: 200,000 at
    // factor 0.4 scales to 80,000 and is raised to 150,000.
    return std::max(CompressMath::minimumVideoBitrate, std::min(sourceBitrate, scaled));
}

std::optional<qint64> ConvertVideoJob::displayEstimate() const
{
    if (ConvertCodecs::isPassthrough(m_options.codec))
        return source().byteSize;
    if (!ConvertCodecs::usesBitrate(m_options.codec))
        return std::nullopt;
    const qint64 audio = m_options.keepAudio ? CompressMath::plannedAudioBitrate : 0;
    // A missing duration counts as 0 seconds, and a negative estimate is held at 0.
    return std::max<qint64>(0, CompressMath::estimatedBytes(plannedVideoBitrate(),
                                                            source().durationSeconds.value_or(0.0), audio));
}

QString ConvertVideoJob::outputName(const FileItem &source, const ConvertVideoOptions &options)
{
    return JobFiles::stem(source) + QLatin1Char('.')
        + ConvertContainers::fileExtension(options.effectiveContainer());
}

JobOutput ConvertVideoJob::run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                               const CancelToken &cancel) const
{
    const QString destination = QDir(stagingDirectory.toLocalFile()).filePath(outputName(source(), m_options));
    // VideoConverter requires a free path, so a leftover file must go first.
    JobFiles::removeExisting(destination);
    VideoConverter().convert(source().url.toLocalFile(), destination, m_options, plannedVideoBitrate(), progress,
                             cancel);
    return JobFiles::outputOf(destination);
}
