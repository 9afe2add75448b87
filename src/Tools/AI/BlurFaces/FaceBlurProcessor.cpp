/*
 * Finds faces, heads and number plates in a picture and hides them. Detector boxes arrive
 * normalised, are mapped to bottom-up pixel boxes, filtered and padded into regions, and are
 * flipped to top-down rectangles only when pixels are cut or filtered. detectRegions gathers the
 * regions, blur applies them, and blurImage ties both to reading and writing, turning vision
 * failures into ToolErrors. Most functions take the detectors by reference, so one set can serve
 * many pictures.
 */
#include "Tools/AI/BlurFaces/FaceBlurProcessor.h"

#include "Engine/ToolError.h"
#include "Platform/Core/OutputFile.h"
#include "Platform/Imaging/ImageWriter.h"
#include "Platform/Imaging/ImagingError.h"
#include "Platform/Vision/RegionFilter.h"
#include "Platform/Vision/VisionError.h"
#include "Tools/AI/BlurFaces/RegionDetectors.h"
#include "Tools/Images/ImageEncoder.h"

#include <QFileInfo>
#include <QMimeDatabase>

#include <cmath>
#include <cstring>
#include <optional>

namespace FaceBlurProcessor {

namespace {

QRectF extentOf(const QImage &image)
{
    return QRectF(0, 0, image.width(), image.height());
}

QList<QRectF> mappedInto(const QList<QRectF> &boxes, const QRectF &reference)
{
    QList<QRectF> out;
    out.reserve(boxes.size());
    for (const QRectF &box : boxes)
        out << FaceBlurGeometry::pixelRect(box, reference);
    return out;
}

bool isJpegName(const QUrl &url)
{
    // Only the suffix counts, attached to a dummy name; the file is never opened. A name without a
    // suffix is not JPEG.
    const QString suffix = QFileInfo(url.path()).suffix();
    if (suffix.isEmpty())
        return false;
    const QList<QMimeType> types = QMimeDatabase().mimeTypesForFileName(QStringLiteral("x.") + suffix);
    return !types.isEmpty() && types.first().inherits(QStringLiteral("image/jpeg"));
}

} // namespace

QList<QRectF> tiledRects(const QImage &image, const FaceBlurGeometry::TilePlan &plan,
                         const std::function<QList<QRectF>(const QImage &)> &detect)
{
    QList<QRectF> found;
    const QRectF extent = extentOf(image);
    for (const QRectF &tile : FaceBlurGeometry::tiles(extent, plan.side)) {
        // The crop is cut on whole pixels; boxes map into the pixels actually cut.
        const QRectF pixels = FaceBlurGeometry::regionPixels(tile, extent);
        if (pixels.isNull())
            continue;
        const QImage crop = image.copy(FaceBlurGeometry::topDown(pixels, image.height()));
        // A thin crop could round to a size of 0 after scaling, so each side is at least 1.
        const QSize scaled(std::max(1, int(std::lround(crop.width() * plan.scale))),
                           std::max(1, int(std::lround(crop.height() * plan.scale))));
        // Boxes come back normalised, so the enlargement cancels out: in a 500-pixel crop scaled
        // to 1500, a box starting at 0.2 starts 100 pixels from the crop's left edge.
        found << mappedInto(detect(crop.scaled(scaled, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)), pixels);
    }
    return found;
}

QList<QRectF> detectFaces(const QImage &image, RegionDetectors &detectors, bool thorough)
{
    const QRectF extent = extentOf(image);
    // The whole picture is searched even in a thorough run, since a face larger than a tile fits
    // in none. Tiles overlap and repeat what the first pass saw, so the merge at the end is what
    // leaves one box per face.
    QList<QRectF> faces = mappedInto(detectors.faces(image), extent);
    if (thorough)
        faces << tiledRects(image, FaceBlurGeometry::faceTiles(extent),
                            [&](const QImage &tile) { return detectors.faces(tile); });
    return FaceBlurGeometry::merged(faces);
}

QList<QRectF> detectQuickFaces(const QImage &image, RegionDetectors &detectors)
{
    return FaceBlurGeometry::merged(mappedInto(detectors.quickFaces(image), extentOf(image)));
}

QList<QRectF> detectSmallFaces(const QImage &image, RegionDetectors &detectors, const QList<QRectF> &seen)
{
    // `seen` should already be merged, because the test below compares counts. With two separate
    // seen faces, a new one makes three and is kept, while a repeat leaves two. If the seen boxes
    // overlapped each other, their own merging would lower the count and hide a new face.
    QList<QRectF> small;
    for (const QRectF &face : FaceBlurGeometry::merged(mappedInto(detectors.smallFaces(image), extentOf(image)))) {
        // Dropped when it is a face seen already: merged with them it would leave no extra box.
        if (FaceBlurGeometry::merged(QList<QRectF>(seen) << face).size() > seen.size())
            small << face;
    }
    return small;
}

QList<QRectF> detectHeads(const QImage &image, RegionDetectors &detectors, bool thorough)
{
    const QRectF extent = extentOf(image);
    QList<QRectF> bodies = mappedInto(detectors.upperBodies(image), extent);
    if (thorough)
        bodies << tiledRects(image, FaceBlurGeometry::bodyTiles(extent),
                             [&](const QImage &tile) { return detectors.upperBodies(tile); });
    QList<QRectF> heads;
    // Duplicates are removed while the boxes are still whole bodies; the heads cut from them are
    // not merged again.
    for (const QRectF &body : FaceBlurGeometry::merged(bodies))
        heads << FaceBlurGeometry::headBox(body);
    return heads;
}

QList<QRectF> faceRegions(const QImage &image, RegionDetectors &detectors, bool thorough)
{
    const QList<QRectF> faces = detectFaces(image, detectors, thorough);
    // The other overload only does the geometry, so boxes found in some other way can go through
    // the same rules.
    return faceRegions(extentOf(image), faces, detectHeads(image, detectors, thorough));
}

QList<QRectF> faceRegions(const QRectF &extent, const QList<QRectF> &faces, const QList<QRectF> &heads)
{
    // Every face becomes a region, but a head only where no face is near, since that face's region
    // is already there. Nearness is tested against the unpadded faces. Padding adds 28 % on each
    // side, so a face 100 wide is covered over 156 pixels unless the picture's edge cuts it.
    QList<QRectF> regions;
    for (const QRectF &face : faces)
        regions << FaceBlurGeometry::pad(face, extent, FaceBlurGeometry::facePadding);
    for (const QRectF &head : heads) {
        if (!FaceBlurGeometry::isNearFace(head, faces))
            regions << FaceBlurGeometry::pad(head, extent, FaceBlurGeometry::facePadding);
    }
    return regions;
}

QList<QRectF> plateRegions(const QImage &image, RegionDetectors &detectors)
{
    const QRectF extent = extentOf(image);
    QList<QRectF> regions;
    // The text decides before any geometry is done. Padding comes after mapping, so it is a share
    // of the pixel size: a 200x50 plate grows by 24 pixels left and right and by 6 above and
    // below.
    for (const TextLine &line : detectors.plateTexts(image)) {
        if (FaceBlurGeometry::isPlateLike(line.text))
            regions << FaceBlurGeometry::pad(FaceBlurGeometry::pixelRect(line.box, extent), extent,
                                             FaceBlurGeometry::platePadding);
    }
    return regions;
}

QList<QRectF> detectRegions(const QImage &image, const BlurFacesOptions &options, RegionDetectors &detectors,
                            bool thorough)
{
    // An empty picture returns before any detector runs.
    if (image.width() <= 0 || image.height() <= 0)
        return {};
    // Face and plate regions are simply joined, not merged, so regions may overlap.
    QList<QRectF> regions;
    if (options.blurFaces)
        regions << faceRegions(image, detectors, thorough);
    if (options.blurPlates)
        regions << plateRegions(image, detectors);
    return regions;
}

QImage blur(const QImage &image, const QList<QRectF> &regions, BlurStyle style)
{
    // Copying a QImage shares its pixels until one copy is written to. The filters work on
    // `working` in turn, so where regions overlap, the later filter sees the earlier one's result.
    // Without regions the picture comes back unchanged.
    QImage working = image;
    const QRectF extent = extentOf(image);
    for (const QRectF &region : regions) {
        const QRectF pixels = FaceBlurGeometry::regionPixels(region, extent);
        if (pixels.isNull())
            continue;
        // QRect's bottom is y + height - 1, hence the extra 1 in the grid origin below: a
        // rectangle at y 70 and 20 high has bottom 89, while its lower edge lies at 90.
        const QRect rect = FaceBlurGeometry::topDown(pixels, image.height());
        if (style == BlurStyle::pixelate)
            // The block grid starts at the region's bottom-left corner.
            RegionFilter::pixellate(working, rect, FaceBlurGeometry::blockSide(pixels), rect.bottomLeft() + QPoint(0, 1));
        else
            RegionFilter::gaussianBlur(working, rect, FaceBlurGeometry::blurRadius(pixels));
    }
    return working;
}

QString imageOutputExtension(const QUrl &url)
{
    // writeImage makes its choice with the same test on the source, which keeps the extension and
    // the encoded format in step. Whatever is not named as a JPEG, HEIC included, becomes a PNG.
    return isJpegName(url) ? QStringLiteral("jpg") : QStringLiteral("png");
}

void writeImage(const QImage &image, const QUrl &destination, const QUrl &like)
{
    // The type follows `like`, not the destination's name. JPEG has no alpha, so the alpha channel
    // is kept only for PNG.
    const ImageType type = isJpegName(like) ? ImageType::jpeg : ImageType::png;
    // A bare copy of the pixels: no text chunks or other keys of the source travel with it.
    QImage bare(image.size(), image.hasAlphaChannel() && type == ImageType::png ? QImage::Format_RGBA8888
                                                                                 : QImage::Format_RGB888);
    bare.fill(Qt::white);
    {
        // Both images have the same size and format, so their rows are equally long and can be
        // copied whole.
        const QImage converted = image.convertToFormat(bare.format());
        for (int y = 0; y < bare.height(); ++y)
            std::memcpy(bare.scanLine(y), converted.constScanLine(y), size_t(bare.bytesPerLine()));
    }
    QByteArray bytes;
    try {
        // 0.75 is the JPEG writer's own default; PNG ignores it.
        bytes = ImageWriter::encode(bare, type, 0.75);
    } catch (const ImagingError &error) {
        throw ToolError(QStringLiteral("Pellovane couldn't create the image file."), error);
    }
    try {
        OutputFile::writeFile(destination.toLocalFile(), bytes, OutputFile::Existing::replace);
    } catch (const Error &failure) {
        // The name of the failed operation picks the message: "create" means the file could not be
        // made, any other counts as an unfinished write. The original error travels along in both
        // cases.
        throw ToolError(failure.operation() == QLatin1String("create")
                            ? QStringLiteral("Pellovane couldn't create the image file.")
                            : QStringLiteral("Pellovane couldn't finish writing the image file."),
                        failure);
    }
}

void blurImage(const QUrl &source, const QUrl &destination, const BlurFacesOptions &options,
               RegionDetectors &detectors)
{
    // Detection and blurring both use this one image, so the boxes fit the pixels they are applied
    // to.
    const QImage upright = ImageEncoder::uprightImage(source);
    if (upright.isNull())
        throw ToolError(QStringLiteral("Pellovane couldn't read this image."));
    QImage result;
    try {
        // Photos always get the thorough search with tiles. Only VisionError is translated here;
        // other exceptions pass through unchanged.
        result = blur(upright, detectRegions(upright, options, detectors, true), options.style);
    } catch (const VisionError &error) {
        throw ToolError(QStringLiteral("Pellovane couldn't finish the image."), error);
    }
    if (result.isNull())
        throw ToolError(QStringLiteral("Pellovane couldn't finish the image."));
    writeImage(result, destination, source);
}

void blurImage(const QUrl &source, const QUrl &destination, const BlurFacesOptions &options)
{
    // The optional lets the detectors be built inside the try block and still live after it. This
    // overload builds a new set on each call, so a caller with many pictures is better served by
    // passing its own.
    std::optional<VisionRegionDetectors> detectors;
    try {
        detectors.emplace(options);
    } catch (const VisionError &error) {
        throw ToolError(QStringLiteral("Pellovane couldn't finish the image."), error);
    }
    blurImage(source, destination, options, *detectors);
}

} // namespace FaceBlurProcessor
