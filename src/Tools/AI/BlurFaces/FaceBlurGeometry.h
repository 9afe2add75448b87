#pragma once

#include <QList>
#include <QRect>
#include <QRectF>
#include <QString>

/// The box arithmetic of the blur-faces tool. Rectangles are in a picture's own pixels with the origin at
/// the bottom left and y growing upwards (the picture's extent is (0, 0, width, height)); detectors report
/// boxes normalised to the picture they were given, with the same origin. Pure functions; any thread.
namespace FaceBlurGeometry {

inline constexpr double facePadding = 0.28;
inline constexpr double platePadding = 0.12;

/// Tile side and scale of one detector's thorough pass.
struct TilePlan {
    double side = 0;
    double scale = 1;
    double stride() const { return 0.75 * side; }
};
/// Faces: side max(√(w·h/40), 500), scale 1500/side.
TilePlan faceTiles(const QRectF &extent);
/// Upper bodies: side max(√(w·h/24), 700), scale 1400/side.
TilePlan bodyTiles(const QRectF &extent);

/// The tiles of `extent`, rows from the bottom, left to right within a row, every `stride` on both axes;
/// each tile `side` wide and high, cut at the right and top edges. Empty for an extent without height.
QList<QRectF> tiles(const QRectF &extent, double side);

/// A normalised box mapped into `reference`.
QRectF pixelRect(const QRectF &normalised, const QRectF &reference);
/// `rect` grown by `fraction` of its own width and height on every side, clipped to `extent`.
QRectF pad(const QRectF &rect, const QRectF &extent, double fraction);

/// The boxes left after dropping each box that overlaps a larger (or equally large, earlier) kept box by
/// more than half of the smaller one's area; in descending order of area, equal areas in input order.
QList<QRectF> merged(const QList<QRectF> &rects);

/// The head of an upper-body box: its top 30 %, centred, 55 % of its width.
QRectF headBox(const QRectF &body);
/// Whether a head's centre lies within a face box grown by half its width and height on every side.
bool isNearFace(const QRectF &head, const QList<QRectF> &faces);

/// Whether recognised text looks like a number plate: without white space and "-", 4 to 8 letters and
/// numbers, at least one number, no lower-case letter.
bool isPlateLike(const QString &text);

/// The pixels a region covers: clipped to `extent`, rounded outwards to whole pixels, clipped again; null
/// when it covers less than one pixel in width or height.
QRectF regionPixels(const QRectF &region, const QRectF &extent);
/// The pixellation block side of a region: max(smaller side / 5, 3).
double blockSide(const QRectF &pixels);
/// The blur radius of a region: max(smaller side / 3.5, 3).
double blurRadius(const QRectF &pixels);

/// A bottom-up rectangle of whole pixels as a top-down QRect in a picture `height` pixels high.
QRect topDown(const QRectF &bottomUp, int height);
/// A top-down rectangle of a picture `height` pixels high as a bottom-up one.
QRectF bottomUp(const QRect &topDown, int height);

} // namespace FaceBlurGeometry
