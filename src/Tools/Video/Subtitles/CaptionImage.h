#pragma once

#include <QImage>
#include <QString>

#include <optional>

/// The bitmap of one burnt-in caption: white semibold text, centred line by line and word-wrapped within
/// `maxWidth`, either on a rounded translucent black box or over a soft dark shadow. One pixel of the image
/// is one pixel of the frame it is drawn on. Pure; any thread.
namespace CaptionImage {

/// The padding around the text block, as shares of the font size: with the box 0.6 left and right and
/// 0.35 top and bottom, without it 0.3 and 0.2 (room for the shadow).
double horizontalPadding(bool boxed);
double verticalPadding(bool boxed);

/// The caption `text` (its "\n" starting new lines) at `fontSize` pixels; its size is the laid-out text
/// block plus twice the padding, rounded up. Nothing for blank text or sizes that leave nothing to draw.
std::optional<QImage> render(const QString &text, double fontSize, bool boxed, double maxWidth);

} // namespace CaptionImage
