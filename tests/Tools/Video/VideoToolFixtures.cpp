/*
 * Makes small test clips from filter and copy arguments, and renders compositions in memory so
 * that tests can sample their pixels and sound. Both renderers pull from a source until it has
 * nothing more or the wanted frame is reached.
 */
#include "VideoToolFixtures.h"

#include "Platform/Core/CancelToken.h"
#include "Platform/Media/AudioMixRenderer.h"
#include "Platform/Media/ComposedVideoSource.h"
#include "Platform/Media/MediaAsset.h"
#include "Platform/Media/MediaReader.h"
#include "Support/MediaFixtures.h"


#include <cmath>

namespace VideoToolFixtures {

namespace {
// Used for the tones made here and for rendered sound. The shared measurements take 44.1 kHz
// samples, so another value would shift the frequencies and times they report.
constexpr int rate = 44100;
}

QString halvesClip()
{
    return MediaFixtures::clip(
        QStringLiteral("halves.mp4"),
        {"-filter_complex", "color=c=red:s=80x120:r=25:d=1[l];color=c=blue:s=80x120:r=25:d=1[r];[l][r]hstack",
         "-c:v", "libx264", "-pix_fmt", "yuv420p"});
}

QString rotatedCopy(const QString &source, const QString &name)
{
    // Streams are copied without re-encoding: the stored pixels stay as they were and just the
    // rotation is added.
    return MediaFixtures::clip(name, {"-i", source, "-c", "copy", "-metadata:s:v:0", "rotate=90"});
}

QString toneWav(int frequency, double seconds)
{
    return MediaFixtures::clip(QStringLiteral("tone-%1-%2.wav").arg(frequency).arg(seconds),
                               MediaFixtures::sineSource(seconds, rate, frequency) + QStringList{"-ac", "1"});
}

QImage renderedFrame(const Composition &composition, const VideoComposition &video, double seconds)
{
    ComposedVideoSource source(composition, video, composition.duration(), CancelToken::none());
    const double wanted = seconds / video.frameDuration.toDouble();
    // Frames are counted from the start: 0.5 s at 25 fps gives 12.5, so the frame with index 12 is
    // returned. A video that ends sooner gives a null image.
    for (std::int64_t index = 0;; ++index) {
        std::optional<VideoFrame> frame = source.next();
        if (!frame)
            return {};
        if (double(index) + 1e-9 >= std::floor(wanted))
            return frame->toImage();
    }
}

std::vector<float> renderedSound(const Composition &composition, const std::optional<AudioMix> &mix,
                                 AudioTimePitchAlgorithm algorithm)
{
    AudioMixRenderer renderer(composition, mix, composition.duration(), {rate, 1, algorithm}, CancelToken::none());
    std::vector<float> samples;
    while (std::optional<AudioBuffer> block = renderer.next()) {
        // One channel is requested, so plane 0 holds the whole block as float samples, one for
        // each frame.
        const auto *first = reinterpret_cast<const float *>(block->plane(0));
        samples.insert(samples.end(), first, first + block->frameCount());
    }
    return samples;
}

bool near(const QImage &image, int x, int y, QColor color, int tolerance)
{
    const QColor got = image.pixelColor(x, y);
    // Channels are compared separately and alpha is ignored. With a tolerance of 40, red matches
    // from 215 up, with green and blue up to 40.
    return std::abs(got.red() - color.red()) <= tolerance && std::abs(got.green() - color.green()) <= tolerance
        && std::abs(got.blue() - color.blue()) <= tolerance;
}

} // namespace VideoToolFixtures
