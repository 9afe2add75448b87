/*
 * Encodes a picture as lossy WebP in memory, returning an empty array on failure.
 */
#include "Platform/Imaging/WebPCodec.h"

#include <webp/encode.h>

#include <QColorSpace>

#include <memory>

namespace WebPCodec {
namespace {

struct WebPBytesFree { void operator()(uint8_t *bytes) const { WebPFree(bytes); } };

} // namespace

QByteArray encodeLossy(const QImage &image, double quality)
{
    if (image.isNull())
        return {};
    QImage rgba = image;
    // The output carries no colour profile, so pixels tagged with another space are converted to
    // sRGB; untagged ones are left alone.
    if (rgba.colorSpace().isValid() && rgba.colorSpace() != QColorSpace(QColorSpace::SRgb))
        rgba = rgba.convertedToColorSpace(QColorSpace(QColorSpace::SRgb));
    rgba = rgba.convertToFormat(QImage::Format_RGBA8888);
    if (rgba.isNull())
        return {};
    // Scales to libwebp's range: 0.8 becomes 80, and 1.5 is clamped to 100.
    const float factor = float(std::clamp(quality, 0.0, 1.0) * 100.0);
    uint8_t *raw = nullptr;
    const size_t size = WebPEncodeRGBA(rgba.constBits(), rgba.width(), rgba.height(), int(rgba.bytesPerLine()),
                                       factor, &raw);
    // Takes ownership before the check, so every return frees libwebp's buffer.
    const std::unique_ptr<uint8_t, WebPBytesFree> owned(raw);
    if (size == 0 || !raw)
        return {};
    return QByteArray(reinterpret_cast<const char *>(raw), qsizetype(size));
}

} // namespace WebPCodec
