#pragma once

#include "Platform/Vision/BlazeFaceDetector.h"
#include "Platform/Vision/CascadeDetector.h"
#include "Platform/Vision/TextLineReader.h"
#include "Platform/Vision/VisionModelFiles.h"
#include "Tools/AI/BlurFaces/BlurStyle.h"

#include <QImage>
#include <QList>
#include <QRectF>

#include <memory>
#include <optional>

/// What the blur-faces tool asks of the vision layer for one upright picture. Boxes come normalised to the
/// picture handed in (0 to 1, origin bottom left). Tests stand in a scripted one. One thread at a time.
class RegionDetectors {
public:
    virtual ~RegionDetectors() = default;
    virtual QList<QRectF> faces(const QImage &image) = 0;
    /// A video's faces in two looks: a quick one at the whole picture, made on every frame, and a close
    /// one for the small faces the quick look cannot see, made on some frames only. Together they find
    /// what `faces` finds. By default the quick look is `faces` and there is no close one.
    virtual QList<QRectF> quickFaces(const QImage &image) { return faces(image); }
    virtual QList<QRectF> smallFaces(const QImage &) { return {}; }
    virtual QList<QRectF> upperBodies(const QImage &image) = 0;
    /// Lines of text that may be number plates, each with its one best reading.
    virtual QList<TextLine> plateTexts(const QImage &image) = 0;
};

/// The detectors of this computer: faces with the BlazeFace models when they are installed (else with the
/// OpenCV cascades), upper bodies and plate candidates with the cascades, and tesseract for the text of the
/// whole picture and of each candidate (each reading without the frame characters at its ends). Loads only
/// what `options` needs; throws VisionError when a cascade or the English text data is missing.
class VisionRegionDetectors final : public RegionDetectors {
public:
    /// Finds faces with `faceModel` when there is one (it may be shared by detectors on several threads),
    /// else with the cascades.
    VisionRegionDetectors(const BlurFacesOptions &options, std::shared_ptr<const BlazeFaceDetector> faceModel);
    /// Loads the face models of `files` itself (see `loadFaceModel`).
    explicit VisionRegionDetectors(const BlurFacesOptions &options, const VisionModelFiles &files = VisionModelFiles());

    /// The BlazeFace detector of the models in `files`; nothing when this build has no ONNX Runtime, a model
    /// file is missing or a model fails to load (logged), so that the cascades stand in.
    static std::shared_ptr<const BlazeFaceDetector> loadFaceModel(const VisionModelFiles &files);

    QList<QRectF> faces(const QImage &image) override;
    QList<QRectF> quickFaces(const QImage &image) override;
    QList<QRectF> smallFaces(const QImage &image) override;
    QList<QRectF> upperBodies(const QImage &image) override;
    QList<TextLine> plateTexts(const QImage &image) override;

private:
    std::shared_ptr<const BlazeFaceDetector> m_faceModel;
    std::optional<CascadeDetector> m_faces;
    std::optional<CascadeDetector> m_bodies;
    std::optional<CascadeDetector> m_plates;
    std::optional<TextLineReader> m_text;
};
