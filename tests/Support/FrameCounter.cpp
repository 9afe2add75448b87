#include "Support/FrameCounter.h"

#include "Support/ExternalTools.h"
#include "Support/MediaFixtures.h"

#include <cmath>

namespace FrameCounter {

QString clip()
{
    return MediaFixtures::clip(
        QStringLiteral("frame-counter.mp4"),
        {"-f", "lavfi", "-i", "color=c=black:s=160x120:r=25:d=1,format=yuv420p,geq=lum=16+8*N:cb=128:cr=128",
         "-c:v", "libx264", "-qp", "0", "-g", "10", "-pix_fmt", "yuv420p"});
}

QString rotatedClip()
{
    const QString upright = MediaFixtures::clip(
        QStringLiteral("frame-counter-banded.mp4"),
        {"-f", "lavfi", "-i",
         "color=c=gray:s=160x120:r=25:d=1,format=yuv420p,drawbox=x=0:y=0:w=40:h=120:color=black:t=fill",
         "-c:v", "libx264", "-pix_fmt", "yuv420p"});
    // The display matrix is only written when the stream is copied.
    return MediaFixtures::clip(QStringLiteral("frame-counter-rotated.mp4"),
                               {"-i", upright, "-c", "copy", "-metadata:s:v:0", "rotate=90"});
}

int numberShown(const QImage &image)
{
    if (image.isNull())
        return -1;
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    double sum = 0;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar *row = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            sum += row[x];
    }
    const double mean = sum / (double(grey.width()) * grey.height());
    return int(std::lround(mean / (8.0 * 255.0 / 219.0)));
}

QList<QImage> decodedFrames(const QString &path, QSize size)
{
    const ExternalTools::Result result = ExternalTools::run(
        QStringLiteral("ffmpeg"), {"-v", "error", "-i", path, "-fps_mode", "passthrough", "-f", "rawvideo", "-pix_fmt", "rgba", "-"});
    QList<QImage> frames;
    const qsizetype frameBytes = qsizetype(size.width()) * size.height() * 4;
    if (!result.ok() || frameBytes <= 0)
        return frames;
    for (qsizetype offset = 0; offset + frameBytes <= result.standardOutput.size(); offset += frameBytes) {
        const QImage view(reinterpret_cast<const uchar *>(result.standardOutput.constData() + offset),
                          size.width(), size.height(), size.width() * 4, QImage::Format_RGBA8888);
        frames.append(view.copy());
    }
    return frames;
}

} // namespace FrameCounter
