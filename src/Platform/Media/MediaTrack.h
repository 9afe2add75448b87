#pragma once

#include "Platform/Media/MediaTime.h"

#include <QSize>
#include <QString>

#include <cstdint>
#include <optional>

enum class TrackKind { video, audio, subtitle, data, attachment, unknown };

/// The colour tags of a video track, as FFmpeg names them ("bt709", "bt2020", "smpte2084", "arib-std-b67",
/// "bt2020nc", …). A tag the file leaves unspecified is absent.
struct ColorTags {
    std::optional<QString> primaries;
    std::optional<QString> transfer;
    std::optional<QString> matrix;
    /// "tv" (limited) or "pc" (full) when the file says.
    std::optional<QString> range;

    /// True for the HLG ("arib-std-b67") and PQ ("smpte2084") transfer functions; primaries and matrix play
    /// no part (BT.2020 SDR is not HDR).
    bool isHDR() const;
    bool operator==(const ColorTags &) const = default;
};

/// One track (stream) of a media file, read once when the asset is opened. Plain value; any thread.
struct MediaTrack {
    /// The stream's index in the file; the identity readers are asked for.
    int index = -1;
    TrackKind kind = TrackKind::unknown;
    /// FFmpeg's short codec name ("h264", "hevc", "aac", "pcm_s16le", …).
    QString codecName;
    /// The container's four-character codec tag, first character in the low byte as FFmpeg stores it
    /// ('avc1' = 'a' | 'v' << 8 | …); 0 when the container has none (Matroska, MPEG-TS, WAV…).
    std::uint32_t codecTag = 0;
    /// The tag as text ("avc1"), empty when `codecTag` is 0 or not printable.
    QString codecTagText;
    /// FFmpeg's name of the codec profile ("LC" and "HE-AAC" for AAC, "Main 10" for HEVC…), as the probe of
    /// the first packets finds it (in-band SBR makes HE-AAC even where the container says LC); empty when
    /// unknown.
    QString profileName;
    /// Ticks of this track's timestamps.
    Rational timeBase;
    /// First timestamp of the track in `timeBase` ticks (often 0; AAC priming or edit lists may make it
    /// non-zero); absent when unknown.
    std::optional<std::int64_t> startTicks;
    /// Length in `timeBase` ticks; absent when the container does not say.
    std::optional<std::int64_t> durationTicks;
    std::int64_t bitRate = 0;
    bool isDefault = false;
    /// An attached picture (cover art) rather than a moving picture.
    bool isAttachedPicture = false;

    // Video
    QSize codedSize;           ///< stored picture size (sample aspect ratio not applied)
    Rational sampleAspectRatio; ///< 0/1 when unknown (treat as square)
    Rational frameRate;        ///< average frame rate; 0/1 when unknown
    /// Clockwise rotation the display matrix asks for, one of 0, 90, 180, 270.
    int rotationDegrees = 0;
    /// Whether the display matrix also mirrors the picture.
    bool mirrored = false;
    /// `codedSize` after the rotation (sides exchanged for 90 and 270), never negative.
    QSize displaySize;
    ColorTags color;
    QString pixelFormatName; ///< "yuv420p", "yuv420p10le", …

    // Audio
    int sampleRate = 0;
    int channels = 0;
    QString sampleFormatName; ///< "fltp", "s16", …

    /// Duration in seconds, when known.
    std::optional<double> durationSeconds() const;
    /// `startTicks` in seconds, 0 when unknown.
    double startSeconds() const;
};
