#pragma once

#include <QImage>
#include <QPointF>

#include <optional>

/// The outline of one document in a photo: its four corners normalised to the photo (each coordinate 0 to
/// 1, origin at the bottom left, y upwards).
struct DocumentQuad {
    QPointF topLeft;
    QPointF topRight;
    QPointF bottomLeft;
    QPointF bottomRight;
    bool operator==(const DocumentQuad &) const = default;
};

/// Finding, straightening and toning photographed pages with OpenCV. Stateless; any thread.
namespace DocumentScan {

/// The outline of the largest four-sided shape in `image` that can be a page: each corner within 30° of a
/// right angle, its shorter side at least 0.3 of its longer one, both sides at least 0.2 of the photo's
/// smaller side, not the photo's own frame. Nothing when there is none (or for a null image).
std::optional<DocumentQuad> detect(const QImage &image);

/// The part of `image` inside `quad`, straightened into an upright rectangle as wide as the quad's longer
/// horizontal edge and as high as its longer vertical edge. A null image when the quad is degenerate.
QImage straighten(const QImage &image, const DocumentQuad &quad);

/// Neutral grey: the Rec. 709 luminance of each pixel.
QImage grey(const QImage &image);

/// Black and white: luminance, brightness +0.05, contrast 1.1 around mid-grey, then white from 0.55 up.
QImage blackAndWhite(const QImage &image);

} // namespace DocumentScan
