#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

class CancelToken;

/// File thumbnails made on this computer: a picture near the start of a video (skipping a black opening
/// frame where a later one shows something), the first page of a PDF, and the upright picture of an image
/// file. Audio and other files have none (views draw a symbol). Stateless.
namespace Thumbnailer {

/// Pictures larger than this on a side, or with more pixels than `maxPixels`, are refused unread: decoding
/// them would take memory out of all proportion to a thumbnail, and such sizes come from damaged or hostile
/// files far more often than from real pictures.
inline constexpr int maxSide = 16384;
inline constexpr qint64 maxPixels = 200'000'000;

/// Whether a picture of `size` is refused (see `maxSide`, `maxPixels`).
bool isTooLarge(QSize size);

/// A thumbnail of the file at `path` fitting inside a square of `maxPixelSide` pixels (aspect kept, never
/// enlarged). Nothing when the file has no thumbnail, cannot be read or is too large (a read failure or a
/// refusal is logged with its reason). Blocking: run it on a worker thread. `cancel` reaches the media reads and is checked between the
/// steps of the others. Throws Cancelled when `cancel` fires; anything but a read failure passes unchanged.
std::optional<QImage> thumbnail(const QString &path, int maxPixelSide, const CancelToken &cancel);

/// Whether `image` is almost entirely black (a fade-in or an empty opening frame).
bool isNearlyBlack(const QImage &image);

} // namespace Thumbnailer
