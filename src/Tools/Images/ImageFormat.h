#pragma once

#include "Platform/Imaging/ImageType.h"

#include <QList>
#include <QString>

#include <optional>

class HelperPrograms;

/// The four output formats of the image tools. Stable string values, also their ids.
enum class ImageFormat { jpeg, png, heic, webp };

namespace ImageFormats {

/// Every format, in the order the pickers show them.
QList<ImageFormat> all();

/// "jpeg", "png", "heic" or "webp".
QString toString(ImageFormat format);
/// The format named by `value`; nothing for any other string.
std::optional<ImageFormat> fromString(const QString &value);

/// "jpg", "png", "heic", "webp" (without the dot).
QString fileExtension(ImageFormat format);
QString title(ImageFormat format);
QString caption(ImageFormat format);
/// The uniform type identifier of the format ("public.jpeg", "public.png", "public.heic",
/// "org.webmproject.webp"), kept as the format's stable type name.
QString utType(ImageFormat format);
bool isLossy(ImageFormat format);
/// Whether the format is written through the WebP encoder's helper program rather than the imaging layer.
bool needsHelper(ImageFormat format);

/// The imaging layer's container type of the format.
ImageType imageType(ImageFormat format);

/// The formats this computer can produce, in `all()` order, worked out afresh on every call (it looks for
/// the WebP helper program on disk): JPEG and PNG always, HEIC when an HEVC encoder is present, WebP when
/// `programs` has the helper program.
QList<ImageFormat> writable(const HelperPrograms &programs);

/// `fileName` without its last extension (a name without a dot, or whose only dot leads it, stays whole),
/// then "." and the format's extension: "IMG_0042.HEIC" → "IMG_0042.jpg", "README" → "README.jpg".
QString replaceExtension(const QString &fileName, ImageFormat format);

} // namespace ImageFormats
