#pragma once

#include <QImage>

/// The soft backdrop made from a thumbnail: shrunk to 64 pixels wide, enlarged five times with Lanczos,
/// saturated (1.5 dark, 1.3 light), brightened by half on light backdrops, blurred (σ 8 dark, 9.5 light)
/// with its edges repeated outwards, and kept within a band of luminance per appearance, so that the texts
/// over it can always be made readable: however bright or dark the picture, the dark wash stays dark and the
/// light wash light. Stateless; any thread.
namespace WashFilter {

/// The most relative luminance (WCAG's, 0…1) a pixel of a dark wash keeps: a lighter one is darkened in
/// proportion, hue and saturation kept. Light text over it reads at 4.5:1 with little or no help.
inline constexpr double darkCeiling = 0.08;
/// The least relative luminance a pixel of a light wash keeps: a darker one is lightened toward white.
inline constexpr double lightFloor = 0.30;

/// The wash of `thumbnail` (any format) as Format_RGBA8888 of about 320 pixels wide, or a null image when
/// the thumbnail is empty.
QImage render(const QImage &thumbnail, bool dark);

} // namespace WashFilter
