/*
 * Reduces a picture to eight hash bytes and compares two such prints bit by bit, answering with
 * nothing where OpenCV refuses the picture or a print has the wrong length.
 */
#include "Platform/Vision/PerceptualHash.h"

#include "Platform/Vision/Internal/OpenCvImage.h"

#include <opencv2/img_hash.hpp>

#include <bit>

namespace {

constexpr int printBytes = 8;

} // namespace

namespace PerceptualHash {

std::optional<QByteArray> of(const QImage &image)
{
    if (image.isNull())
        return std::nullopt;
    cv::Mat print;
    try {
        cv::img_hash::pHash(OpenCvImage::bgr(image), print);
    } catch (const cv::Exception &) {
        return std::nullopt; // a picture OpenCV cannot reduce simply has no print
    }
    if (print.total() != printBytes || print.type() != CV_8UC1)
        return std::nullopt;
    // Copies the bytes, which belong to the local matrix.
    return QByteArray(reinterpret_cast<const char *>(print.ptr()), printBytes);
}

std::optional<double> distance(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != printBytes || b.size() != printBytes)
        return std::nullopt;
    int differing = 0;
    // The cast drops the sign bits that promotion to int adds. One differing bit gives 1/64.
    for (int i = 0; i < printBytes; ++i)
        differing += std::popcount(static_cast<unsigned char>(a[i] ^ b[i]));
    return differing / (8.0 * printBytes);
}

} // namespace PerceptualHash
