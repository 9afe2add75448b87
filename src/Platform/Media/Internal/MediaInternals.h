#pragma once

// Shared plumbing of the media layer: FFmpeg objects behind the public types, the cancellable input and the
// conversions between our values and FFmpeg's. Internal to Platform/Media: include only from .cpp files of
// this layer (it pulls in FFmpeg's headers).

#include "Platform/Core/CancelToken.h"
#include "Platform/Media/Internal/FfmpegHandles.h"
#include "Platform/Media/MediaAsset.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/MediaReader.h"
#include "Platform/Media/MediaSample.h"
#include "Platform/Media/MediaTime.h"

extern "C" {
#include <libavutil/pixfmt.h>
#include <libavutil/samplefmt.h>
}

#include <memory>

namespace Ffmpeg {

inline AVRational toAv(Rational r) { return AVRational{r.num, r.den}; }
inline Rational fromAv(AVRational r) { return Rational{r.num, r.den}; }

AVPixelFormat toAv(PixelFormat format);
AVSampleFormat toAv(SampleFormat format);

/// An input file opened read-only with the cancel token wired into FFmpeg's interrupt callback, so a
/// blocking read returns AVERROR_EXIT when the token fires. The token copy lives as long as the context.
struct Input {
    std::unique_ptr<CancelToken> token; // must outlive `context` (declared first, destroyed last)
    InputPtr context;
    QString path;
};

/// How much of a file `openInput` reads before returning.
enum class Probe {
    /// Reads and decodes the first packets to complete what the header leaves out (frame rates, picture
    /// formats, decoder delays): what describing or decoding a file needs.
    full,
    /// Takes the parameters a full probe of the same unchanged file found moments ago (see ProbeCache) where
    /// the container stores each track's whole codec configuration in its header (MP4, QuickTime,
    /// Matroska); otherwise probes in full. For copying packets as stored and key-frame look-ups: saves
    /// decoding the first pictures once more. Describing such an input gives no frame-rate estimate.
    headerWhenComplete,
};

/// Turns FFmpeg's own log lines off (they would go to stderr; every failure reaches the caller as a MediaError
/// instead). Called before the layer's first use of FFmpeg; any thread, as often as wanted.
void quietLibraryLog();

/// Opens `path` and reads its stream information as `probe` says. Throws MediaError (stage open) or
/// Cancelled.
Input openInput(const QString &path, const CancelToken &cancel, Probe probe = Probe::full);

/// Throws Cancelled when the token fired, otherwise MediaError(stage, path, operation, errorText(code)).
[[noreturn]] void fail(const Input &input, MediaError::Stage stage, const QString &operation, int code);

/// The description of an open input (what MediaAsset::open returns).
MediaAsset describe(const Input &input);

/// The FFmpeg objects behind the public sample types. A VideoFrame/AudioBuffer owns one reference-counted
/// AVFrame; a MediaPacket one AVPacket. Pointers returned here stay owned by the sample.
AVFrame *frameOf(const VideoFrame &frame);
AVFrame *frameOf(const AudioBuffer &buffer);
const AVPacket *packetOf(const MediaPacket &packet);
/// Wrap FFmpeg objects (taking ownership) into the public types. `time` gives the time base of `frame->pts`.
VideoFrame wrapVideo(FramePtr frame, Rational timeBase);
AudioBuffer wrapAudio(FramePtr frame, Rational timeBase);
MediaPacket wrapPacket(PacketPtr packet, Rational timeBase);

/// The codec parameters of the track a reader reads (for stream copy into a muxer). Owned by the reader.
const AVCodecParameters *codecParameters(MediaReader &reader);

} // namespace Ffmpeg

struct MediaAsset::Private {
    QString path;
    QString formatName;
    std::optional<MediaTime> duration;
    QList<MediaTrack> tracks;
    QList<std::pair<QString, QString>> metadata;
};

/// Internals of the public sample types, shared by the layer's .cpp files.
struct VideoFrame::Private {
    Ffmpeg::FramePtr frame;
    Rational timeBase;
};
struct AudioBuffer::Private {
    Ffmpeg::FramePtr frame;
    Rational timeBase;
};
struct MediaPacket::Private {
    Ffmpeg::PacketPtr packet;
    Rational timeBase;
};
