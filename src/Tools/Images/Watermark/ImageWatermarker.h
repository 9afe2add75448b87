#pragma once

#include "Tools/Shared/WatermarkDescription.h"

#include <QUrl>

class CancelToken;
class HelperPrograms;

/// Draws a watermark (logo first, text over it) onto a picture and writes the result in the picture's own
/// format at quality 0.9 (a WebP through the WebP encoder's `cwebp`, a GIF as a still GIF of its first
/// picture). The picture is turned upright first and the layers are placed on the upright pixels with the
/// shared watermark geometry; the output carries none of the source's metadata. Stateless and reentrant: any
/// worker thread, several at once.
namespace ImageWatermarker {

/// Throws ToolError: the source cannot be read, the watermark has nothing to draw, neither layer could be drawn
/// (an unreadable logo without text), or the output cannot be made or written in the source's type (for WebP
/// the WebP encoder's own sentences, among them the missing `cwebp` of `programs`); Cancelled when `cancel`
/// fires while `cwebp` runs.
void watermark(const QUrl &source, const QUrl &output, const WatermarkSpec &spec, const HelperPrograms &programs,
               const CancelToken &cancel);

} // namespace ImageWatermarker
