#pragma once

#include <QByteArray>
#include <QImage>

/// libwebp's own encoder, in memory: used for quality trials where starting a helper program per trial
/// would be wasteful. Reentrant; any thread.
namespace WebPCodec {

/// Encodes `image` as a lossy WebP at `quality` 0 to 1 (libwebp's 0 to 100) with its alpha. Empty bytes
/// when the image is null or libwebp fails. Pixels are taken in sRGB with straight alpha.
QByteArray encodeLossy(const QImage &image, double quality);

} // namespace WebPCodec
