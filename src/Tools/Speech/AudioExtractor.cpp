/*
 * Prepares a clip's audio for speech recognition: the source is opened for its duration and first
 * audio track, then the media layer decodes that track into the destination file. The open stands
 * outside the try block, so its errors reach the caller unchanged.
 */
#include "Tools/Speech/AudioExtractor.h"

#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Media/MediaAsset.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/PcmDecoding.h"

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
    const MediaAsset asset = MediaAsset::open(source, cancel);
    const double duration = asset.durationSeconds().value_or(0.0);
    // Checked before decoding starts, so a clip without audio fails before the destination is
    // handed to the decoder.
    const std::optional<MediaTrack> track = asset.firstTrack(TrackKind::audio);
    if (!track)
        throw ToolError(QStringLiteral("This clip has no audio to make subtitles from."));

    // Reading errors become the tool's sentence; writing errors (the caller's destination) pass on as they are.
    try {
        PcmDecoding::decodeToFile(source, track->index, destination, {kSampleRate, kChannels, true}, progress,
                                  cancel);
    } catch (const MediaError &failure) {
        // The stage alone decides: a bare rethrow keeps the original MediaError, while the other
        // stages are wrapped with it as the detail.
        if (failure.mediaStage() == MediaError::Stage::write)
            throw;
        throw ToolError(unreadableAudio(), failure);
    }
    return {destination, duration};
}

} // namespace AudioExtractor
