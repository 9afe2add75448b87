/*
 * Routes samples through one encoder per track into a shared muxer, keeping each video frame back
 * until its length is known. A frame given to appendVideo is retimed to the encoding's ticks and
 * held; the next append, or finish, encodes it with the gap as its duration. Audio goes to its
 * encoder without being held. The started flag divides the calls: tracks are added before start,
 * while appending and finishing are accepted only after it. The cancel token is tested on entry to
 * start, both appends and finish.
 */
#include "Platform/Media/MediaWriter.h"

#include "Platform/Core/CancelToken.h"
#include "Platform/Media/Internal/AudioEncoder.h"
#include "Platform/Media/Internal/ExportMuxer.h"
#include "Platform/Media/Internal/MediaInternals.h"
#include "Platform/Media/Internal/VideoEncoder.h"

#include <algorithm>
#include <optional>
#include <variant>
#include <vector>

namespace {

/// One video track: the encoder and the frame held back until the next one says how long it shows.
struct VideoTrackState {
    VideoEncoding encoding;
    std::unique_ptr<MediaExport::VideoEncoder> encoder;
    AVStream *stream = nullptr;
    VideoFrame held;
    /// The held frame's own duration in the encoding's ticks; 0 when its source did not say.
    int64_t heldDuration = 0;
    /// The latest frame's time in the encoding's ticks; absent before the first.
    std::optional<int64_t> lastTicks;

    /// One frame at the nominal rate, in the encoding's ticks.
    int64_t oneFrame() const
    {
        const Rational rate = encoding.frameRate.isValid() ? encoding.frameRate : Rational{30, 1};
        // The rate is inverted to get the frame's length: 30/1 at 1/90000 gives 3000 ticks,
        // 30000/1001 gives 3003. The minimum of 1 covers a time base coarser than the frame rate,
        // where rounding could give 0.
        return std::max<int64_t>(1, av_rescale_q(1, AVRational{rate.den, rate.num}, Ffmpeg::toAv(encoding.timeBase)));
    }
};

struct AudioTrackState {
    AudioEncoding encoding;
    std::unique_ptr<MediaExport::AudioEncoder> encoder;
    AVStream *stream = nullptr;
};

} // namespace

struct MediaWriter::Private {
    QString path;
    MediaFileType type;
    CancelToken cancel;
    std::unique_ptr<MediaExport::Muxer> muxer;
    // An entry's position is the track number returned to the caller, video and audio counted
    // together, so entries must keep their order.
    std::vector<std::variant<VideoTrackState, AudioTrackState>> tracks;
    bool started = false;

    // Always throws, so the checks that call it need no return after them.
    void fail(const QString &operation, const QString &reason) const
    {
        throw MediaError(MediaError::Stage::write, path, operation, reason);
    }

    // Finds a track by number and kind. An audio track's number passed to a video call fails like
    // a number out of range, so the std::get below cannot meet the wrong alternative.
    template <typename State>
    State &trackAt(int track, const QString &operation)
    {
        if (track < 0 || size_t(track) >= tracks.size() || !std::holds_alternative<State>(tracks[size_t(track)]))
            fail(operation, QStringLiteral("There is no such track."));
        if (!started)
            fail(operation, QStringLiteral("The writer has not been started."));
        return std::get<State>(tracks[size_t(track)]);
    }

    // Encodes the held frame, if any, as lasting until endTicks, then empties the slot. A frame
    // held at 3000 with endTicks 6000 lasts 3000 ticks. If endTicks is not after the frame's own
    // time, the duration becomes 1 instead of zero or negative, while its pts stays as it was.
    void encodeHeld(VideoTrackState &state, int64_t endTicks, AVRational base)
    {
        if (state.held.isNull())
            return;
        const AVFrame *frame = Ffmpeg::frameOf(state.held);
        state.encoder->encode(frame, base, std::max<int64_t>(1, endTicks - frame->pts));
        state.held = VideoFrame();
    }
};

MediaWriter::MediaWriter(const QString &path, MediaFileType type, const CancelToken &cancel)
    : d(std::make_unique<Private>())
{
    d->path = path;
    d->type = type;
    d->cancel = cancel;
    // The muxer is given the address of the token stored in Private, not of the caller's, so the
    // pointer does not depend on how long the caller's token lives.
    d->muxer = std::make_unique<MediaExport::Muxer>(path, type, &d->cancel);
}

MediaWriter::~MediaWriter()
{
    // Encoders go before the muxer whose streams they write to; an unfinished muxer removes its file.
    d->tracks.clear();
    d->muxer.reset();
}

