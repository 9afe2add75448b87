#pragma once

#include "Tools/Shared/WatermarkDescription.h"

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QUrl>

#include <optional>

/// The stateless helpers every watermark renderer (video, image, PDF) shares: loading the logo, choosing the
/// text font, rendering the text into a bitmap, and the one layer geometry, so that what an editor shows is
/// what each output gets. Every function is pure and callable from any thread at once.
namespace WatermarkGraphics {

/// The widest a video's text layer may be, as a fraction of the frame's width; longer text wraps.
constexpr double textWidthLimit = 0.9;

/// The first image of the logo file, as stored (no orientation applied), or nothing when it cannot be read.
std::optional<QImage> loadImage(const QUrl &url);

/// The watermark font at `size` (one point is one pixel of the bitmaps drawn here), bold or regular, italic
/// or not, in the family `design` maps to. The monospaced design takes a family the font database knows to be
/// fixed-pitch (the desktop's fixed font when it is one). A design this computer has no font for keeps the
/// plain font (monospaced: the desktop's fixed font).
QFont font(double size, bool bold, bool italic, WatermarkFontDesign design);

/// The text, centred line by line and word-wrapped within `maxWidth`, drawn in `color` over a soft black
/// shadow, with a margin of 0.3 × fontSize on every side that holds the shadow. The image's pixel size is
/// the layer's size in frame units. Pass the text already trimmed. Nothing when the text or the sizes
/// leave nothing to draw.
std::optional<QImage> textImage(const QString &text, double fontSize, const RGBAColor &color, bool bold,
                                bool italic, WatermarkFontDesign design, double maxWidth);

/// `layer` (premultiplied ARGB) over a black shadow of its coverage blurred by `blurRadius` pixels, at
/// `opacity`, without offset; same size. A null image when it cannot be made.
QImage withSoftShadow(const QImage &layer, double blurRadius, double opacity);

/// The logo's layer size on a frame `frameWidth` wide: width sizeFraction × frameWidth, height from the
/// logo's aspect ratio (a height below 1 counts as 1, the aspect is at least 0.0001). Pass `placement`
/// already clamped.
QSizeF logoSize(const WatermarkPlacement &placement, const QSize &logoPixels, double frameWidth);

/// The layer's rectangle in a drawing space whose origin is the frame's bottom-left corner:
/// x = centerX × W − w / 2 and y = H − centerY × H − h / 2, each rounded half away from zero; w and h as given.
QRectF layerRectBottomUp(const WatermarkPlacement &placement, const QSizeF &layerSize, const QSizeF &frame);

/// The same rectangle in a drawing space whose origin is the top-left corner (QPainter on an image).
QRectF layerRectTopDown(const WatermarkPlacement &placement, const QSizeF &layerSize, const QSizeF &frame);

} // namespace WatermarkGraphics
