/*
 * Turns raw face model outputs into boxes on a picture. `decode` yields boxes in the model's unit
 * square, `blended` merges those that overlap, and `Letterbox::toPicture` takes such a box back to
 * picture pixels with the size and offset that `fit` worked out. `tiles` stands apart and only
 * cuts a large picture into overlapping squares.
 */
#include "Platform/Vision/Internal/BlazeFaceDecoding.h"

#include <algorithm>
#include <cmath>

namespace BlazeFace {

namespace {

struct Grid {
    int cells;          // cells along each side
    int anchorsPerCell;
};
// 16 × 16 × 2 = 512 has to agree with kFirstGridAnchors, where `anchorCentre` changes grids.
constexpr Grid kFirstGrid{16, 2};
constexpr Grid kSecondGrid{8, 6};

// The raw score is a logit; MediaPipe clips it to ±100 before the sigmoid, which keeps exp() finite.
float sigmoid(float logit)
{
    const float clipped = std::clamp(logit, -100.0f, 100.0f);
    return 1.0f / (1.0f + std::exp(-clipped));
}

double area(const QRectF &r)
{
    return r.width() * r.height();
}

} // namespace

QPointF anchorCentre(int index)
{
    const bool first = index < kFirstGridAnchors;
    const Grid grid = first ? kFirstGrid : kSecondGrid;
    // Integer division gives the anchors of one cell the same centre. Index 520 is number 8 of the
    // second grid, so cell 1: column 1, row 0, centre (1.5 / 8, 0.5 / 8) = (0.1875, 0.0625).
    const int cell = (first ? index : index - kFirstGridAnchors) / grid.anchorsPerCell;
    return QPointF((cell % grid.cells + 0.5) / grid.cells, (cell / grid.cells + 0.5) / grid.cells);
}

void decode(const float *scores, const float *boxes, int count, int firstAnchor, int inputSide, float minScore,
            std::vector<Detection> &into)
{
    const double scale = 1.0 / inputSide;
    for (int at = 0; at < count; ++at) {
        const float score = sigmoid(scores[at]);
        if (score < minScore)
            continue;
        // `at` counts within this grid's arrays, while `firstAnchor + at` below counts across both
        // grids. Only the first four of the 16 values are used.
        const float *values = boxes + size_t(at) * kValuesPerAnchor;
        const QPointF centre = anchorCentre(firstAnchor + at) + QPointF(values[0], values[1]) * scale;
        const double width = values[2] * scale;
        const double height = values[3] * scale;
        // A raw width or height can be zero or negative; such a box has no area to compare or
        // blend.
        if (width <= 0 || height <= 0)
            continue;
        into.push_back({QRectF(centre.x() - width / 2, centre.y() - height / 2, width, height), score});
    }
}

double overlap(const QRectF &a, const QRectF &b)
{
    const QRectF inner = a.intersected(b);
    if (inner.isEmpty())
        return 0;
    // Two 0.4 × 0.4 boxes shifted by 0.2 along x share 0.08 of 0.16 + 0.16 - 0.08 = 0.24, an
    // overlap of one third.
    const double united = area(a) + area(b) - area(inner);
    return united > 0 ? area(inner) / united : 0;
}

std::vector<Detection> blended(std::vector<Detection> detections, double minOverlap)
{
    std::stable_sort(detections.begin(), detections.end(),
                     [](const Detection &a, const Detection &b) { return a.score > b.score; });
    std::vector<Detection> out;
    std::vector<Detection> rest;
    while (!detections.empty()) {
        // Membership is measured against this box, not against the growing average, so a group
        // cannot creep along a chain of neighbours.
        const Detection best = detections.front();
        double weight = 0;
        double left = 0, top = 0, right = 0, bottom = 0;
        rest.clear();
        for (size_t at = 0; at < detections.size(); ++at) {
            const Detection &candidate = detections[at];
            // The best one always joins its own group, whatever the threshold.
            if (at == 0 || overlap(best.box, candidate.box) > minOverlap) {
                // Lefts of 0.10 and 0.15 with scores 0.9 and 0.6 blend to (0.09 + 0.09) / 1.5 =
                // 0.12.
                weight += candidate.score;
                left += candidate.box.left() * candidate.score;
                top += candidate.box.top() * candidate.score;
                right += candidate.box.right() * candidate.score;
                bottom += candidate.box.bottom() * candidate.score;
            } else {
                rest.push_back(candidate);
            }
        }
        out.push_back({QRectF(QPointF(left / weight, top / weight), QPointF(right / weight, bottom / weight)),
                       best.score});
        // `rest` kept the sorted order, so its front is again the most confident. Each round
        // removes at least one detection, which ends the loop.
        detections.swap(rest);
    }
    return out;
}

Letterbox Letterbox::fit(QSize picture, int side)
{
    Letterbox box;
    box.picture = picture;
    box.side = side;
    // `scaled` stays empty here, and `toPicture` answers that with an empty box.
    if (picture.width() <= 0 || picture.height() <= 0 || side <= 0)
        return box;
    const double scale = double(side) / std::max(picture.width(), picture.height());
    // 400 × 300 in a square of 128 becomes 128 × 96 at offset (0, 16). The lower limit of 1 keeps
    // a very thin picture from rounding away to nothing.
    box.scaled = QSize(std::clamp(int(std::lround(picture.width() * scale)), 1, side),
                       std::clamp(int(std::lround(picture.height() * scale)), 1, side));
    box.offset = QPoint((side - box.scaled.width()) / 2, (side - box.scaled.height()) / 2);
    return box;
}

QRectF Letterbox::toPicture(const QRectF &inSquare) const
{
    if (scaled.isEmpty())
        return {};
    // One factor per axis, taken from the rounded size, so that the scaled picture's edges map
    // exactly onto the picture's own.
    const double sx = double(picture.width()) / scaled.width();
    const double sy = double(picture.height()) / scaled.height();
    const QRectF pixels((inSquare.x() * side - offset.x()) * sx, (inSquare.y() * side - offset.y()) * sy,
                        inSquare.width() * side * sx, inSquare.height() * side * sy);
    return pixels.intersected(QRectF(QPointF(0, 0), QSizeF(picture)));
}

std::vector<QRect> tiles(QSize size, int side)
{
    std::vector<QRect> out;
    if (side <= 0 || (size.width() <= side && size.height() <= side))
        return out;
    // The starts along one axis: as few tiles as overlap by at least a quarter, spread evenly from edge
    // to edge.
    const auto starts = [side](int length) {
        if (length <= side)
            return std::vector<int>{0};
        const int stride = std::max(1, side * 3 / 4);
        // Rounds up. For length 300 and side 128 the stride is 96 and the count 1 + 2 = 3, with
        // starts at 0, 86 and 172. Since length exceeds side here, count is at least 2 and the
        // division below is never by zero.
        const int count = 1 + (length - side + stride - 1) / stride;
        std::vector<int> at;
        for (int k = 0; k < count; ++k)
            at.push_back(int(std::lround(double(k) * (length - side) / (count - 1))));
        return at;
    };
    for (const int y : starts(size.height())) {
        for (const int x : starts(size.width()))
            out.emplace_back(x, y, std::min(side, size.width()), std::min(side, size.height()));
    }
    return out;
}

} // namespace BlazeFace
