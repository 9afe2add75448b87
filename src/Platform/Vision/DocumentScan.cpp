/*
 * Finds a page's outline in a photo, flattens the page and renders pictures in grey or black and
 * white. The search works on a small blurred grey copy, first on a brightness mask and, if that
 * shows no page, on an edge map; it returns the corners as fractions with y upwards. Straightening
 * turns such fractions into pixels of the picture it is given, so corners found on the small copy
 * fit the full-size one. The two renderings share luminance and take no part in the search.
 */
#include "Platform/Vision/DocumentScan.h"

#include "Platform/Vision/Internal/OpenCvImage.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// The page's shorter side against the picture's shorter side: on a 1000 × 750 copy it must reach
// 150 pixels.
constexpr double minSideShare = 0.2;
// Shorter side against longer side: a strip of 100 by 400 has 0.25 and is refused.
constexpr double minAspect = 0.3;
// Degrees either way from a right angle, so corners of 60 to 120 pass.
constexpr double angleTolerance = 30.0;
/// Outlines are looked for on a copy at most this many pixels on its long side: enough for a page's edges,
/// and fast.
constexpr int workingSide = 1000;
/// A shape covering this share of the picture both ways is the picture's edge, not a page on it.
constexpr double frameShare = 0.98;

double length(const cv::Point2f &a, const cv::Point2f &b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

/// Corners in top-down pixels, ordered top left, top right, bottom right, bottom left.
std::array<cv::Point2f, 4> ordered(const std::vector<cv::Point> &points)
{
    // With y growing downwards, x + y is smallest at the top left and largest at the bottom right,
    // while x - y is largest at the top right and smallest at the bottom left. For (10,10),
    // (90,15), (95,80), (5,85) the sums are 20, 105, 175, 90 and the differences 0, 75, 15, -80.
    // In a square turned by 45° values tie and one point can be picked twice; isPageLike then
    // refuses the shape for its side of length 0.
    std::array<cv::Point2f, 4> c;
    const auto sum = [](const cv::Point &p) { return p.x + p.y; };
    const auto diff = [](const cv::Point &p) { return p.x - p.y; };
    c[0] = *std::min_element(points.begin(), points.end(), [&](auto a, auto b) { return sum(a) < sum(b); });
    c[2] = *std::max_element(points.begin(), points.end(), [&](auto a, auto b) { return sum(a) < sum(b); });
    c[1] = *std::max_element(points.begin(), points.end(), [&](auto a, auto b) { return diff(a) < diff(b); });
    c[3] = *std::min_element(points.begin(), points.end(), [&](auto a, auto b) { return diff(a) < diff(b); });
    return c;
}

bool isPageLike(const std::array<cv::Point2f, 4> &c, double smallerSide, cv::Size picture)
{
    // The picture's own frame (a flat photo, a page filling it) is no outline.
    const cv::Rect bounds = cv::boundingRect(std::vector<cv::Point2f>(c.begin(), c.end()));
    // Both directions must reach the share, so a page as wide as the picture but clearly shorter
    // still counts.
    if (bounds.width >= frameShare * picture.width && bounds.height >= frameShare * picture.height)
        return false;
    for (int i = 0; i < 4; ++i) {
        // Vectors from this corner to the one before and the one after; adding 3 steps back by one
        // without a negative index.
        const cv::Point2f a = c[size_t((i + 3) % 4)] - c[size_t(i)];
        const cv::Point2f b = c[size_t((i + 1) % 4)] - c[size_t(i)];
        const double la = std::hypot(a.x, a.y);
        const double lb = std::hypot(b.x, b.y);
        if (la < 1 || lb < 1)
            return false;
        // Rounding can push the quotient just past 1, where acos gives NaN, and NaN would slip
        // through the comparison below.
        const double angle = std::acos(std::clamp(double(a.dot(b)) / (la * lb), -1.0, 1.0)) * 180.0 / CV_PI;
        if (std::abs(angle - 90.0) > angleTolerance)
            return false;
    }
    // Perspective makes opposite sides unequal, so each pair is averaged.
    const double width = (length(c[0], c[1]) + length(c[3], c[2])) / 2;
    const double height = (length(c[0], c[3]) + length(c[1], c[2])) / 2;
    return std::min(width, height) >= minSideShare * smallerSide
           && std::min(width, height) >= minAspect * std::max(width, height);
}

std::optional<std::array<cv::Point2f, 4>> largestPage(const cv::Mat &edges, double smallerSide)
{
    std::vector<std::vector<cv::Point>> contours;
    // Only outermost outlines are taken, so print or pictures inside a page do not compete with
    // it.
    cv::findContours(edges, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
    // Largest first, so the first shape that passes is the answer.
    std::sort(contours.begin(), contours.end(),
              [](const auto &a, const auto &b) { return cv::contourArea(a) > cv::contourArea(b); });
    for (const std::vector<cv::Point> &contour : contours) {
        std::vector<cv::Point> polygon;
        // The tolerance grows with the outline: a perimeter of 2000 pixels allows 40, so slightly
        // ragged or curled edges still reduce to four corners.
        cv::approxPolyDP(contour, polygon, 0.02 * cv::arcLength(contour, true), true);
        if (polygon.size() != 4 || !cv::isContourConvex(polygon))
            continue;
        const std::array<cv::Point2f, 4> corners = ordered(polygon);
        if (isPageLike(corners, smallerSide, edges.size()))
            return corners;
    }
    return std::nullopt;
}

QPointF normalised(const cv::Point2f &p, double width, double height)
{
    return QPointF(p.x / width, 1.0 - p.y / height);
}

// Inverse of normalised: y = 0.75 in a picture 400 high is row 100 from the top.
cv::Point2f topDownPixels(const QPointF &p, int width, int height)
{
    return cv::Point2f(float(p.x() * width), float((1.0 - p.y()) * height));
}

/// Luminance 0 to 1, as floats.
cv::Mat luminance(const QImage &image)
{
    cv::Mat bgr;
    // Floats are needed before the transform, which keeps its input's depth; bytes would round the
    // 0 to 1 result to whole numbers.
    OpenCvImage::bgr(image).convertTo(bgr, CV_32F);
    cv::Mat out;
    // The weights are in the order blue, green, red and add up to 1 before the division by 255, so
    // white gives 1.
    cv::transform(bgr, out, cv::Matx13f(0.0722f / 255, 0.7152f / 255, 0.2126f / 255));
    return out;
}

} // namespace

namespace DocumentScan {

std::optional<DocumentQuad> detect(const QImage &image)
{
    if (image.isNull() || image.width() < 8 || image.height() < 8)
        return std::nullopt;
    // Capped at 1, so small pictures are not enlarged; 4000 × 3000 gives 0.25.
    const double shrink = std::min(1.0, double(workingSide) / std::max(image.width(), image.height()));
    cv::Mat grey = OpenCvImage::grey(image);
    if (shrink < 1)
        cv::resize(grey, grey, cv::Size(), shrink, shrink, cv::INTER_AREA);
    cv::GaussianBlur(grey, grey, cv::Size(5, 5), 0);
    // Measured after shrinking, because the corners are in the small copy's pixels too.
    const double smallerSide = std::min(grey.cols, grey.rows);

    // A light page on a darker ground separates by brightness; a page on a similar ground by its edges.
    cv::Mat light;
    // Otsu's method picks the threshold from the histogram, so the 0 passed here is ignored.
    cv::threshold(grey, light, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
    std::optional<std::array<cv::Point2f, 4>> page = largestPage(light, smallerSide);
    if (!page) {
        cv::Mat edges;
        cv::Canny(grey, edges, 50, 150);
        // Thickens the lines to close small gaps; a broken border would not form one outline.
        cv::dilate(edges, edges, cv::Mat(), cv::Point(-1, -1), 2);
        page = largestPage(edges, smallerSide);
    }
    if (!page)
        return std::nullopt;
    const auto &c = *page;
    // c runs round the page, so the bottom left, c[3], is passed before the bottom right, c[2].
    return DocumentQuad{normalised(c[0], grey.cols, grey.rows), normalised(c[1], grey.cols, grey.rows),
                        normalised(c[3], grey.cols, grey.rows), normalised(c[2], grey.cols, grey.rows)};
}

QImage straighten(const QImage &image, const DocumentQuad &quad)
{
    const int w = image.width();
    const int h = image.height();
    const cv::Point2f tl = topDownPixels(quad.topLeft, w, h);
    const cv::Point2f tr = topDownPixels(quad.topRight, w, h);
    const cv::Point2f bl = topDownPixels(quad.bottomLeft, w, h);
    const cv::Point2f br = topDownPixels(quad.bottomRight, w, h);
    // The longer of two opposite sides sets the size: a top of 600 and a bottom of 800 give a
    // width of 800, so the far edge is stretched and the near one keeps its detail.
    const int width = int(std::lround(std::max(length(tl, tr), length(bl, br))));
    const int height = int(std::lround(std::max(length(tl, bl), length(tr, br))));
    if (width < 1 || height < 1)
        return {};
    // Corners are matched by index, so both lists must keep the same order.
    const std::array<cv::Point2f, 4> from{tl, tr, br, bl};
    const std::array<cv::Point2f, 4> to{cv::Point2f(0, 0), cv::Point2f(float(width), 0),
                                        cv::Point2f(float(width), float(height)), cv::Point2f(0, float(height))};
    const cv::Mat transform = cv::getPerspectiveTransform(from.data(), to.data());
    cv::Mat straight;
    // Where the quad reaches outside the picture, the nearest edge pixels are repeated instead of
    // leaving black.
    cv::warpPerspective(OpenCvImage::bgr(image), straight, transform, cv::Size(width, height), cv::INTER_LINEAR,
                        cv::BORDER_REPLICATE);
    return OpenCvImage::toImage(straight);
}

QImage grey(const QImage &image)
{
    cv::Mat level = luminance(image);
    cv::Mat bytes;
    level.convertTo(bytes, CV_8U, 255.0);
    return OpenCvImage::toImage(bytes);
}

QImage blackAndWhite(const QImage &image)
{
    cv::Mat level = luminance(image);
    // Brightens by 0.05, then raises contrast by a tenth around the middle: 0.50 becomes 0.555 and
    // ends white, 0.49 becomes 0.544 and ends black.
    level = (level + 0.05 - 0.5) * 1.1 + 0.5;
    cv::Mat bytes;
    // THRESH_BINARY passes only values above the threshold; the tiny reduction lets a level of
    // 0.55 itself turn white.
    cv::threshold(level, level, 0.55 - 1e-6, 1.0, cv::THRESH_BINARY);
    level.convertTo(bytes, CV_8U, 255.0);
    return OpenCvImage::toImage(bytes);
}

} // namespace DocumentScan
