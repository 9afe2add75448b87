#pragma once

#include "Platform/Vision/VisionError.h"

#include <QImage>
#include <QList>
#include <QRectF>

#include <memory>

/// Finds faces, upper bodies or number-plate candidates in an upright picture with OpenCV's cascade
/// classifiers (the ones Debian's opencv-data installs). One detector per job or thread: loading the
/// cascades is the slow part, and a detector is used by one thread at a time. Move-only.
class CascadeDetector {
public:
    enum class Target {
        faces,       ///< frontal faces and faces in profile, looking either way
        upperBodies, ///< head and shoulders, also seen from behind
        plates,      ///< rectangles that look like a vehicle's number plate (candidates for reading)
    };

    /// Whether the cascade files of `target` are installed.
    static bool isAvailable(Target target);

    /// Loads the cascades of `target`. Throws VisionError when a file is missing or cannot be loaded.
    explicit CascadeDetector(Target target);
    CascadeDetector(CascadeDetector &&other) noexcept;
    CascadeDetector &operator=(CascadeDetector &&other) noexcept;
    ~CascadeDetector();

    /// The boxes found in `image`, normalised to it (each coordinate 0 to 1, origin at the bottom left, y
    /// upwards), in the order the cascades report them. Empty for a null image or when nothing is found.
    QList<QRectF> detect(const QImage &image);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
