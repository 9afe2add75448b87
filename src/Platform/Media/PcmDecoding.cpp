#include "Platform/Media/PcmDecoding.h"

#include "Platform/Media/Internal/MediaInternals.h"
#include "Platform/Media/PcmFileWriter.h"

#include <algorithm>
#include <cmath>

namespace PcmDecoding {

int outputSampleRate(int trackSampleRate)
{
    return trackSampleRate > 0 ? trackSampleRate : 44100;
}

int outputChannels(int trackChannels)
{
    return trackChannels <= 0 ? 2 : std::min(trackChannels, 2);
}

void decodeToFile(const QString &sourcePath, int trackIndex, const QString &outputPath,
                  const std::function<void(double)> &progress, const CancelToken &cancel)
{
    const auto report = [&progress](double fraction) {
        if (progress)
            progress(fraction);
    };
    const MediaAsset asset = MediaAsset::open(sourcePath, cancel);
    const double duration = asset.durationSeconds().value_or(0.0);
    const std::optional<MediaTrack> track = asset.track(trackIndex);
    if (!track || track->kind != TrackKind::audio)
        throw MediaError(MediaError::Stage::read, sourcePath, QStringLiteral("select track"),
                         QStringLiteral("track %1 is not audio").arg(trackIndex));

    MediaReader::AudioSettings settings;
    settings.sampleFormat = SampleFormat::s16;
    settings.sampleRate = outputSampleRate(track->sampleRate);
    settings.channels = outputChannels(track->channels);
    MediaReader reader = MediaReader::audio(sourcePath, trackIndex, settings, cancel);

    PcmFileWriter file(outputPath, *settings.sampleRate, *settings.channels);
    for (;;) {
        cancel.throwIfCancelled();
        std::optional<AudioBuffer> buffer = reader.nextAudioBuffer();
        if (!buffer)
            break;
        file.append(*buffer);
        const double seconds = buffer->time().seconds();
        if (duration > 0 && std::isfinite(seconds))
            report(std::clamp(seconds / duration, 0.0, 1.0));
    }
    cancel.throwIfCancelled();
    file.finish();
    report(1.0);
}

} // namespace PcmDecoding
