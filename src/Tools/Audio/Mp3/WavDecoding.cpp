/*
 * Reads source audio as 16-bit PCM and appends it to a single WAV file. Both `decode` overloads
 * reduce their input to a list of pieces, one set of audio settings and a total duration, which
 * `write` then works through in order. A whole track becomes one piece without a range, and a
 * composition track one piece per segment. The settings are fixed before the file is opened, so
 * every piece is read at the same rate and channel count.
 */
#include "Tools/Audio/Mp3/WavDecoding.h"

#include "Engine/ToolError.h"
#include "Platform/Media/Composition.h"
#include "Platform/Media/MediaAsset.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/MediaReader.h"
#include "Platform/Media/PcmDecoding.h"
#include "Platform/Media/PcmFileWriter.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace WavDecoding {
namespace {

/// One stretch of source audio and where it lands in the output.
struct Piece {
    QString path;
    int trackIndex = -1;
    std::optional<MediaTimeRange> sourceRange; ///< absent reads the whole track
    // Seconds in the source where the piece begins; used only to work out progress.
    double sourceStart = 0;
    double outputStart = 0;
};

MediaReader::AudioSettings settingsFor(const MediaTrack &track)
{
    MediaReader::AudioSettings settings;
    settings.sampleFormat = SampleFormat::s16;
    settings.sampleRate = PcmDecoding::outputSampleRate(track.sampleRate);
    settings.channels = PcmDecoding::outputChannels(track.channels);
    return settings;
}

ToolError unreadable(const MediaError &error)
{
    return ToolError(QStringLiteral("Pellovane couldn't read this audio."), error);
}

void write(const QList<Piece> &pieces, const MediaReader::AudioSettings &settings, double duration,
           const QString &wavPath, const ProgressCallback &progress, const CancelToken &cancel)
{
    PcmFileWriter file(wavPath, *settings.sampleRate, *settings.channels, PcmFileWriter::Target::existingEmptyFile);
    for (const Piece &piece : pieces) {
        // Checked before each piece as well, so a cancelled job opens no further source.
        cancel.throwIfCancelled();
        try {
            MediaReader reader = MediaReader::audio(piece.path, piece.trackIndex, settings, cancel);
            if (piece.sourceRange)
                reader.setTimeRange(piece.sourceRange->start, piece.sourceRange->end());
            while (const std::optional<AudioBuffer> buffer = reader.nextAudioBuffer()) {
                cancel.throwIfCancelled();
                file.append(*buffer);
                // Moves the buffer's time from the source to the output. A piece starting at 30 s
                // in the source and 10 s in the output puts a buffer from 32 s at 10 + 32 - 30 =
                // 12 s, which is 0.3 of a 40 s total.
                const double at = piece.outputStart + buffer->time().seconds() - piece.sourceStart;
                // A duration of 0 stands for an unknown length and would divide by zero. The
                // finite check is needed since `clamp` would let a NaN through.
                if (duration > 0 && std::isfinite(at))
                    progress(std::clamp(at / duration, 0.0, 1.0));
            }
        } catch (const MediaError &error) {
            // Writing the temporary file is the system's failure; anything on the reading side is this audio's.
            if (error.mediaStage() == MediaError::Stage::write)
                throw;
            throw unreadable(error);
        }
    }
    cancel.throwIfCancelled();
    // Opening and finishing the file lie outside the try block, so their errors are never reported
    // as unreadable audio.
    file.finish();
    progress(1.0);
}

} // namespace

void decode(const MediaAsset &asset, const MediaTrack &track, const QString &wavPath,
            const ProgressCallback &progress, const CancelToken &cancel)
{
    // An unknown length is passed as 0, which silences progress until the final 1.0.
    write({Piece{asset.path(), track.index, std::nullopt, 0, 0}}, settingsFor(track),
          asset.durationSeconds().value_or(0), wavPath, progress, cancel);
}

void decode(const CompositionTrack &track, const QString &wavPath, const ProgressCallback &progress,
            const CancelToken &cancel)
{
    QList<Piece> pieces;
    for (const CompositionSegment &segment : track.segments())
        pieces << Piece{segment.sourcePath, segment.sourceTrackIndex, segment.sourceRange,
                        segment.sourceRange.start.seconds(), segment.outputStart.seconds()};
    // Settings of a default track serve as the fallback when there are no segments or the first
    // one's track isn't found.
    MediaReader::AudioSettings settings = settingsFor(MediaTrack{});
    if (!pieces.isEmpty()) {
        try {
            // Only the first source is opened here, as it alone sets the rate and channels for all
            // pieces.
            const MediaAsset asset = MediaAsset::open(pieces.first().path, cancel);
            if (const auto source = asset.track(pieces.first().trackIndex))
                settings = settingsFor(*source);
        } catch (const MediaError &error) {
            throw unreadable(error);
        }
    }
    write(pieces, settings, track.timeRange().duration.seconds(), wavPath, progress, cancel);
}

} // namespace WavDecoding