int MediaWriter::addVideoTrack(const VideoEncoding &encoding)
{
    if (d->started)
        d->fail(QStringLiteral("add video track"), QStringLiteral("Tracks are added before the start."));
    if (d->type == MediaFileType::m4a)
        d->fail(QStringLiteral("add video track"), QStringLiteral("An M4A file holds audio only."));
    // The 4:2:0 formats halve the chroma both ways, which needs even sides.
    if (encoding.size.width() < 2 || encoding.size.height() < 2 || encoding.size.width() % 2
        || encoding.size.height() % 2)
        d->fail(QStringLiteral("add video track"), QStringLiteral("The picture size must be even and at least 2."));
    VideoTrackState state;
    state.encoding = encoding;
    // Taken before the state is appended, so it equals the new entry's position.
    const int index = int(d->tracks.size());
    state.encoder = d->muxer->addEncodedStream<MediaExport::VideoEncoder>(encoding, state.stream);
    MediaExport::Muxer::setTransform(state.stream, encoding.transform);
    d->tracks.emplace_back(std::move(state));
    return index;
}

int MediaWriter::addAudioTrack(const AudioEncoding &encoding)
{
    if (d->started)
        d->fail(QStringLiteral("add audio track"), QStringLiteral("Tracks are added before the start."));
    AudioTrackState state;
    state.encoding = encoding;
    const int index = int(d->tracks.size());
    state.encoder = d->muxer->addEncodedStream<MediaExport::AudioEncoder>(encoding, state.stream);
    d->tracks.emplace_back(std::move(state));
    return index;
}

void MediaWriter::start()
{
    d->cancel.throwIfCancelled();
    if (d->tracks.empty())
        d->fail(QStringLiteral("start"), QStringLiteral("There is no track to write."));
    d->muxer->start();
    d->started = true;
}

void MediaWriter::appendVideo(int track, const VideoFrame &frame)
{
    d->cancel.throwIfCancelled();
    VideoTrackState &state = d->trackAt<VideoTrackState>(track, QStringLiteral("append video"));
    if (frame.isNull())
        return;
    // Hold a reference retimed to the encoding's ticks; it is encoded once the next frame's time is known.
    const AVRational base = Ffmpeg::toAv(state.encoding.timeBase);
    Ffmpeg::FramePtr retimed = Ffmpeg::makeFrame();
    // The new frame shares the pixels but has its own pts, so retiming leaves the caller's frame
    // untouched.
    av_frame_ref(retimed.get(), Ffmpeg::frameOf(frame));
    retimed->pts = frame.time().rescaled(state.encoding.timeBase).value;
    // A frame without a time shows after the one before it.
    if (retimed->pts == AV_NOPTS_VALUE)
        retimed->pts = state.lastTicks ? *state.lastTicks + (state.heldDuration > 0 ? state.heldDuration : state.oneFrame())
                                       : 0;
    // Updated only after the fallback above has read the previous time. With the last frame at
    // 6000, no duration known and 30 fps at 1/90000, an untimed frame lands at 9000.
    state.lastTicks = retimed->pts;
    // The previous frame must be encoded before the slot is overwritten below; this frame's time
    // is its end.
    d->encodeHeld(state, retimed->pts, base);
    const MediaTime duration = frame.duration();
    state.held = Ffmpeg::wrapVideo(std::move(retimed), state.encoding.timeBase);
    // A duration that is absent, or rounds to 0 ticks, counts as unknown, and oneFrame takes its
    // place where a length is needed.
    state.heldDuration = duration.value > 0 ? duration.rescaled(state.encoding.timeBase).value : 0;
}

void MediaWriter::appendAudio(int track, const AudioBuffer &buffer)
{
    d->cancel.throwIfCancelled();
    AudioTrackState &state = d->trackAt<AudioTrackState>(track, QStringLiteral("append audio"));
    // The buffer's time is not read here; a null buffer is skipped without an error.
    if (!buffer.isNull())
        state.encoder->append(Ffmpeg::frameOf(buffer));
}

void MediaWriter::finish()
{
    d->cancel.throwIfCancelled();
    if (!d->started)
        d->fail(QStringLiteral("finish"), QStringLiteral("The writer has not been started."));
    for (auto &track : d->tracks) {
        if (auto *video = std::get_if<VideoTrackState>(&track)) {
            if (!video->held.isNull()) {
                const AVFrame *last = Ffmpeg::frameOf(video->held);
                // The last frame shows for its own duration, or one frame at the nominal rate.
                const int64_t length = video->heldDuration > 0 ? video->heldDuration : video->oneFrame();
                // A last frame at 3000 without a duration, at 30 fps and 1/90000, ends at 6000.
                d->encodeHeld(*video, last->pts + length, Ffmpeg::toAv(video->encoding.timeBase));
            }
            // Flushing comes after the held frame has gone in, since a drained encoder takes no
            // more input.
            video->encoder->flush();
        } else {
            std::get<AudioTrackState>(track).encoder->flush();
        }
    }
    // Draining can take long, so the token is tested once more before the muxer completes the
    // file.
    d->cancel.throwIfCancelled();
    d->muxer->finish();
}

namespace MediaFileTypes {

QString extension(MediaFileType type)
{
    switch (type) {
    case MediaFileType::mp4:
        return QStringLiteral("mp4");
    case MediaFileType::mov:
        return QStringLiteral("mov");
    case MediaFileType::m4a:
        return QStringLiteral("m4a");
    }
    // Reached only by a value outside the enumerators.
    return QStringLiteral("mp4");
}

} // namespace MediaFileTypes
