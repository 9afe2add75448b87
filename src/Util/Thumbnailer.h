#pragma once

#include <QImage>
#include <QString>

#include <optional>

class CancelToken;

/// File thumbnails made on this computer: a picture near the start of a video (skipping a black opening
/// frame where a later one shows something), the first page of a PDF, and the upright picture of an image
/// file. Audio and other files have none (views draw a symbol). Stateless.
namespace Thumbnailer {

/// A thumbnail of the file at `path` fitting inside a square of `maxPixelSide` pixels (aspect kept, never
/// enlarged). Nothing when the file has no thumbnail or cannot be read (a read failure is logged with its
/// reason). Blocking: run it on a worker thread. `cancel` reaches the media reads and is checked between the
/// steps of the others. Throws Cancelled when `cancel` fires; anything but a read failure passes unchanged.
std::optional<QImage> thumbnail(const QString &path, int maxPixelSide, const CancelToken &cancel);

/// Whether `image` is almost entirely black (a fade-in or an empty opening frame).
bool isNearlyBlack(const QImage &image);

} // namespace Thumbnailer
