#pragma once

#include "Platform/Media/MediaTime.h"
#include "Platform/Media/MediaTrack.h"

#include <QSize>
#include <QString>
#include <QTransform>

#include <optional>

/// The containers the media layer writes.
enum class MediaFileType {
    mp4, ///< MPEG-4 (.mp4)
    mov, ///< QuickTime movie (.mov)
    m4a, ///< MPEG-4 audio (.m4a), audio only
};

enum class VideoCodec {
    h264,       ///< libx264, 8-bit 4:2:0
    hevc,       ///< libx265 Main, 8-bit 4:2:0
    hevcMain10, ///< libx265 Main10, 10-bit 4:2:0
    proRes422,  ///< prores_ks profile standard, 10-bit 4:2:2 (MOV only); no bit rate or quality setting
};

enum class AudioCodec {
    aac,   ///< AAC-LC
    alac,  ///< Apple Lossless
    pcm16, ///< signed 16-bit little-endian PCM (MOV only)
    pcm24, ///< signed 24-bit little-endian PCM (MOV only)
};

/// How one video track is encoded. Plain value.
struct VideoEncoding {
    VideoCodec codec = VideoCodec::h264;
    /// The picture size, whole and even.
    QSize size;
    /// The nominal frame rate; sets the key-frame interval and the stream's average rate. Frame times come
    /// from the frames themselves.
    Rational frameRate{30, 1};
    /// Ticks of the frame times written; fine enough for every common rate.
    Rational timeBase{1, 90000};
    /// Constant rate factor (quality); used when no bit rate is given.
    int crf = 18;
    /// Average bit rate in bits per second; when set it replaces `crf`.
    std::optional<qint64> bitRate;
    /// With `bitRate`: the rate-control buffer (VBV) as its peak rate and its size, both in bits; absent
    /// leaves the encoder's own rate control unconstrained.
    std::optional<qint64> maxBitRate;
    std::optional<qint64> bufferBits;
    /// The encoder's speed preset ("medium", "fast", …).
    QString preset = QStringLiteral("medium");
    /// Written to the stream's colour description; absent tags stay unspecified.
    ColorTags color;
    /// The display matrix (the track's preferred transform, x' = m11·x + m21·y + dx); identity writes none.
    QTransform transform;
};

/// How one audio track is encoded. Plain value.
struct AudioEncoding {
    AudioCodec codec = AudioCodec::aac;
    int sampleRate = 48000;
    int channels = 2;
    /// Bits per second for AAC; ignored by the lossless codecs.
    qint64 bitRate = 160000;
};

namespace MediaFileTypes {
/// "mp4", "mov", "m4a".
QString extension(MediaFileType type);
/// Whether a file of `type` can hold `track`'s samples as they are stored, so that a stream copy can write
/// them (MPEG-4 takes no Cinepak or MS-MPEG-4 pictures, for instance). True when FFmpeg cannot tell.
bool holdsAsStored(MediaFileType type, const MediaTrack &track);
} // namespace MediaFileTypes
