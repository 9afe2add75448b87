/*
 * Answers the region searches of the blur tool with whichever detectors the options called for at
 * construction. The constructor fills optional members, and each search checks its own member, so
 * a kind that was not asked for yields an empty list instead of an error. Faces come from the
 * shared model or, without one, from a cascade. Plate text is gathered in two rounds, first over
 * the whole picture and then over an enlarged crop of each candidate, with both rounds reported in
 * fractions of the whole picture.
 */
#include "Tools/AI/BlurFaces/RegionDetectors.h"

#include "Platform/Core/Logging.h"
#include "Tools/AI/BlurFaces/FaceBlurGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

/// Plate candidates are read from a crop this many pixels high at least: small plates are enlarged first.
constexpr int plateReadingHeight = 64;

/// A plate's frame and bolts are read as brackets and bars at the ends of its line ("[KX 4821 |"): the
/// reading is taken without whatever is neither letter nor number at either end.
TextLine withoutFrame(TextLine line)
{
    const auto isFrame = [](QChar c) { return !c.isLetterOrNumber(); };
    qsizetype start = 0;
    qsizetype end = line.text.size();
    // Only the ends are trimmed, so "[KX 4821 |" gives start 1 and end 8, leaving "KX 4821" with
    // its inner space. A line without letters or digits ends up empty but keeps its box.
    while (start < end && isFrame(line.text[start]))
        ++start;
    while (end > start && isFrame(line.text[end - 1]))
        --end;
    line.text = line.text.mid(start, end - start);
    return line;
}

} // namespace

std::shared_ptr<const BlazeFaceDetector> VisionRegionDetectors::loadFaceModel(const VisionModelFiles &files)
{
    if (!BlazeFaceDetector::isSupported())
        return nullptr;
    const std::optional<VisionModelFiles::FaceModels> models = files.faceModels();
    if (!models)
        return nullptr;
    try {
        return std::make_shared<const BlazeFaceDetector>(models->nearModel, models->farModel);
    } catch (const VisionError &error) {
        qCWarning(lcImaging) << "face models failed to load; the cascades find faces instead:" << error.what();
        return nullptr;
    }
}

VisionRegionDetectors::VisionRegionDetectors(const BlurFacesOptions &options, const VisionModelFiles &files)
    : VisionRegionDetectors(options, options.blurFaces ? loadFaceModel(files) : nullptr)
{
}

VisionRegionDetectors::VisionRegionDetectors(const BlurFacesOptions &options,
                                             std::shared_ptr<const BlazeFaceDetector> faceModel)
{
    if (options.blurFaces) {
        m_faceModel = std::move(faceModel);
        // The face cascade exists only when there is no model; the body cascade is needed either
        // way.
        if (!m_faceModel)
            m_faces.emplace(CascadeDetector::Target::faces);
        m_bodies.emplace(CascadeDetector::Target::upperBodies);
    }
    if (options.blurPlates) {
        m_plates.emplace(CascadeDetector::Target::plates);
        m_text.emplace(TextLineReader::Layout::scattered);
    }
}

QList<QRectF> VisionRegionDetectors::faces(const QImage &image)
{
    if (m_faceModel)
        return m_faceModel->detect(image);
    return m_faces ? m_faces->detect(image) : QList<QRectF>{};
}

QList<QRectF> VisionRegionDetectors::quickFaces(const QImage &image)
{
    if (m_faceModel)
        return m_faceModel->detect(image, BlazeFaceDetector::Passes::wholePicture);
    // Without a model the quick look is already the full cascade search, which is why smallFaces
    // then has nothing to add.
    return faces(image);
}

QList<QRectF> VisionRegionDetectors::smallFaces(const QImage &image)
{
    return m_faceModel ? m_faceModel->detect(image, BlazeFaceDetector::Passes::tiles) : QList<QRectF>{};
}

QList<QRectF> VisionRegionDetectors::upperBodies(const QImage &image)
{
    return m_bodies ? m_bodies->detect(image) : QList<QRectF>{};
}

QList<TextLine> VisionRegionDetectors::plateTexts(const QImage &image)
{
    if (!m_text || !m_plates)
        return {};
    QList<TextLine> lines;
    for (const TextLine &line : m_text->read(image))
        lines << withoutFrame(line);
    // A plate is small in a street scene; the cascade proposes where to look closer.
    const QRectF whole(0, 0, 1, 1);
    for (const QRectF &candidate : m_plates->detect(image)) {
        const QRectF around = FaceBlurGeometry::pad(candidate, whole, 0.1);
        const QRectF pixels = FaceBlurGeometry::regionPixels(
            FaceBlurGeometry::pixelRect(around, QRectF(0, 0, image.width(), image.height())),
            QRectF(0, 0, image.width(), image.height()));
        if (pixels.isNull())
            continue;
        // Boxes count from the bottom and image rows from the top, so the rectangle is flipped
        // before cutting.
        QImage crop = image.copy(FaceBlurGeometry::topDown(pixels, image.height()));
        // A crop 20 pixels high is enlarged 3.2 times; one of 64 or more is read as it is.
        if (crop.height() < plateReadingHeight)
            crop = crop.scaledToHeight(plateReadingHeight, Qt::SmoothTransformation);
        // Taken from the unscaled pixels: enlarging the crop leaves fractions of it unchanged, so
        // this box maps a line from the crop back into the picture.
        const QRectF cropBox(pixels.x() / image.width(), pixels.y() / image.height(), pixels.width() / image.width(),
                             pixels.height() / image.height());
        for (const TextLine &line : m_text->read(crop))
            lines << withoutFrame(TextLine{line.text, FaceBlurGeometry::pixelRect(line.box, cropBox)});
    }
    return lines;
}
