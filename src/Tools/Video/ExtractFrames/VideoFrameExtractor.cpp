#include "Tools/Video/ExtractFrames/VideoFrameExtractor.h"

#include "Engine/FileSystemError.h"
#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Imaging/ImageWriter.h"
#include "Platform/Imaging/ImagingError.h"
#include "Platform/Media/ImageGenerator.h"
#include "Platform/Media/MediaError.h"
#include "Tools/Shared/SourceMedia.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

/// JPEG quality as the writer takes it: 0 to 1; not a number counts as the default.
double clampedQuality(double quality)
{
    return std::isnan(quality) ? ExtractFramesOptions().jpegQuality : std::clamp(quality, 0.0, 1.0);
}

} // namespace

QString VideoFrameExtractor::frameFileName(const QString &baseName, int number, int total, FrameImageFormat format)
{
    const int width = std::max(4, int(QString::number(std::max(total, 1)).size()));
    return QStringLiteral("%1-%2.%3")
        .arg(baseName)
        .arg(number, width, 10, QLatin1Char('0'))
        .arg(FrameImageFormats::fileExtension(format));
}

qint64 VideoFrameExtractor::extract(const QString &sourcePath, const QString &folder, const QString &baseName,
                                    const ExtractFramesOptions &options, const ProgressCallback &progress,
                                    const CancelToken &cancel) const
{
    const QString noVideo = QStringLiteral("This file has no video to take frames from.");
    const MediaAsset asset = SourceMedia::open(sourcePath, noVideo, cancel);
    if (!asset.firstTrack(TrackKind::video))
        throw ToolError(noVideo);
    const QList<double> times = options.frameTimes(asset.durationSeconds().value_or(0));
    if (times.isEmpty())
        throw ToolError(QStringLiteral("There are no frames to extract."));

    if (!QDir().mkpath(folder))
        throw FileSystemError(QStringLiteral("create folder"), folder, QStringLiteral("the folder cannot be made"));

    const ImageType type = options.format == FrameImageFormat::png ? ImageType::png : ImageType::jpeg;
    const double quality = clampedQuality(options.jpegQuality);
    qint64 total = 0;
    try {
        // One generator for the run: each picture is decoded from the key frame before its time.
        ImageGenerator generator(sourcePath, cancel);
        for (qsizetype i = 0; i < times.size(); ++i) {
            cancel.throwIfCancelled();
            const QImage image = generator.imageAt(times[i]);
            const QString path =
                QDir(folder).filePath(frameFileName(baseName, int(i + 1), int(times.size()), options.format));
            try {
                ImageWriter::write(image, path, type, quality);
            } catch (const ImagingError &error) {
                throw ToolError(QStringLiteral("Pellovane couldn't write a frame image."), error);
            }
            const QFileInfo written(path);
            total += written.isFile() ? written.size() : 0;
            if (progress)
                progress(double(i + 1) / double(times.size()));
        }
    } catch (const MediaError &error) {
        throw ToolError(SourceMedia::unreadableVideo(), error);
    }
    if (progress)
        progress(1.0);
    return total;
}
