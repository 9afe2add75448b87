/*
 * Decodes a picture or a whole sound track so tests can compare plain values; both functions find
 * the track first and then read it with a MediaReader.
 */
#include "Support/MediaReadings.h"

#include "Platform/Core/CancelToken.h"
#include "Platform/Media/MediaAsset.h"
#include "Platform/Media/MediaReader.h"

namespace MediaReadings {

QImage decodedFrame(const QString &path, double seconds)
{
    const MediaAsset asset = MediaAsset::open(path, CancelToken::none());
    const std::optional<MediaTrack> video = asset.firstTrack(TrackKind::video);
    if (!video)
        return {};
    MediaReader reader = MediaReader::video(path, video->index, {}, CancelToken::none());
    // Set before the first read, since only one frame is taken and it has to be the one for
    // `seconds`.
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
    // Planar float with one channel puts all samples of a block side by side in plane 0, so they
    // can be appended as one run of frameCount() values.
    settings.sampleFormat = SampleFormat::fltp;
    settings.sampleRate = 44100;
    settings.channels = 1;
    MediaReader reader = MediaReader::audio(path, audio->index, settings, CancelToken::none());
    std::vector<float> samples;
    while (std::optional<AudioBuffer> block = reader.nextAudioBuffer()) {
        const auto *first = reinterpret_cast<const float *>(block->plane(0));
        samples.insert(samples.end(), first, first + block->frameCount());
    }
    return samples;
}

} // namespace MediaReadings
