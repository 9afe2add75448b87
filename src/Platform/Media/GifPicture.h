#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

/// Still GIFs: one picture, no animation and no loop. The picture gets a 256-colour palette of its own (taken
/// from its colours, in sRGB) and is dithered onto it, as the frames of an animated GIF are (see GifEncoder);
/// pixels less than half opaque become the GIF's transparent colour, so a picture with transparent areas keeps
/// them. A GIF holds no colour profile and no metadata. Reentrant; any worker thread.
namespace GifPicture {

/// The most pixels a GIF picture has on either side.
constexpr int kLargestSide = 65535;

/// Encodes `picture` as a GIF in memory. Throws MediaError: stage write for a picture that is null or has a
/// side above `kLargestSide`; stage filter when its palette cannot be made; stage write when FFmpeg's GIF
/// encoder or muxer fails.
QByteArray encode(const QImage &picture);

/// Encodes `picture` and writes it whole at `path` (a plain file there is replaced once the new one is
/// written). Throws MediaError as `encode`, and stage write with the system's error number when the file
/// cannot be written; a failed write leaves nothing.
void write(const QImage &picture, const QString &path);

} // namespace GifPicture
