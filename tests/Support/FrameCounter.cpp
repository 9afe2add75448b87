/*
 * Makes clips whose pictures carry their own frame number, and reads that number back from an
 * image. clip pairs with numberShown, which uses overall brightness, and barClip pairs with
 * barsShown, which uses ten black or white bars as binary digits. decodedFrames supplies ffmpeg's
 * own pictures for comparison.
 */
#include "Support/FrameCounter.h"

#include "Support/ExternalTools.h"
#include "Support/MediaFixtures.h"

#include <cmath>

namespace FrameCounter {

QString clip()
{
    // Frame N has luma 16 + 8N, so the 25 frames run from 16 to 208, inside the video range of 16
    // to 235. `-qp 0` keeps x264 from shifting these levels.
    return MediaFixtures::clip(
        QStringLiteral("frame-counter.mp4"),
        {"-f", "lavfi", "-i", "color=c=black:s=160x120:r=25:d=1,format=yuv420p,geq=lum=16+8*N:cb=128:cr=128",
         "-c:v", "libx264", "-qp", "0", "-g", "10", "-pix_fmt", "yuv420p"});
}

QString rotatedClip()
{
    // The black band covers the left 40 of 160 columns, so the edge it appears on shows whether a
    // turn was applied.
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
    // Video luma spans 219 steps and grey 255, so one frame is worth about 9.32 grey levels. Frame
    // 10 has luma 96, grey about 93, and 93 / 9.32 rounds to 10.
    return int(std::lround(mean / (8.0 * 255.0 / 219.0)));
}

// Bar X/16 is white when that bit of frame number N is set: frame 5 (binary 101) has bars 0 and 2
// white. Ten bars hold 0 to 1023 and the clip lasts 20 s, so numbers stay unique up to 51 fps; at
// 25 fps there are 500.
QString barClip(int keyFrameInterval, int rate)
{
    // geq draws the bars over the top fifth of each plane (grey: chroma 128) and keeps the picture below.
    const QString bars = QStringLiteral(
        "testsrc2=s=160x120:r=%1:d=20,format=yuv420p,"
        "geq=lum='if(lt(Y/H\\,0.2)\\,if(mod(floor(N/pow(2\\,floor(X/16)))\\,2)\\,235\\,16)\\,lum(X\\,Y))'"
        ":cb='if(lt(Y/H\\,0.2)\\,128\\,cb(X\\,Y))':cr='if(lt(Y/H\\,0.2)\\,128\\,cr(X\\,Y))'").arg(rate);
    const QString keys = QStringLiteral("keyint=%1:min-keyint=%1:scenecut=0:bframes=2:b-adapt=0").arg(keyFrameInterval);
    // Both parameters are in the name, so different variants don't share a file.
    return MediaFixtures::clip(QStringLiteral("frame-bars-%1fps-key-%2.mp4").arg(rate).arg(keyFrameInterval),
                               {"-f", "lavfi", "-i", bars, "-c:v", "libx264", "-qp", "10", "-x264-params", keys,
                                "-pix_fmt", "yuv420p"});
}

int barsShown(const QImage &image)
{
    // The sample points below are fixed pixels, so a scaled, turned or null image is refused.
    if (image.size() != QSize(160, 120))
        return -1;
    int number = 0;
    for (int bit = 0; bit < 10; ++bit) {
        // Samples the middle of each 16-pixel bar, halfway down the 24 rows they cover, away from
        // edges blurred by compression.
        if (qGray(image.pixel(bit * 16 + 8, 12)) > 128)
            number |= 1 << bit;
    }
    return number;
}

// `size` must be the size ffmpeg puts out, since raw video has no frame markers and is cut purely
// by byte count: 160x120 takes 76800 bytes a frame. A failed run gives an empty list without a
// test failure.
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
        // The view only points into the process output, which is gone after the return, so each
        // frame needs its own pixels.
        frames.append(view.copy());
    }
    return frames;
}

} // namespace FrameCounter
