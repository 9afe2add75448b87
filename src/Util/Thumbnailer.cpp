/*
 * Makes a small picture of a file by detecting its type and then taking one of three routes: a
 * video frame, a decoded image or a rendered first page. The video and image routes check the
 * stated dimensions against the limits before decoding. The handlers catch only MediaError and
 * PdfError, so cancellation travels on to the caller. Nothing is kept between calls.
 */
#include "Util/Thumbnailer.h"

#include "Platform/Core/CancelToken.h"
#include "Platform/Core/Logging.h"
#include "Platform/Imaging/ImageFile.h"
#include "Platform/Media/ImageGenerator.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Pdf/PdfDocument.h"

#include <QImageReader>
#include <QMimeDatabase>

#include <algorithm>
#include <cmath>

namespace Thumbnailer {

namespace {

enum class Kind { video, image, pdf, none };

Kind kindOf(const QString &path)
{
    // The default match can use the content as well as the name, so a missing extension need not
    // hide the type.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    const QString name = type.name();
    // Asking for inheritance also accepts types derived from PDF under another name; the video
    // test below does the same for MP4.
    if (name == QLatin1String("application/pdf") || type.inherits(QStringLiteral("application/pdf")))
        return Kind::pdf;
    if (name.startsWith(QLatin1String("image/")))
        return Kind::image;
    if (name.startsWith(QLatin1String("video/")) || type.inherits(QStringLiteral("video/mp4")))
        return Kind::video;
    return Kind::none;
}

QImage fitted(const QImage &image, int side)
{
    // With a side of 200, a 100×50 picture comes back as it is, while 400×200 becomes 200×100.
    if (image.isNull() || (image.width() <= side && image.height() <= side))
        return image;
    return image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

/// Logs the refusal of a picture of `size` when it is too large; whether it was refused.
bool refuseTooLarge(const QString &path, QSize size)
{
    if (!isTooLarge(size))
        return false;
    qCWarning(lcCache).noquote() << QStringLiteral("No thumbnail for %1: its picture is %2×%3 pixels, above the "
                                                   "limit of %4 pixels a side or %5 megapixels")
                                        .arg(path)
                                        .arg(size.width())
                                        .arg(size.height())
                                        .arg(maxSide)
                                        .arg(maxPixels / 1'000'000);
    return true;
}

std::optional<QImage> videoThumbnail(const QString &path, int side, const CancelToken &cancel)
{
    try {
        ImageGenerator generator(path, cancel);
        if (const std::optional<MediaTrack> video = generator.asset().firstTrack(TrackKind::video);
            video && refuseTooLarge(path, video->codedSize))
            return std::nullopt;
        generator.setMaximumSize(QSize(side, side));
        const double duration = generator.asset().durationSeconds().value_or(0.0);
        // Near the start, but past a fade-in: a tenth of the way in (at most a second), then later tries.
        QList<double> times{std::isfinite(duration) && duration > 0 ? std::min(1.0, duration * 0.1) : 0.0};
        // A 20 s video is tried at 1, 3 and 10 s, a 4 s one at 0.4, 1 and 2 s. Without a usable
        // duration, 0 stays the only try.
        if (std::isfinite(duration) && duration > 0)
            times << std::min(3.0, duration * 0.25) << duration * 0.5;
        QImage first;
        for (double seconds : std::as_const(times)) {
            cancel.throwIfCancelled();
            const QImage image = generator.imageAt(seconds);
            // The first frame that could be read is the fallback when every try is nearly black.
            if (first.isNull())
                first = image;
            // A null image counts as black, so a missing frame leads on to the next try.
            if (!isNearlyBlack(image))
                return image;
        }
        return first.isNull() ? std::nullopt : std::optional(first);
    } catch (const MediaError &error) {
        qCWarning(lcCache) << "No video thumbnail:" << error.what();
        return std::nullopt;
    }
}

std::optional<QImage> imageThumbnail(const QString &path, int side, const CancelToken &cancel)
{
    const std::optional<ImageFile::Info> info = ImageFile::probe(path);
    if (!info || refuseTooLarge(path, info->storedSize))
        return std::nullopt;
    cancel.throwIfCancelled();
    QImage image;
    if (info->type == ImageType::heic) {
        image = fitted(ImageFile::readUpright(path), side);
    } else {
        // Decode straight at the thumbnail size where the reader can, then turn it upright.
        QImageReader reader(path);
        // The orientation is applied below; if the reader turned the picture too, it would be
        // turned twice.
        reader.setAutoTransform(false);
        const QSize stored = info->storedSize;
        // The scaling is in stored orientation: 4000×3000 at side 200 is read as 200×150, and a
        // quarter turn makes it 150×200. The square box fits either way.
        if (!stored.isEmpty() && (stored.width() > side || stored.height() > side))
            reader.setScaledSize(stored.scaled(side, side, Qt::KeepAspectRatio));
        image = ImageFile::applyOrientation(reader.read(), info->orientation);
    }
    if (image.isNull())
        return std::nullopt;
    // Still needed for a picture whose header gave no size, since that was read unscaled.
    return fitted(image, side);
}

std::optional<QImage> pdfThumbnail(const QString &path, int side, const CancelToken &cancel)
{
    try {
        const PdfDocument document = PdfDocument::open(path);
        // A locked or empty document gives nothing, without a log line.
        if (document.isLocked() || document.pageCount() < 1)
            return std::nullopt;
        cancel.throwIfCancelled();
        const QImage page = document.renderPage(0, QSize(side, side));
        return page.isNull() ? std::nullopt : std::optional(page);
    } catch (const PdfError &error) {
        qCWarning(lcCache) << "No PDF thumbnail:" << error.what();
        return std::nullopt;
    }
}

} // namespace

bool isTooLarge(QSize size)
{
    // The pixel limit bites below the side limit: 16000×12000 has 192 million pixels and passes,
    // 16000×16000 has 256 million and is refused.
    return size.width() > maxSide || size.height() > maxSide || qint64(size.width()) * size.height() > maxPixels;
}

bool isNearlyBlack(const QImage &image)
{
    if (image.isNull())
        return true;
    // Samples an even grid of at most 24×24 points; a smaller image has each of its pixels read.
    const int stepsX = std::min(image.width(), 24);
    const int stepsY = std::min(image.height(), 24);
    // On a full grid of 576 samples, 11 bright ones still count as black (550 ≤ 576) and 12 do not
    // (600).
    int bright = 0;
    for (int j = 0; j < stepsY; ++j) {
        for (int i = 0; i < stepsX; ++i) {
            const QColor pixel = image.pixelColor(i * image.width() / stepsX, j * image.height() / stepsY);
            if (qGray(pixel.rgb()) > 24)
                ++bright;
        }
    }
    // Black unless more than 2% of the samples show something.
    return bright * 50 <= stepsX * stepsY;
}

std::optional<QImage> thumbnail(const QString &path, int maxPixelSide, const CancelToken &cancel)
{
    cancel.throwIfCancelled();
    // Keeps the box at least one pixel wide for a zero or negative request.
    const int side = std::max(1, maxPixelSide);
    switch (kindOf(path)) {
    case Kind::video: return videoThumbnail(path, side, cancel);
    case Kind::image: return imageThumbnail(path, side, cancel);
    case Kind::pdf: return pdfThumbnail(path, side, cancel);
    case Kind::none: return std::nullopt;
    }
    return std::nullopt;
}

} // namespace Thumbnailer
