/*
 * Makes the backdrop with OpenCV: the thumbnail is reduced, enlarged, saturated, blurred and held
 * in its luminance band, then copied into a new QImage. Colours are handled as floats from 0 to 1
 * in sRGB encoding, and only the band step goes through linear light.
 */
#include "Platform/Vision/WashFilter.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace WashFilter {

namespace {

// The sRGB transfer curve and, below it, its inverse; each has a straight segment near black and a
// power curve above it.
float linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float encoded(float c) { return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f; }

/// Brings `p` (sRGB, 0…1) into the appearance's band of luminance: a light colour darkened in the dark
/// appearance, keeping its hue and saturation; a dark one lightened toward white in the light appearance.
void keepInBand(cv::Vec4f &p, bool dark)
{
    const float r = linear(p[0]), g = linear(p[1]), b = linear(p[2]);
    const float luminance = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    if (dark && luminance > darkCeiling) {
        // One factor on all three linear channels scales the luminance by the same factor: 0.4
        // gives 0.08 / 0.4 = 0.2, and the result lands on 0.08.
        const float scale = float(darkCeiling) / luminance;
        p[0] = encoded(r * scale);
        p[1] = encoded(g * scale);
        p[2] = encoded(b * scale);
    } else if (!dark && luminance < lightFloor) {
        // Mixing a share t of white into a luminance L gives L + (1 - L) * t, solved here for the
        // floor. For L = 0.1, t is 0.2 / 0.9 = 0.222. L is below 0.30 here, so the divisor cannot
        // be zero.
        const float toWhite = (float(lightFloor) - luminance) / (1 - luminance);
        p[0] = encoded(r + (1 - r) * toWhite);
        p[1] = encoded(g + (1 - g) * toWhite);
        p[2] = encoded(b + (1 - b) * toWhite);
    }
}

} // namespace

QImage render(const QImage &thumbnail, bool dark)
{
    if (thumbnail.isNull() || thumbnail.width() < 1 || thumbnail.height() < 1)
        return {};
    const QImage source = thumbnail.convertToFormat(QImage::Format_RGBA8888);
    // The Mat borrows the pixels of `source` instead of copying them, so `source` must stay alive
    // while `whole` is in use.
    const cv::Mat whole(source.height(), source.width(), CV_8UC4, const_cast<uchar *>(source.constBits()),
                        size_t(source.bytesPerLine()));

    // 64 pixels wide first, so the work below is small whatever the thumbnail's size.
    const double shrink = 64.0 / std::max(1, source.width());
    // A 640x360 thumbnail becomes 64x36 and later 320x180. The minimum of 1 matters for very flat
    // pictures: 1000x5 would round to a height of 0.
    const cv::Size small(std::max(1, int(std::lround(source.width() * shrink))),
                         std::max(1, int(std::lround(source.height() * shrink))));
    cv::Mat reduced;
    cv::resize(whole, reduced, small, 0, 0, cv::INTER_AREA);
    cv::Mat enlarged;
    cv::resize(reduced, enlarged, cv::Size(small.width * 5, small.height * 5), 0, 0, cv::INTER_LANCZOS4);

    cv::Mat pixels;
    enlarged.convertTo(pixels, CV_32FC4, 1.0 / 255.0);
    const float saturation = dark ? 1.5f : 1.3f;
    const float gain = dark ? 1.0f : 1.5f;
    for (int y = 0; y < pixels.rows; ++y) {
        auto *row = pixels.ptr<cv::Vec4f>(y);
        for (int x = 0; x < pixels.cols; ++x) {
            cv::Vec4f &p = row[x];
            // Each colour channel is pushed away from the grey value, then brightened: 0.6 over a
            // luma of 0.4 on a light wash gives (0.4 + 1.3 * 0.2) * 1.5 = 0.99. Alpha, channel 3,
            // is left out.
            const float luma = 0.2125f * p[0] + 0.7154f * p[1] + 0.0721f * p[2];
            for (int c = 0; c < 3; ++c)
                p[c] = std::clamp((luma + saturation * (p[c] - luma)) * gain, 0.0f, 1.0f);
        }
    }
    const double sigma = dark ? 8.0 : 9.5;
    cv::GaussianBlur(pixels, pixels, cv::Size(0, 0), sigma, sigma, cv::BORDER_REPLICATE);
    // Last, so that nothing after it leaves the band.
    for (int y = 0; y < pixels.rows; ++y) {
        auto *row = pixels.ptr<cv::Vec4f>(y);
        for (int x = 0; x < pixels.cols; ++x)
            keepInBand(row[x], dark);
    }

    cv::Mat bytes;
    pixels.convertTo(bytes, CV_8UC4, 255.0);
    QImage result(bytes.cols, bytes.rows, QImage::Format_RGBA8888);
    // Copied row by row because the two images may pad their rows differently.
    for (int y = 0; y < bytes.rows; ++y)
        std::copy_n(bytes.ptr<uchar>(y), size_t(bytes.cols) * 4, result.scanLine(y));
    return result;
}

} // namespace WashFilter
