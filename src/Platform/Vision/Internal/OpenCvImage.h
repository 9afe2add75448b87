#pragma once

#include <QImage>

#include <opencv2/core.hpp>

/// QImage ↔ cv::Mat for the vision layer. Any thread.
namespace OpenCvImage {

/// A 3-channel BGR copy of `image` (any format; alpha dropped).
cv::Mat bgr(const QImage &image);
/// An 8-bit grey copy of `image`.
cv::Mat grey(const QImage &image);
/// A cv::Mat header over the pixels of `image`, which must be Format_RGB888 and outlive the header; writes
/// through it change `image` (which must therefore be detached: call `image.bits()` first).
cv::Mat wrapRgb888(QImage &image);
/// A QImage copy (Format_RGB888) of a BGR or grey Mat.
QImage toImage(const cv::Mat &mat);

} // namespace OpenCvImage
