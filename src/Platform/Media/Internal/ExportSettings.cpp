/*
 * Builds the settings for re-encoded tracks and finds the source track that decides them. The
 * builders set only the fields they decide and leave the rest at their defaults, while
 * firstSourceTrack opens the media file.
 */
#include "Platform/Media/Internal/ExportSettings.h"

#include "Platform/Media/MediaAsset.h"
#include "Platform/Media/MediaError.h"

#include <algorithm>

namespace MediaExport {

ColorTags bt709Tags()
{
    return ColorTags{QStringLiteral("bt709"), QStringLiteral("bt709"), QStringLiteral("bt709"), QStringLiteral("tv")};
}

AudioEncoding aacEncoding(const std::optional<MediaTrack> &source)
{
    AudioEncoding encoding;
    encoding.codec = AudioCodec::aac;
    // A 44100 Hz source with 12 channels gives 44100 and 8; a missing source, or zeros in it,
    // gives 48000 and 2.
    encoding.sampleRate = source && source->sampleRate > 0 ? source->sampleRate : 48000;
    encoding.channels = source && source->channels > 0 ? std::min(source->channels, 8) : 2;
    encoding.bitRate = aacBitRate;
    return encoding;
}

VideoEncoding renderedVideoEncoding()
{
    VideoEncoding encoding;
    encoding.codec = VideoCodec::h264;
    encoding.crf = highestQualityCrf;
    encoding.preset = QString::fromLatin1(highestQualityPreset);
    return encoding;
}

MediaTrack firstSourceTrack(const PlannedTrack &track, const CancelToken &cancel, const QString &operation)
{
    // The track must have a segment, which planTracks ensures by dropping empty tracks.
    const CompositionSegment &first = track.segments.first();
    const std::optional<MediaTrack> source = MediaAsset::open(first.sourcePath, cancel).track(first.sourceTrackIndex);
    if (!source)
        throw MediaError(MediaError::Stage::read, first.sourcePath, operation, QStringLiteral("The track is missing."));
    return *source;
}

} // namespace MediaExport
