#pragma once

#include "Tools/Images/Resize/ImageResizeOptions.h"

#include <QSizeF>
#include <QUrl>

class CancelToken;
class HelperPrograms;

/// Scales a picture to the options' target size and writes it in the source's own format (a WebP through
/// the WebP encoder's `cwebp`, a GIF as a still GIF of its first picture). The picture is turned upright
/// first and redrawn with high-quality interpolation; the output carries none of the source's metadata.
/// Stateless and reentrant: any worker thread, several at once.
namespace ImageResizer {

/// Returns the target size used. Throws ToolError when the source cannot be read, the picture cannot be
/// redrawn, or the output cannot be made or written in the source's type (for WebP the WebP encoder's own
/// sentences, among them the missing `cwebp` of `programs`); Cancelled when `cancel` fires while `cwebp` runs.
QSizeF resize(const QUrl &source, const QUrl &output, const ImageResizeOptions &options,
              const HelperPrograms &programs, const CancelToken &cancel);

} // namespace ImageResizer
