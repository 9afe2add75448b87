#pragma once

#include "Platform/Vision/VisionError.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

#include <memory>

/// Finds faces in an upright picture with the two BlazeFace models on ONNX Runtime's CPU provider: the
/// near model (128 × 128) for faces that fill much of the picture, the far model (256 × 256) for smaller
/// ones. Both look at the whole picture letterboxed into their square; a large picture is also searched
/// tile by tile with the far model, so that a face down to `smallestFace` pixels is seen. What all runs
/// find is blended into one box per face. Faces tilted by up to about 45° are found too.
/// `detect` may run on several threads at once (one session per model, each run on its caller's thread).
/// Move-only.
class BlazeFaceDetector {
public:
    /// The smallest face side, in pixels of the picture handed in, that the tiled search is laid out to find.
    static constexpr int smallestFace = 24;

    /// Which runs `detect` makes: all of them; only the two looks at the whole picture (they see faces
    /// down to about 14/256 of the picture's long side); or only the tiles (for the smaller faces).
    /// A video can look at the whole picture on every frame and at the tiles on some.
    enum class Passes { all, wholePicture, tiles };

    /// Whether this build carries ONNX Runtime; without it no detector can be made.
    static bool isSupported();

    /// Loads the two model files. Throws VisionError when the runtime is missing or a model cannot be
    /// loaded or is not shaped as BlazeFace is (the runtime's own message as detail).
    BlazeFaceDetector(const QString &nearModel, const QString &farModel);
    BlazeFaceDetector(BlazeFaceDetector &&other) noexcept;
    BlazeFaceDetector &operator=(BlazeFaceDetector &&other) noexcept;
    ~BlazeFaceDetector();

    /// The faces in `image`, normalised to it (each coordinate 0 to 1, origin at the bottom left, y
    /// upwards), most confident first. Empty for a null image or when nothing is found. Throws VisionError
    /// when a model fails to run. `passes` other than `all` blend only what those runs find.
    QList<QRectF> detect(const QImage &image, Passes passes = Passes::all) const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
