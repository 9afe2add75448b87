#pragma once

#include <QColor>

/// Contrast between colours as WCAG 2 measures it: the relative luminance of sRGB colours and the ratio
/// (L1 + 0.05) / (L2 + 0.05) of a lighter and a darker one. Pure; any thread.
namespace pv::contrast {

/// The relative luminance of `colour`'s red, green and blue (its alpha is not looked at), 0 for black to 1
/// for white.
double luminance(const QColor &colour);
/// The contrast ratio of two opaque colours, 1 (the same) to 21 (black and white), whichever is lighter.
double ratio(const QColor &a, const QColor &b);
/// `top` painted over `bottom` (source over): over an opaque `bottom`, the opaque colour that shows.
QColor over(const QColor &top, const QColor &bottom);

/// `text` mixed toward `toward` (alpha included) by the least amount that brings it, painted over the opaque
/// `background`, to `minimum` against `background`: `text` itself when it reaches that already, `toward`
/// when nothing short of it does. A `text` that lies on the other side of `background` from `toward` (a dark
/// text where `toward` is light) is returned as it is.
QColor readableOver(const QColor &text, const QColor &background, const QColor &toward, double minimum);

} // namespace pv::contrast
