/*
 * Turns a photo and a model's foreground mask into cut-out pictures and writes them as PNG.
 * `detect` bundles the photo, its mask and the numbered subjects; `thumbnail` and `cutout` both
 * draw from that bundle through `maskedPixels`, which relies on photo and mask sharing the same
 * coordinates. `removeBackground` chains the steps: load, detect, choose subjects, cut out, lay on
 * the background, write.
 */
#include "Tools/AI/RemoveBackground/BackgroundRemover.h"

#include "Engine/ToolError.h"
#include "Platform/Core/OutputFile.h"
#include "Platform/Imaging/ImageType.h"
#include "Platform/Imaging/ImageWriter.h"
#include "Platform/Imaging/ImagingError.h"
#include "Platform/Vision/VisionError.h"
#include "Tools/AI/RemoveBackground/NoSubjectError.h"
#include "Tools/AI/RemoveBackground/SubjectModel.h"
#include "Tools/Images/ImageEncoder.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace BackgroundRemover {

namespace {

// `maskedPixels` stores raw values in this layout, so it has to premultiply each pixel itself.
constexpr QImage::Format kFormat = QImage::Format_ARGB32_Premultiplied;

// The photo's pixels where the subjects of `keep` are (by subject index), with the mask as their alpha.
QImage maskedPixels(const Detection &detection, const std::vector<bool> &keep, const QRect &area)
{
    // The picture is null when its memory can't be had; both callers test for that.
    QImage result(area.size(), kFormat);
    if (result.isNull())
        return result;
    const QImage &photo = detection.image; // ARGB32, made so by `detect`
    for (int y = 0; y < area.height(); ++y) {
        const int sy = area.top() + y;
        const QRgb *source = reinterpret_cast<const QRgb *>(photo.constScanLine(sy));
        const uchar *alpha = detection.mask.constScanLine(sy);
        QRgb *target = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < area.width(); ++x) {
            const int sx = area.left() + x;
            const int subject = detection.instances.subjectAt(sx, sy);
            // Subject 0 is the background. Subject numbers index `keep` directly, so it needs one
            // more entry than there are subjects.
            if (subject == 0 || !keep[size_t(subject)]) {
                target[x] = 0;
                continue;
            }
            const QRgb pixel = source[sx];
            // Mask and photo alpha are multiplied, so transparent parts of the photo stay
            // transparent. Adding 127 rounds to the nearest value: mask 128 on alpha 127 gives
            // 16383 / 255 = 64, where plain division would give 63.
            const int a = (alpha[sx] * qAlpha(pixel) + 127) / 255;
            target[x] = qPremultiply(qRgba(qRed(pixel), qGreen(pixel), qBlue(pixel), a));
        }
    }
    return result;
}

} // namespace

QSet<int> Detection::allInstances() const
{
    // Both iterators must come from the same list, so it is held in a variable first.
    const QList<int> indices = instances.indices();
    return QSet<int>(indices.begin(), indices.end());
}

Detection detect(const QImage &image, const SubjectModel &model, const CancelToken &cancel)
{
    Detection detection;
    // `maskedPixels` reads the rows as QRgb and applies alpha itself, so it needs 32-bit pixels
    // with colours that aren't premultiplied.
    detection.image = image.convertToFormat(QImage::Format_ARGB32);
    try {
        detection.mask = model.mask(image, cancel);
    } catch (const VisionError &error) {
        throw ToolError(QStringLiteral("Pellovane couldn't process this image."), error);
    }
    detection.instances = ForegroundInstances(detection.mask);
    // A detection that is returned therefore has at least one subject, which `removeBackground`
    // counts on when it falls back to all of them.
    if (detection.instances.count() == 0)
        throw NoSubjectError();
    return detection;
}

std::optional<QImage> thumbnail(const Detection &detection, int index)
{
    const QRect bounds = detection.instances.bounds(index);
    // This must come before the write to `keep` below, which has room only for 0 up to the subject
    // count.
    if (bounds.isEmpty())
        return std::nullopt;
    std::vector<bool> keep(size_t(detection.instances.count()) + 1, false);
    keep[size_t(index)] = true;
    QImage cut = maskedPixels(detection, keep, bounds);
    if (cut.isNull())
        return std::nullopt;
    return cut;
}

