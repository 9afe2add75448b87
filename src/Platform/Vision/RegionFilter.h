#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

/// Hides one rectangle of a picture in place. The rectangle is filtered on its own: pixels outside it are
/// neither read nor changed, its edge pixels repeat outwards where a filter reaches past it, and its edges
/// stay hard. Stateless; any thread.
namespace RegionFilter {

/// Gaussian blur of `region` (pixels, origin top-left; clipped to the picture) with standard deviation
/// `radius` pixels. `image` is converted to Format_RGBA8888 when it is in another format.
void gaussianBlur(QImage &image, const QRect &region, double radius);

/// Pixellation of `region` into square blocks of `blockSide` pixels, each filled with its mean colour. The
/// block grid has a corner at `anchor` (pixels, origin top-left). `image` is converted to Format_RGBA8888
/// when it is in another format.
void pixellate(QImage &image, const QRect &region, double blockSide, QPoint anchor);

} // namespace RegionFilter
