#include "Tools/Speech/AudioExtractor.h"

#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Media/MediaAsset.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/MediaReader.h"
#include "Platform/Media/PcmFileWriter.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace AudioExtractor {
namespace {

constexpr int kSampleRate = 16000;
constexpr int kChannels = 1;

QString unreadableAudio()
{
    return QStringLiteral("Pellovane couldn't read this clip's audio.");
}

} // namespace

Extracted extractWAV(const QString &source, const QString &destination, const std::function<void(double)> &progress,
                     const CancelToken &cancel)
{
    const auto report = [&progress](double fraction) {
        if (progress)
            progress(fraction);
    };

    const MediaAsset asset = MediaAsset::open(source, cancel);
    const double duration = asset.durationSeconds().value_or(0.0);
    const std::optional<MediaTrack> track = asset.firstTrack(TrackKind::audio);
    if (!track)
        throw ToolError(QStringLiteral("This clip has no audio to make subtitles from."));

    MediaReader::AudioSettings settings;
    settings.sampleFormat = SampleFormat::flt;
    settings.sampleRate = kSampleRate;
    settings.channels = kChannels;

    // Reading errors become the tool's sentence; writing errors (the caller's destination) pass on as they are.
    const auto reading = [](auto &&step) {
        try {
            return step();
        } catch (const MediaError &failure) {
            if (failure.mediaStage() == MediaError::Stage::write)
                throw;
            throw ToolError(unreadableAudio(), failure);
        }
    };

    MediaReader reader = reading([&] { return MediaReader::audio(source, track->index, settings, cancel); });
    PcmFileWriter file(destination, kSampleRate, kChannels, PcmFileWriter::Target::newFile,
                       PcmFileWriter::Samples::float32);
    for (;;) {
        cancel.throwIfCancelled();
        std::optional<AudioBuffer> buffer = reading([&] { return reader.nextAudioBuffer(); });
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
    return {destination, duration};
}

} // namespace AudioExtractor
