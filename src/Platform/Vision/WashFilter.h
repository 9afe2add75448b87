#pragma once

#include <QImage>

/// The soft backdrop made from a thumbnail: shrunk to 64 pixels wide, enlarged five times with Lanczos,
/// saturated (1.5 dark, 1.3 light), brightened by half on light backdrops, and blurred (σ 8 dark, 9.5 light)
/// with its edges repeated outwards. Stateless; any thread.
namespace WashFilter {

/// The wash of `thumbnail` (any format) as Format_RGBA8888 of about 320 pixels wide, or a null image when
/// the thumbnail is empty.
QImage render(const QImage &thumbnail, bool dark);

} // namespace WashFilter
