#pragma once

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

/// A clip that shows its own frame number: frame N is a flat grey of luma 16 + 8 × N, so the number a
/// written picture shows can be read back from its brightness, whatever its size or format. Stored
/// losslessly (H.264, quantiser 0) with a key frame every 10 frames, so a picture between key frames is only
/// right when decoding really starts at the key frame before it. Any thread.
namespace FrameCounter {

/// 1 s, 160×120 at 25 fps (frames 0 to 24), MP4, no sound.
QString clip();
/// 1 s of a 160×120 grey picture with a black band over its left quarter, stored with a quarter-turn
/// display matrix (shown 120×160), for orientation checks.
QString rotatedClip();

/// The frame number a picture of the clip shows (its mean brightness), or -1 for a null image.
int numberShown(const QImage &image);

/// 20 s of a moving 160×120 test picture at `rate` frames a second (frame N at N / rate s), H.264 with
/// B-frames and a key frame exactly every `keyFrameInterval` frames, MP4, no sound. Its top fifth carries the
/// frame number as 10 bars 16 pixels wide, bar k white when bit k is set: a picture decoded from the wrong
/// place or the frame next to the one wanted reads as another number.
QString barClip(int keyFrameInterval, int rate = 25);
/// The frame number the bars of a picture of `barClip` show, or -1 for a null image or one of another size.
int barsShown(const QImage &image);

/// Every picture of a GIF (or any file) as ffmpeg decodes it, in RGBA; empty when ffmpeg fails.
QList<QImage> decodedFrames(const QString &path, QSize size);

} // namespace FrameCounter
