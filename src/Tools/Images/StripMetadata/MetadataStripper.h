#pragma once

#include "Tools/Images/StripMetadata/StripMetadataOptions.h"

#include <QUrl>

/// Writes a copy of a picture, in its own format, without its location or without any metadata.
/// `location` re-encodes the stored pixels (quality 0.95 for lossy types) with all of the source's metadata
/// except every location it holds: the EXIF GPS block and the XMP exif:GPS… properties. `all` writes the
/// upright picture with no metadata at all. Stateless and reentrant: any worker thread, several at once.
namespace MetadataStripper {

/// Throws ToolError when the source cannot be read or the copy cannot be made or written in its type.
void strip(const QUrl &source, const QUrl &output, MetadataScope scope);

} // namespace MetadataStripper
