#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

/// A "looks the same" print of a picture: OpenCV's 64-bit perceptual hash (the low frequencies of the
/// discrete cosine transform of a 32 × 32 grey reduction), which survives re-saving, resizing and mild
/// colour changes. Stateless; any thread.
namespace PerceptualHash {

/// The 8-byte print of `image`; nothing for a null image or when OpenCV cannot make one.
std::optional<QByteArray> of(const QImage &image);

/// The share of the 64 bits in which two prints differ, from 0 (the same) to 1; nothing when either is not
/// an 8-byte print.
std::optional<double> distance(const QByteArray &a, const QByteArray &b);

} // namespace PerceptualHash