QImage cutout(const Detection &detection, const QSet<int> &keeping)
{
    std::vector<bool> keep(size_t(detection.instances.count()) + 1, false);
    bool any = false;
    for (const int index : keeping) {
        // Numbers outside the range are skipped: with three subjects, {2, 7} keeps just 2, and 0
        // can't select the background.
        if (index >= 1 && index <= detection.instances.count()) {
            keep[size_t(index)] = true;
            any = true;
        }
    }
    if (!any)
        return transparentImage(QSizeF(detection.pixelSize()));
    const QImage cut = maskedPixels(detection, keep, QRect(QPoint(0, 0), detection.pixelSize()));
    if (cut.isNull())
        throw ToolError(QStringLiteral("Pellovane couldn't finish the cut-out."));
    return cut;
}

std::optional<QImage> composite(const QList<QImage> &images, QSize size)
{
    if (images.isEmpty())
        return transparentImage(QSizeF(size));
    // `size` matters only for the empty list; here the canvas grows to the largest width and the
    // largest height, which may come from different pictures.
    QSize extent;
    for (const QImage &image : images)
        extent = extent.expandedTo(image.size());
    QImage canvas(extent, kFormat);
    if (canvas.isNull())
        return std::nullopt;
    // A new QImage holds uninitialised pixels, so it is cleared before anything is blended onto
    // it.
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    for (const QImage &image : images)
        painter.drawImage(0, 0, image);
    painter.end();
    return canvas;
}

QImage applyBackground(const QImage &image, RemoveBgBackground background)
{
    const std::optional<QColor> fill = RemoveBgBackgrounds::color(background);
    if (!fill)
        return image;
    QImage canvas(image.size(), kFormat);
    if (canvas.isNull())
        return image;
    canvas.fill(*fill);
    QPainter painter(&canvas);
    painter.drawImage(0, 0, image);
    painter.end();
    return canvas;
}

QImage downscaled(const QImage &image, int maxLongSide)
{
    const int longSide = std::max(image.width(), image.height());
    // A limit below 1 counts as no limit.
    if (maxLongSide >= longSide || maxLongSide < 1)
        return image;
    // 4000 by 3000 with a limit of 1000 gives 0.25 and so 1000 by 750; 5000 by 2 gives 0.2, and
    // the short side, rounded to 0, is raised to 1.
    const double factor = double(maxLongSide) / double(longSide);
    // std::round rounds halves away from zero.
    const QSize target(std::max(1, int(std::round(image.width() * factor))),
                       std::max(1, int(std::round(image.height() * factor))));
    const QImage reduced = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return reduced.isNull() ? image : reduced;
}

QImage transparentImage(QSizeF size)
{
    // 10.9 by 0.4 becomes 10 by 1; the minimum also covers zero and negative sizes.
    const QSize pixels(std::max(1, int(size.width())), std::max(1, int(size.height())));
    QImage image(pixels, kFormat);
    image.fill(Qt::transparent);
    return image;
}

void writePNG(const QImage &image, const QUrl &url)
{
    const QString create = QStringLiteral("Pellovane couldn't create the PNG file.");
    const QString finish = QStringLiteral("Pellovane couldn't finish writing the PNG file.");
    if (!url.isLocalFile())
        throw ToolError(create, QStringLiteral("%1 is not a local file").arg(url.toString()));
    QByteArray bytes;
    try {
        // Encoding happens in memory first, so a failure here leaves no file behind.
        bytes = ImageWriter::encode(image, ImageType::png, 1.0);
    } catch (const ImagingError &error) {
        throw ToolError(finish, error);
    }
    try {
        OutputFile::writeFile(url.toLocalFile(), bytes);
    } catch (const Error &failure) {
        // The failed operation's name picks the message: "create" means the file couldn't be made,
        // anything else that writing it failed.
        throw ToolError(failure.operation() == QLatin1String("create") ? create : finish, failure);
    }
}

void removeBackground(const QUrl &source, const QUrl &destination, const RemoveBgOptions &options,
                      const std::optional<QSet<int>> &keeping, const SubjectModel &model, const CancelToken &cancel)
{
    const QImage photo = ImageEncoder::uprightImage(source);
    if (photo.isNull())
        throw ToolError(QStringLiteral("Pellovane couldn't read this image."));
    cancel.throwIfCancelled();
    const Detection detection = detect(photo, model, cancel);
    const QSet<int> all = detection.allInstances();
    // With two subjects, {1, 9} keeps 1, while {9} leaves nothing and so falls back to both.
    QSet<int> keep = keeping ? QSet<int>(*keeping).intersect(all) : all;
    if (keep.isEmpty())
        keep = all;
    const QImage cut = cutout(detection, keep);
    // This is the last point where a cancel takes effect; after it the file gets written.
    cancel.throwIfCancelled();
    writePNG(applyBackground(cut, options.background), destination);
}

} // namespace BackgroundRemover
