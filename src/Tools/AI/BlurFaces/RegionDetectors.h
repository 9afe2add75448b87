#pragma once

#include "Platform/Vision/CascadeDetector.h"
#include "Platform/Vision/TextLineReader.h"
#include "Tools/AI/BlurFaces/BlurStyle.h"

#include <QImage>
#include <QList>
#include <QRectF>

#include <optional>

/// What the blur-faces tool asks of the vision layer for one upright picture. Boxes come normalised to the
/// picture handed in (0 to 1, origin bottom left). Tests stand in a scripted one. One thread at a time.
class RegionDetectors {
public:
    virtual ~RegionDetectors() = default;
    virtual QList<QRectF> faces(const QImage &image) = 0;
    virtual QList<QRectF> upperBodies(const QImage &image) = 0;
    /// Lines of text that may be number plates, each with its one best reading.
    virtual QList<TextLine> plateTexts(const QImage &image) = 0;
};

/// The detectors of this computer: OpenCV cascades for faces, upper bodies and plate candidates, tesseract
/// for the text of the whole picture and of each candidate (each reading without the frame characters at
/// its ends). Loads only what `options` needs; throws
/// VisionError when a cascade or the English text data is missing.
class VisionRegionDetectors final : public RegionDetectors {
public:
    explicit VisionRegionDetectors(const BlurFacesOptions &options);

    QList<QRectF> faces(const QImage &image) override;
    QList<QRectF> upperBodies(const QImage &image) override;
    QList<TextLine> plateTexts(const QImage &image) override;

private:
    std::optional<CascadeDetector> m_faces;
    std::optional<CascadeDetector> m_bodies;
    std::optional<CascadeDetector> m_plates;
    std::optional<TextLineReader> m_text;
};
