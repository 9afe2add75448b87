/*
 * Does the arithmetic between detector boxes and filtered pixels: it plans tiles, maps normalised
 * boxes, drops duplicates, derives heads, pads, and finally rounds regions to whole pixels and
 * flips them for QImage. Because y grows upwards here, QRectF's bottom() is the visually upper
 * edge and top() the lower one, which is easy to get backwards.
 */
#include "Tools/AI/BlurFaces/FaceBlurGeometry.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace FaceBlurGeometry {

namespace {

double area(const QRectF &r)
{
    return r.width() * r.height();
}

} // namespace

TilePlan faceTiles(const QRectF &extent)
{
    // The root is the side of a square covering a fortieth of the picture: 8000x5000 gives 1000
    // and a scale of 1.5. Below 10 megapixels the minimum of 500 takes over, with a scale of 3.
    const double side = std::max(std::sqrt(extent.width() * extent.height() / 40.0), 500.0);
    return {side, 1500.0 / side};
}

TilePlan bodyTiles(const QRectF &extent)
{
    const double side = std::max(std::sqrt(extent.width() * extent.height() / 24.0), 700.0);
    return {side, 1400.0 / side};
}

QList<QRectF> tiles(const QRectF &extent, double side)
{
    QList<QRectF> out;
    if (extent.bottom() <= extent.top() || side <= 0) // QRectF's bottom() is the larger y: maxY here
        return out;
    // Neighbouring tiles overlap by a quarter of a side, so an object up to that size lies whole
    // in at least one tile. With side 500 and width 1000, tiles start at 0, 375 and 750, the last
    // one 250 wide.
    const double stride = 0.75 * side;
    for (double y = extent.top(); y < extent.bottom(); y += stride) {
        for (double x = extent.left(); x < extent.right(); x += stride)
            out << QRectF(x, y, std::min(extent.right() - x, side), std::min(extent.bottom() - y, side));
    }
    return out;
}

QRectF pixelRect(const QRectF &b, const QRectF &r)
{
    return QRectF(r.x() + b.x() * r.width(), r.y() + b.y() * r.height(), b.width() * r.width(),
                  b.height() * r.height());
}

QRectF pad(const QRectF &rect, const QRectF &extent, double fraction)
{
    const double dx = fraction * rect.width();
    const double dy = fraction * rect.height();
    return rect.adjusted(-dx, -dy, dx, dy).intersected(extent);
}

QList<QRectF> merged(const QList<QRectF> &rects)
{
    std::vector<qsizetype> order(size_t(rects.size()));
    std::iota(order.begin(), order.end(), 0);
    // Going from largest to smallest means a box is only compared with kept boxes at least as
    // large, and the stable sort lets the earlier of two equal boxes win.
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return area(rects[a]) > area(rects[b]); });
    QList<QRectF> kept;
    for (qsizetype index : order) {
        const QRectF &r = rects[index];
        const bool covered = std::any_of(kept.cbegin(), kept.cend(), [&](const QRectF &k) {
            const QRectF overlap = r.intersected(k);
            // Measured against the smaller box, so a 20x20 box inside a 100x100 one scores 1 and
            // is dropped, although it fills only 4 % of it. The check for zero avoids a division
            // by zero; a box without area is therefore kept.
            const double smaller = std::min(area(k), area(r));
            return !overlap.isEmpty() && smaller > 0 && area(overlap) / smaller > 0.5;
        });
        if (!covered)
            kept << r;
    }
    return kept;
}

QRectF headBox(const QRectF &body)
{
    const double w = 0.55 * body.width();
    const double h = 0.3 * body.height();
    // A body 200 wide and 300 high at (0, 0) gives a head of 110x90 at (45, 210).
    return QRectF(body.center().x() - w / 2, body.bottom() - h, w, h); // bottom() is maxY: the body's top
}

bool isNearFace(const QRectF &head, const QList<QRectF> &faces)
{
    const QPointF centre = head.center();
    return std::any_of(faces.cbegin(), faces.cend(), [&](const QRectF &face) {
        const QRectF grown = face.adjusted(-0.5 * face.width(), -0.5 * face.height(), 0.5 * face.width(),
                                           0.5 * face.height());
        return grown.contains(centre);
    });
}

bool isPlateLike(const QString &text)
{
    QString cleaned;
    for (const QChar c : text) {
        if (!c.isSpace() && c != QLatin1Char('-'))
            cleaned += c;
    }
    // Counted in code points, so a letter outside the basic plane counts once.
    const QList<uint> points = cleaned.toUcs4();
    if (points.size() < 4 || points.size() > 8)
        return false;
    bool hasNumber = false;
    for (const uint c : points) {
        if (!QChar::isLetterOrNumber(c))
            return false;
        hasNumber = hasNumber || QChar::isNumber(c);
    }
    // Comparing with the upper-case form rejects lower-case letters while letting digits and
    // caseless scripts through. "AB-12 CD" passes as "AB12CD"; "HELLO" fails for lack of a number.
    return hasNumber && cleaned.toUpper() == cleaned;
}

QRectF regionPixels(const QRectF &region, const QRectF &extent)
{
    const QRectF clipped = region.intersected(extent);
    if (clipped.isEmpty())
        return {};
    // Rounding outwards keeps partly covered pixels in the region: 10.4 to 20.2 becomes 10 to 21.
    // This can step over a fractional extent, hence the second clip.
    const QRectF whole(QPointF(std::floor(clipped.left()), std::floor(clipped.top())),
                       QPointF(std::ceil(clipped.right()), std::ceil(clipped.bottom())));
    const QRectF pixels = whole.intersected(extent);
    if (pixels.width() < 1 || pixels.height() < 1)
        return {};
    return pixels;
}

double blockSide(const QRectF &pixels)
{
    // A 30x60 region gets blocks of 6; the minimum of 3 applies once the smaller side is under 15.
    return std::max(std::min(pixels.width(), pixels.height()) / 5.0, 3.0);
}

double blurRadius(const QRectF &pixels)
{
    return std::max(std::min(pixels.width(), pixels.height()) / 3.5, 3.0);
}

QRect topDown(const QRectF &r, int height)
{
    // The distance from the picture's top is what remains above the rectangle: with height 100, y
    // 10 and a height of 20, the top-down y is 70.
    return QRect(int(std::lround(r.x())), int(std::lround(height - r.y() - r.height())), int(std::lround(r.width())),
                 int(std::lround(r.height())));
}

QRectF bottomUp(const QRect &r, int height)
{
    return QRectF(r.x(), height - r.y() - r.height(), r.width(), r.height());
}

} // namespace FaceBlurGeometry
