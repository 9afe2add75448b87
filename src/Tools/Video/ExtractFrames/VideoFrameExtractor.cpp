#include "Tools/Video/ExtractFrames/VideoFrameExtractor.h"

#include "Engine/FileSystemError.h"
#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Core/OutputFile.h"
#include "Platform/Imaging/ImageWriter.h"
#include "Platform/Imaging/ImagingError.h"
#include "Platform/Media/ImageGenerator.h"
#include "Platform/Media/MediaError.h"
#include "Tools/Shared/OrderedWork.h"
#include "Tools/Shared/SourceMedia.h"

#include <QDir>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace {

/// JPEG quality as the writer takes it: 0 to 1; not a number counts as the default.
double clampedQuality(double quality)
{
    return std::isnan(quality) ? ExtractFramesOptions().jpegQuality : std::clamp(quality, 0.0, 1.0);
}

/// Threads compressing images while the next frames decode: compressing a full-size PNG takes longer than
/// decoding on to the next frame, and the decoder keeps the other cores busy.
int encodingWorkers()
{
    return std::clamp(QThread::idealThreadCount() / 4, 1, 4);
}

/// Decoded frames waiting for or being compressed: one per worker and one ready for the next free worker,
/// so memory stays a few full-size pictures whatever the number of frames.
std::size_t framesInFlight(int workers)
{
    return std::size_t(workers) + 1;
}

QString writeFailure()
{
    return QStringLiteral("Pellovane couldn't write a frame image.");
}

/// Writes one compressed image; returns its size.
qint64 writeImageFile(const QByteArray &bytes, const QString &path)
{
    try {
        OutputFile::writeFile(path, bytes);
    } catch (const Error &failure) {
        throw ToolError(writeFailure(),
                        ImagingError(QStringLiteral("write"), path, failure.detail(), failure.errorNumber()));
    }
    return bytes.size();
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
    const int count = int(times.size());
    qint64 total = 0;
    try {
        // One generator for the run: it decodes on from one time to the next, seeking only across long
        // gaps. Images are compressed on the workers and written here in time order, so a cancelled run
        // leaves exactly the frames reported and a failed one no gap in the numbering.
        ImageGenerator generator(sourcePath, cancel);
        OrderedWork<QByteArray> encoding(encodingWorkers());
        const std::size_t window = framesInFlight(encoding.workers());
        int written = 0;
        const auto writeNext = [&] {
            QByteArray bytes;
            try {
                bytes = encoding.takeNext();
            } catch (const ImagingError &error) {
                throw ToolError(writeFailure(), error);
            }
            ++written;
            total += writeImageFile(bytes, QDir(folder).filePath(frameFileName(baseName, written, count, options.format)));
            if (progress)
                progress(double(written) / double(count));
        };
        for (const double time : times) {
            cancel.throwIfCancelled();
            QImage image = generator.imageAt(time);
            encoding.submit([image = std::move(image), type, quality](int) {
                // Video pictures are opaque: without the alpha channel a PNG is smaller and far quicker to
                // compress, with the same pixels.
                return ImageWriter::encode(image.convertToFormat(QImage::Format_RGBX8888), type, quality);
            });
            if (encoding.pending() >= window)
                writeNext();
        }
        while (encoding.pending() > 0) {
            cancel.throwIfCancelled();
            writeNext();
        }
    } catch (const MediaError &error) {
        throw ToolError(SourceMedia::unreadableVideo(), error);
    }
    if (progress)
        progress(1.0);
    return total;
}
