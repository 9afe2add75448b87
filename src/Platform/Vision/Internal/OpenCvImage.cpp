/*
 * Copies pixels between QImage and cv::Mat, with RGB order on the Qt side and BGR on OpenCV's.
 */
#include "Platform/Vision/Internal/OpenCvImage.h"

#include <opencv2/imgproc.hpp>

#include <cstring>

namespace OpenCvImage {

cv::Mat wrapRgb888(QImage &image)
{
    // QImage pads its rows to four bytes, so the step must be passed: five pixels are 15 bytes in
    // a row of 16.
    return cv::Mat(image.height(), image.width(), CV_8UC3, image.bits(), size_t(image.bytesPerLine()));
}

cv::Mat bgr(const QImage &image)
{
    QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    cv::Mat out;
    cv::cvtColor(wrapRgb888(rgb), out, cv::COLOR_RGB2BGR);
    return out;
}

cv::Mat grey(const QImage &image)
{
    // OpenCV's own weights: the cascades were trained on pictures reduced this way.
    cv::Mat out;
    cv::cvtColor(bgr(image), out, cv::COLOR_BGR2GRAY);
    return out;
}

QImage toImage(const cv::Mat &mat)
{
    cv::Mat rgb;
    if (mat.channels() == 1)
        cv::cvtColor(mat, rgb, cv::COLOR_GRAY2RGB);
    else if (mat.channels() == 4)
        cv::cvtColor(mat, rgb, cv::COLOR_BGRA2RGB);
    else
        cv::cvtColor(mat, rgb, cv::COLOR_BGR2RGB);
    QImage out(rgb.cols, rgb.rows, QImage::Format_RGB888);
    // Row by row, because the two sides may pad their rows differently.
    for (int y = 0; y < rgb.rows; ++y)
        std::memcpy(out.scanLine(y), rgb.ptr(y), size_t(rgb.cols) * 3);
    return out;
}

} // namespace OpenCvImage
