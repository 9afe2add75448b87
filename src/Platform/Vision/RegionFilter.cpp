#include "Platform/Vision/RegionFilter.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <vector>

namespace {

/// The region clipped to the picture, and a cv::Mat header over it sharing the picture's pixels.
struct Patch {
    QRect rect;
    cv::Mat pixels;
};

Patch patchOf(QImage &image, const QRect &region)
{
    if (image.format() != QImage::Format_RGBA8888)
        image = image.convertToFormat(QImage::Format_RGBA8888);
    const QRect rect = region.intersected(image.rect());
    if (rect.isEmpty())
        return {};
    cv::Mat whole(image.height(), image.width(), CV_8UC4, image.bits(), size_t(image.bytesPerLine()));
    return {rect, whole(cv::Rect(rect.x(), rect.y(), rect.width(), rect.height()))};
}

/// Where the block lines fall across [from, from + length): every `side` from `anchor`, as whole pixels.
std::vector<int> blockEdges(int from, int length, double side, int anchor)
{
    std::vector<int> edges{from};
    const double first = anchor + std::ceil((from - anchor) / side) * side;
    for (double at = first; at < from + length; at += side) {
        const int edge = int(std::lround(at));
        if (edge > edges.back() && edge < from + length)
            edges.push_back(edge);
    }
    edges.push_back(from + length);
    return edges;
}

} // namespace

namespace RegionFilter {

void gaussianBlur(QImage &image, const QRect &region, double radius)
{
    Patch patch = patchOf(image, region);
    if (patch.rect.isEmpty() || radius <= 0)
        return;
    // Filtered as a copy, so the blur never reads the pixels around the region.
    cv::Mat blurred = patch.pixels.clone();
    cv::GaussianBlur(blurred, blurred, cv::Size(0, 0), radius, radius, cv::BORDER_REPLICATE);
    blurred.copyTo(patch.pixels);
}

void pixellate(QImage &image, const QRect &region, double blockSide, QPoint anchor)
{
    Patch patch = patchOf(image, region);
    if (patch.rect.isEmpty() || blockSide < 1)
        return;
    const std::vector<int> xs = blockEdges(patch.rect.x(), patch.rect.width(), blockSide, anchor.x());
    const std::vector<int> ys = blockEdges(patch.rect.y(), patch.rect.height(), blockSide, anchor.y());
    for (size_t row = 0; row + 1 < ys.size(); ++row) {
        for (size_t column = 0; column + 1 < xs.size(); ++column) {
            const cv::Rect block(xs[column] - patch.rect.x(), ys[row] - patch.rect.y(), xs[column + 1] - xs[column],
                                 ys[row + 1] - ys[row]);
            cv::Mat cell = patch.pixels(block);
            cell.setTo(cv::mean(cell));
        }
    }
}

} // namespace RegionFilter
