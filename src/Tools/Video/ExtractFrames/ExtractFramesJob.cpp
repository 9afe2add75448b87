/*
 * Predicts the output size of a frame extraction and runs it, pointing the extractor at a folder
 * inside the staging directory that the extractor itself creates.
 */
#include "Tools/Video/ExtractFrames/ExtractFramesJob.h"

#include "Engine/JobFiles.h"
#include "Tools/Video/ExtractFrames/VideoFrameExtractor.h"

#include <QDir>

#include <algorithm>

ExtractFramesJob::ExtractFramesJob(FileItem source, ExtractFramesOptions options, QUuid id)
    : BasicJob(std::move(source), JobClass::heavy, id), m_options(options)
{
}

QString ExtractFramesJob::baseName(const FileItem &source)
{
    return JobFiles::stem(source);
}

QString ExtractFramesJob::outputName(const FileItem &source)
{
    return baseName(source) + QStringLiteral(" frames");
}

qint64 ExtractFramesJob::estimatedOutputBytes() const
{
    // An unknown duration becomes 0, which gives no frame times and so an estimate of 0. With the
    // default settings, 10 seconds at 1920 × 1080 give 2,073,600 pixels × 10 frames × 1.6 =
    // 33,177,600 bytes.
    const double duration = source().durationSeconds.value_or(0);
    const QSizeF size = source().pixelSize.value_or(QSizeF(1920, 1080));
    const double pixels = std::max(1.0, size.width() * size.height());
    return qint64(pixels * m_options.frameCountFor(duration)
                  * FrameImageFormats::estimatedBytesPerPixel(m_options.format));
}

JobOutput ExtractFramesJob::run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                                const CancelToken &cancel) const
{
    const QString folder = QDir(stagingDirectory.toLocalFile()).filePath(outputName(source()));
    // The base name goes along separately because the images are named after it without the "
    // frames" suffix.
    const qint64 bytes =
        VideoFrameExtractor().extract(source().url.toLocalFile(), folder, baseName(source()), m_options, progress, cancel);
    return JobOutput{QUrl::fromLocalFile(folder), bytes};
}
