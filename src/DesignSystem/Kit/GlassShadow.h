#pragma once

#include "DesignSystem/Glass.h"

#include <QColor>
#include <QImage>
#include <QRect>

class QPainter;

namespace pv {

/// One horizontal then one vertical running-sum pass of a box blur of `radius` pixels on an 8-bit alpha
/// image (`QImage::Format_Alpha8`); three passes come close to a Gaussian of sigma `radius`.
void boxBlurAlpha(QImage &image, int radius);

/// The soft shadow a glass surface casts: its outline blurred (sigma `blur / 2`) and moved `offsetY` down.
namespace glass_shadow {

constexpr int blur = 16;
constexpr int offsetY = 11;

/// Where the shadow of a surface at `surface` lies: the surface grown by twice the blur, moved down.
QRect area(const QRect &surface);

/// The whole shadow of a `size` area (the surface inset by twice the blur) in `colour`, blurred in one piece.
QImage blurred(QSize size, const GlassSpec &spec, const QColor &colour);

/// Paints the shadow of a surface at `surface` (in the painter's coordinates) in `colour`: a small blurred
/// piece kept in `QPixmapCache`, its corners drawn as they are and its middle stretched, so a large card
/// costs no more blurring than a small one.
void paint(QPainter &painter, const QRect &surface, const GlassSpec &spec, const QColor &colour);

} // namespace glass_shadow

} // namespace pv
