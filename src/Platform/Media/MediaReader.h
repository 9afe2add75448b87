#pragma once

#include "Platform/Media/MediaAsset.h"
#include "Platform/Media/MediaSample.h"
#include "Platform/Media/MediaTime.h"
#include "Platform/Media/MediaTrack.h"

#include <QSize>
#include <QString>

#include <memory>
#include <optional>

class CancelToken;

/// Reads one track of a media file, in one of three outputs chosen when it is made:
/// - video: decoded frames converted to the pixel format (and size) asked for, optionally tone-mapped from
///   HDR (HLG, PQ) to SDR Rec. 709;
/// - audio: decoded samples resampled to the sample format, rate and channel count asked for;
/// - packets: the compressed packets as stored, with their key-frame flag (stream copy, key-frame lookups).
/// To read several tracks at once (video and audio of an export), make one reader per track; each opens the
/// file on its own, so readers never wait on one another.
///
/// Times are exact: video frames and packets carry the track's own time base; audio buffers are in ticks of
/// 1/sampleRate of the output. The file is opened read-only and never changed.
///
/// Threads: a reader is used by one thread at a time (any worker thread; move it, don't share it).
/// Failures: factories and reads throw MediaError (stage open/read/filter) and Cancelled when the token
/// given at creation fires — including while FFmpeg blocks inside a read (interrupt callback). A file whose
/// data stops more than a second before the track's own stated end (a file cut short) throws MediaError
/// (stage read) where its data ends, instead of ending as if whole.
class MediaReader {
public:
    struct VideoSettings {
        PixelFormat pixelFormat = PixelFormat::rgba;
        /// Output size; absent keeps the stored size. The aspect ratio is not preserved automatically.
        std::optional<QSize> size;
        /// Convert HLG and PQ frames to SDR Rec. 709 through the tone-map chain (see ToneMap.h). Has no effect
        /// on tracks that are not HDR.
        bool toneMapToRec709 = false;
    };

    struct AudioSettings {
        SampleFormat sampleFormat = SampleFormat::s16;
        /// Absent keeps the track's rate (44,100 Hz when the track reports none).
        std::optional<int> sampleRate;
        /// Absent keeps the track's channel count (2 when the track reports none). Channels are down- or
        /// up-mixed with FFmpeg's default matrix (e.g. 5.1 to stereo).
        std::optional<int> channels;
    };

    /// A reader of decoded video from track `trackIndex` (a stream index from MediaAsset). Throws MediaError
    /// when the file cannot be opened, the track is not video, or no decoder exists for it.
    static MediaReader video(const QString &path, int trackIndex, const VideoSettings &settings,
                             const CancelToken &cancel);
    /// A reader of decoded, resampled audio from track `trackIndex`. Throws like `video`.
    static MediaReader audio(const QString &path, int trackIndex, const AudioSettings &settings,
                             const CancelToken &cancel);
    /// A reader of the compressed packets of track `trackIndex` (any kind).
    static MediaReader packets(const QString &path, int trackIndex, const CancelToken &cancel);

    MediaReader(MediaReader &&) noexcept;
    MediaReader &operator=(MediaReader &&) noexcept;
    ~MediaReader();

    /// The asset as this reader's open file describes it.
    const MediaAsset &asset() const;
    /// The track being read.
    const MediaTrack &track() const;
    /// The time base of what `next…` returns: the track's for video and packets, 1/rate for audio.
    Rational outputTimeBase() const;
    /// For audio readers: the output rate and channel count actually used.
    int outputSampleRate() const;
    int outputChannels() const;

    /// Restricts reading to [start, end) and restarts reading there (seeks; may be called again later).
    /// Video: the first frame returned is the one showing at `start` (the last with time ≤ start), with its own
    /// timestamp; frames with time ≥ end are not returned. Audio: samples before `start` and from `end` on are
    /// cut exactly, so the first buffer starts at `start`. Packets: reading starts at the key frame at or before
    /// `start`; packets with time ≥ end are not returned. Without a call the whole track is read.
    void setTimeRange(MediaTime start, std::optional<MediaTime> end = std::nullopt);
    void setTimeRange(double startSeconds, std::optional<double> endSeconds = std::nullopt);

    /// Video readers: moves the range start on to `start`, keeping its end, and reads on from where decoding
    /// is instead of seeking: the next frame returned is the one showing at `start`, exactly as after
    /// `setTimeRange`. Cheaper than a seek when `start` lies shortly ahead, as every frame up to it is decoded
    /// either way once the seek lands on the key frame before it. Seeks after all when `start` comes before
    /// the previous start or a frame already returned.
    void advanceTo(MediaTime start);
    void advanceTo(double startSeconds);
    /// Video readers: the time of the latest frame decoded since opening or the last seek (the decoder may be
    /// ahead of the frames returned); nothing before the first.
    std::optional<MediaTime> decodedUpTo() const;

    /// The next decoded frame, or nothing at the end (or at the range end). Video readers only.
    std::optional<VideoFrame> nextVideoFrame();
    /// The next block of samples, or nothing at the end. Audio readers only.
    std::optional<AudioBuffer> nextAudioBuffer();
    /// The next packet of the track, or nothing at the end. Packet readers only.
    std::optional<MediaPacket> nextPacket();

    struct Private;
    /// Internal to the media layer (see MediaInternals.h).
    Private &internal() { return *d; }

private:
    explicit MediaReader(std::unique_ptr<Private> d);
    std::unique_ptr<Private> d;
};
