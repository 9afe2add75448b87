#pragma once

#include "Tools/Images/StripMetadata/StripMetadataOptions.h"

#include <QUrl>

class CancelToken;
class HelperPrograms;

/// Writes a copy of a picture, in its own format, without its location or without any metadata.
/// `location` re-encodes the stored pixels (quality 0.95 for lossy types) with all of the source's metadata
/// except every location it holds: the EXIF GPS block and the XMP exif:GPS… properties. `all` writes the
/// upright picture with no metadata at all. A WebP is encoded by the WebP encoder's `cwebp` (which writes
/// pixels only) and, for `location`, gets the kept metadata back through exiv2. A GIF, which holds no metadata
/// here, becomes a still GIF of its first picture in both scopes. Stateless and reentrant: any
/// worker thread, several at once.
namespace MetadataStripper {

/// Throws ToolError when the source cannot be read or the copy cannot be made or written in its type (for
/// WebP the WebP encoder's own sentences, among them the missing `cwebp` of `programs`); Cancelled when
/// `cancel` fires while `cwebp` runs.
void strip(const QUrl &source, const QUrl &output, MetadataScope scope, const HelperPrograms &programs,
           const CancelToken &cancel);

} // namespace MetadataStripper
