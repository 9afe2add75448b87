/*
 * Decodes one audio track of a media file into a new PCM file of 16-bit integer or 32-bit float
 * samples. Both decodeToFile overloads open the asset, check that the track is audio and hand over
 * to decode, which moves buffers from a reader to the file writer until the reader has no more.
 * One overload derives the output format from the track, the other uses the caller's as given.
 */
#include "Platform/Media/PcmDecoding.h"

#include "Platform/Media/Internal/MediaInternals.h"
#include "Platform/Media/PcmFileWriter.h"

#include <algorithm>
#include <cmath>

namespace PcmDecoding {

int outputSampleRate(int trackSampleRate)
{
    // An unknown rate (0 or less) falls back to 44100.
    return trackSampleRate > 0 ? trackSampleRate : 44100;
}

int outputChannels(int trackChannels)
{
    // Unknown becomes stereo, mono stays mono, and more than two channels, such as 6, become 2.
    return trackChannels <= 0 ? 2 : std::min(trackChannels, 2);
}

namespace {

/// The audio track `trackIndex` of `asset`, or MediaError (stage read) when it is not audio.
MediaTrack audioTrack(const MediaAsset &asset, const QString &sourcePath, int trackIndex)
{
    const std::optional<MediaTrack> track = asset.track(trackIndex);
    if (!track || track->kind != TrackKind::audio)
        throw MediaError(MediaError::Stage::read, sourcePath, QStringLiteral("select track"),
                         QStringLiteral("track %1 is not audio").arg(trackIndex));
    return *track;
}

void decode(const MediaAsset &asset, const QString &sourcePath, int trackIndex, const QString &outputPath,
            const OutputFormat &format, const std::function<void(double)> &progress, const CancelToken &cancel)
{
    const auto report = [&progress](double fraction) {
        if (progress)
            progress(fraction);
    };
    // With an unknown duration the loop reports no progress, only the final 1.0.
    const double duration = asset.durationSeconds().value_or(0.0);

    MediaReader::AudioSettings settings;
    // Must match the sample type given to the file writer below, as buffers are passed on
    // unconverted.
    settings.sampleFormat = format.floatSamples ? SampleFormat::flt : SampleFormat::s16;
    settings.sampleRate = format.sampleRate;
    settings.channels = format.channels;
    MediaReader reader = MediaReader::audio(sourcePath, trackIndex, settings, cancel);

    // Made after the reader, so a failure to open the source comes before there is a writer.
    PcmFileWriter file(outputPath, format.sampleRate, format.channels, PcmFileWriter::Target::newFile,
                       format.floatSamples ? PcmFileWriter::Samples::float32 : PcmFileWriter::Samples::int16);
    for (;;) {
        cancel.throwIfCancelled();
        std::optional<AudioBuffer> buffer = reader.nextAudioBuffer();
        if (!buffer)
            break;
        file.append(*buffer);
        const double seconds = buffer->time().seconds();
        // The time is that of the buffer's first sample: one starting at 30 s of 120 s reports
        // 0.25. The clamp covers times before 0 or past the stated duration.
        if (duration > 0 && std::isfinite(seconds))
            report(std::clamp(seconds / duration, 0.0, 1.0));
    }
    cancel.throwIfCancelled();
    file.finish();
    report(1.0);
}

} // namespace

void decodeToFile(const QString &sourcePath, int trackIndex, const QString &outputPath,
                  const std::function<void(double)> &progress, const CancelToken &cancel)
{
    const MediaAsset asset = MediaAsset::open(sourcePath, cancel);
    const MediaTrack track = audioTrack(asset, sourcePath, trackIndex);
    const OutputFormat format{outputSampleRate(track.sampleRate), outputChannels(track.channels), false};
    decode(asset, sourcePath, trackIndex, outputPath, format, progress, cancel);
}

void decodeToFile(const QString &sourcePath, int trackIndex, const QString &outputPath, const OutputFormat &format,
                  const std::function<void(double)> &progress, const CancelToken &cancel)
{
    const MediaAsset asset = MediaAsset::open(sourcePath, cancel);
    // Called only for its check, which throws when the track is missing or not audio.
    audioTrack(asset, sourcePath, trackIndex);
    decode(asset, sourcePath, trackIndex, outputPath, format, progress, cancel);
}

} // namespace PcmDecoding
