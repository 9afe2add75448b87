#include "VideoToolFixtures.h"

#include "Platform/Core/CancelToken.h"
#include "Platform/Media/AudioMixRenderer.h"
#include "Platform/Media/ComposedVideoSource.h"
#include "Platform/Media/MediaAsset.h"
#include "Platform/Media/MediaReader.h"
#include "Support/ExternalTools.h"
#include "Support/MediaFixtures.h"

#include <QJsonArray>

#include <cmath>

namespace VideoToolFixtures {

namespace {
constexpr int rate = 44100;
}

QString solidClip(const QString &color, const QString &size, int audioFrequency, double seconds)
{
    QStringList arguments{"-f", "lavfi", "-i", QStringLiteral("color=c=%1:s=%2:r=25:d=%3").arg(color, size).arg(seconds)};
    if (audioFrequency > 0)
        arguments << MediaFixtures::sineSource(seconds, rate, audioFrequency) << "-c:a" << "aac" << "-shortest";
    arguments << "-c:v" << "libx264" << "-pix_fmt" << "yuv420p";
    return MediaFixtures::clip(QStringLiteral("solid-%1-%2-%3-%4.mp4").arg(color, size).arg(audioFrequency).arg(seconds),
                               arguments);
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
        const auto *first = reinterpret_cast<const float *>(block->plane(0));
        samples.insert(samples.end(), first, first + block->frameCount());
    }
    return samples;
}

QImage decodedFrame(const QString &path, double seconds)
{
    const MediaAsset asset = MediaAsset::open(path, CancelToken::none());
    const std::optional<MediaTrack> video = asset.firstTrack(TrackKind::video);
    if (!video)
        return {};
    MediaReader reader = MediaReader::video(path, video->index, {}, CancelToken::none());
    reader.setTimeRange(seconds);
    const std::optional<VideoFrame> frame = reader.nextVideoFrame();
    return frame ? frame->toImage() : QImage();
}

std::vector<float> decodedSound(const QString &path)
{
    const MediaAsset asset = MediaAsset::open(path, CancelToken::none());
    const std::optional<MediaTrack> audio = asset.firstTrack(TrackKind::audio);
    if (!audio)
        return {};
    MediaReader::AudioSettings settings;
    settings.sampleFormat = SampleFormat::fltp;
    settings.sampleRate = rate;
    settings.channels = 1;
    MediaReader reader = MediaReader::audio(path, audio->index, settings, CancelToken::none());
    std::vector<float> samples;
    while (std::optional<AudioBuffer> block = reader.nextAudioBuffer()) {
        const auto *first = reinterpret_cast<const float *>(block->plane(0));
        samples.insert(samples.end(), first, first + block->frameCount());
    }
    return samples;
}

QJsonObject probeStream(const QString &path, const QString &codecType)
{
    const QJsonArray streams = ExternalTools::ffprobe(path).value(QStringLiteral("streams")).toArray();
    for (const QJsonValue &stream : streams) {
        if (stream.toObject().value(QStringLiteral("codec_type")).toString() == codecType)
            return stream.toObject();
    }
    return {};
}

double rms(const std::vector<float> &samples, double from, double to)
{
    const size_t begin = size_t(from * rate);
    const size_t end = std::min(samples.size(), size_t(to * rate));
    double sum = 0;
    for (size_t i = begin; i < end; ++i)
        sum += double(samples[i]) * samples[i];
    return end > begin ? std::sqrt(sum / double(end - begin)) : 0.0;
}

double dominantFrequency(const std::vector<float> &samples, double from, double to)
{
    const size_t begin = size_t(from * rate);
    const size_t end = std::min(samples.size(), size_t(to * rate));
    int crossings = 0;
    for (size_t i = begin + 1; i < end; ++i) {
        if (samples[i - 1] < 0 && samples[i] >= 0)
            ++crossings;
    }
    return end > begin ? crossings / (double(end - begin) / rate) : 0.0;
}

bool near(const QImage &image, int x, int y, QColor color, int tolerance)
{
    const QColor got = image.pixelColor(x, y);
    return std::abs(got.red() - color.red()) <= tolerance && std::abs(got.green() - color.green()) <= tolerance
        && std::abs(got.blue() - color.blue()) <= tolerance;
}

} // namespace VideoToolFixtures
