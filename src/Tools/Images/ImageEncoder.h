#pragma once

#include "Tools/Images/ImageFormat.h"

#include <QImage>
#include <QUrl>

class CancelToken;
class HelperPrograms;
class ImageMetadata;

/// The photo loader shared by the image, PDF, vision and receipt tools, the re-encoder of the convert tool,
/// and the writer of the tools that keep a picture's own type (resize, watermark, strip metadata).
/// Stateless and reentrant: any worker thread, several files at once.
namespace ImageEncoder {

/// The first image of the picture file at `url`, turned upright by its orientation tag. A null image when
/// the file is missing, not a picture, corrupt or truncated; each caller reports its own error.
QImage uprightImage(const QUrl &url);

/// The detail of a tool's "couldn't write" failure for a picture type no writer here makes (BMP; HEIC without
/// an HEVC encoder; TIFF without Qt's TIFF plugin): "no writer for <type> pictures on this computer".
QString noWriterFor(ImageType type);

/// Whether `writePicture` has a writer for `type` (WebP counts: its helper program is looked for as it
/// writes).
bool canWritePicture(ImageType type);

/// What a tool that writes a picture in its source's type says when it cannot.
struct PictureSentences {
    /// No writer makes the type ("Pellovane couldn't write the resized image.").
    QString cantWrite;
    /// The writer failed ("Pellovane couldn't finish the resized image.").
    QString cantFinish;
};

/// Writes `picture` as the caller has made it (turned, scaled, drawn on) at `output` in `type`, its source's
/// type, at `quality` (0 to 1; lossy types only), carrying `metadata` where the type holds any:
/// - JPEG, PNG, HEIC, TIFF: through the imaging layer;
/// - WebP: through `WebPEncoder::encodePicture` with the `cwebp` of `programs`, then `metadata` added;
/// - GIF: a still GIF of one picture (its own palette, its transparency kept), which holds no metadata.
/// Throws ToolError `cantWrite` (with `noWriterFor` as detail) when no writer makes `type`, `cantFinish` with
/// the layer's error when writing fails (a full disk keeps the system's error number), whatever the WebP
/// encoder throws; Cancelled when `cancel` fires before the file is written.
void writePicture(const QImage &picture, const QUrl &output, ImageType type, double quality,
                  const ImageMetadata &metadata, const PictureSentences &sentences, const HelperPrograms &programs,
                  const CancelToken &cancel);

/// Re-encodes the picture at `source` into `destination` as `format`:
/// - PNG: the upright pixels and no metadata at all (quality and `stripGPS` have no effect);
/// - JPEG and HEIC: the pixels as stored at `quality` (0 to 1, passed on unclamped), with the source's EXIF,
///   IPTC and XMP and its orientation tag; with `stripGPS`, without any location (the EXIF GPS block and
///   the XMP GPS properties);
/// - WebP: through `WebPEncoder::encode` with the `cwebp` of `programs` and `cancel`; its errors pass
///   unchanged.
/// Throws ToolError "Pellovane couldn't read this image.", "Pellovane couldn't create the <title> file." or
/// "Pellovane couldn't finish writing the <title> file." (carrying the imaging layer's error); Cancelled when
/// `cancel` fires before the file is written.
void write(const QUrl &source, const QUrl &destination, ImageFormat format, double quality, bool stripGPS,
           const HelperPrograms &programs, const CancelToken &cancel);

} // namespace ImageEncoder
