#include "Platform/Vision/RegionFilter.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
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

/// A wide blur is filtered at a reduced scale and enlarged again, this many pixels of standard deviation
/// left at the reduced scale: a Gaussian keeps nothing finer than a fraction of its deviation, so the
/// result looks the same, while the filter's kernel, and with it the cost per pixel, grows with the
/// deviation (a face's blur reaches 60 pixels and more in HD).
constexpr double reducedRadius = 4.0;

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
    const int factor = int(radius / reducedRadius);
    if (factor < 2) {
        cv::Mat blurred = patch.pixels.clone();
        cv::GaussianBlur(blurred, blurred, cv::Size(0, 0), radius, radius, cv::BORDER_REPLICATE);
        blurred.copyTo(patch.pixels);
        return;
    }
    // The region's edge pixels are repeated outwards as far as the kernel reaches before it is reduced, as
    // the filter at full scale would repeat them, and to whole blocks, so that the enlargement lines up
    // with the pixels. Averaging blocks of factor² pixels and the enlargement's interpolation widen the blur
    // by under 1 % of its deviation at this scale.
    const int width = patch.rect.width();
    const int height = patch.rect.height();
    const int reach = (int(std::ceil(3 * radius)) + factor - 1) / factor * factor;
    cv::Mat padded;
    cv::copyMakeBorder(patch.pixels, padded, reach, reach + (factor - height % factor) % factor, reach,
                       reach + (factor - width % factor) % factor, cv::BORDER_REPLICATE | cv::BORDER_ISOLATED);
    cv::Mat reduced;
    cv::resize(padded, reduced, cv::Size(padded.cols / factor, padded.rows / factor), 0, 0, cv::INTER_AREA);
    cv::GaussianBlur(reduced, reduced, cv::Size(0, 0), radius / factor, radius / factor, cv::BORDER_REPLICATE);
    cv::Mat enlarged;
    cv::resize(reduced, enlarged, padded.size(), 0, 0, cv::INTER_LINEAR);
    enlarged(cv::Rect(reach, reach, width, height)).copyTo(patch.pixels);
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
