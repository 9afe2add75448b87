#pragma once

// Private to Platform/Media: the re-encoding presets' settings, shared by the export's writers. Each value is
// a deliberate choice; the reason stands beside it.

#include "Platform/Media/Internal/PlannedTrack.h"
#include "Platform/Media/MediaTime.h"
#include "Platform/Media/MediaTrack.h"
#include "Platform/Media/MediaWriterSettings.h"

#include <QString>

#include <optional>

class CancelToken;

namespace MediaExport {

/// CRF 18 is visually lossless for H.264 at any resolution, the usual "highest quality" point.
constexpr int highestQualityCrf = 18;
/// x264's default speed preset: the balance its authors tuned; slower presets gain little at CRF 18.
constexpr const char *highestQualityPreset = "medium";
/// 160 kbit/s AAC-LC is transparent for stereo speech and music and matches common desktop exports.
constexpr qint64 aacBitRate = 160000;
/// Ticks of re-encoded video times: MPEG video's 90 kHz clock, fine enough that rounding never moves a frame.
constexpr Rational videoTimeBase{1, 90000};

/// Untagged and SDR sources are written as BT.709, the colour of every HD and web video.
ColorTags bt709Tags();

/// AAC at the source's rate and channel count (at most 8), or 48 kHz stereo when it does not say.
AudioEncoding aacEncoding(const std::optional<MediaTrack> &source);

/// The highest-quality preset's picture settings; a rendering writer sets size, rate and colour.
VideoEncoding renderedVideoEncoding();

/// The source track the first segment of `track` reads, which decides the encoding of the whole track.
/// Opens the file; throws MediaError (naming `operation` when the track is missing) and Cancelled.
MediaTrack firstSourceTrack(const PlannedTrack &track, const CancelToken &cancel, const QString &operation);

} // namespace MediaExport
