#include "Platform/Media/MediaReader.h"

#include "Platform/Media/Internal/MediaInternals.h"
#include "Platform/Media/ToneMap.h"
#include "Platform/Media/Internal/VideoFilterPipeline.h"

extern "C" {
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
}

#include <algorithm>
#include <cstring>
#include <deque>

namespace {

enum class Mode { video, audio, packets };

/// How far short of its stated end a track's data may stop and still count as whole: stated lengths are
/// rounded, and the last frame's duration is not always recorded.
constexpr double truncationToleranceSeconds = 1.0;

QString kindName(Mode mode)
{
    switch (mode) {
    case Mode::video: return QStringLiteral("video");
    case Mode::audio: return QStringLiteral("audio");
    case Mode::packets: return QStringLiteral("packet");
    }
    return {};
}

struct ChannelLayout {
    AVChannelLayout layout{};
    ChannelLayout() = default;
    ChannelLayout(const ChannelLayout &) = delete;
    ChannelLayout &operator=(const ChannelLayout &) = delete;
    ~ChannelLayout() { av_channel_layout_uninit(&layout); }
};

/// Where `stream`'s data ends by the container's word, in its ticks: its own start and length. Nothing when
/// the container gives the track no length of its own (the file's length may belong to a longer track), for
/// a length guessed from the bit rate (MP3 and ADTS without an index), and for cover art.
std::optional<int64_t> statedEndOf(const AVFormatContext *context, const AVStream *stream)
{
    const AVMediaType type = stream->codecpar->codec_type;
    if ((type != AVMEDIA_TYPE_VIDEO && type != AVMEDIA_TYPE_AUDIO) || (stream->disposition & AV_DISPOSITION_ATTACHED_PIC)
        || context->duration_estimation_method == AVFMT_DURATION_FROM_BITRATE)
        return std::nullopt;
    if (stream->duration == AV_NOPTS_VALUE || stream->duration <= 0)
        return std::nullopt;
    return (stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0) + stream->duration;
}

} // namespace

struct MediaReader::Private {
    Mode mode = Mode::packets;
    Ffmpeg::Input input;
    std::optional<MediaAsset> asset;
    MediaTrack track;
    AVStream *stream = nullptr; // owned by input.context
    Ffmpeg::CodecContextPtr decoder;
    Ffmpeg::PacketPtr packet = Ffmpeg::makePacket();
    Ffmpeg::FramePtr decoded = Ffmpeg::makeFrame();

    bool readAnything = false;
    /// Where the track's data ends by the container's word (track ticks); absent when it does not say.
    std::optional<int64_t> statedEnd;
    /// Where reading last started (track ticks) and the furthest end of a packet of the track read since.
    int64_t readFrom = 0;
    std::optional<int64_t> reached;
    bool demuxEnded = false;
    bool ended = false;
    std::optional<MediaTime> rangeStart; // video/packets: track ticks; audio: output ticks
    std::optional<MediaTime> rangeEnd;
    bool startReached = true;

    // Video
    VideoSettings videoSettings;
    std::unique_ptr<Ffmpeg::VideoFilterPipeline> pipeline;
    Ffmpeg::FramePtr held;             // the latest frame at or before the range start
    Ffmpeg::FramePtr shown;            // the frame returned last, as decoded
    std::deque<Ffmpeg::FramePtr> ready; // decoded frames chosen for output, in order
    /// The time (track ticks) and length of the latest decoded frame, for a following one without a time.
    std::optional<int64_t> lastVideoTicks;
    int64_t lastVideoDuration = 0;

    // Audio
    int outputRate = 0;
    int outputChannels = 0;
    SampleFormat outputSampleFormat = SampleFormat::s16;
    AVSampleFormat outputFormat = AV_SAMPLE_FMT_S16;
    Ffmpeg::SwrPtr resampler;
    int resamplerRate = 0;
    int resamplerFormat = -1;
    ChannelLayout resamplerLayout;
    std::optional<int64_t> nextOutputTicks;

    void requireMode(Mode wanted) const
    {
        if (mode != wanted)
            throw MediaError(MediaError::Stage::read, input.path, QStringLiteral("read %1").arg(kindName(wanted)),
                             QStringLiteral("this reader reads %1").arg(kindName(mode)));
    }

    void openDecoder()
    {
        const AVCodecParameters *par = stream->codecpar;
        const AVCodec *codec = avcodec_find_decoder(par->codec_id);
        if (!codec)
            throw MediaError(MediaError::Stage::read, input.path, QStringLiteral("open decoder"),
                             QStringLiteral("no decoder for %1").arg(track.codecName));
        decoder.reset(avcodec_alloc_context3(codec));
        if (!decoder)
            throw std::bad_alloc();
        int result = avcodec_parameters_to_context(decoder.get(), par);
        if (result < 0)
            Ffmpeg::fail(input, MediaError::Stage::read, QStringLiteral("open decoder"), result);
        decoder->pkt_timebase = stream->time_base;
        decoder->thread_count = 0; // frame and slice threads on every core: a single thread cannot keep up with HD
        result = avcodec_open2(decoder.get(), codec, nullptr);
        if (result < 0)
            Ffmpeg::fail(input, MediaError::Stage::read, QStringLiteral("open decoder"), result);
    }

    /// Reads the next packet of the track into `packet`; false at the end of the file. Throws MediaError
    /// when the file ends clearly before the track's stated end (see requireWholeTrack).
    bool readTrackPacket()
    {
        for (;;) {
            input.token->throwIfCancelled();
            av_packet_unref(packet.get());
            const int result = av_read_frame(input.context.get(), packet.get());
            if (result == AVERROR_EOF) {
                requireWholeTrack();
                return false;
            }
            if (result == AVERROR(EAGAIN))
                continue;
            if (result < 0)
                Ffmpeg::fail(input, MediaError::Stage::read, QStringLiteral("read packet"), result);
            readAnything = true;
            if (packet->stream_index == track.index) {
                const int64_t time = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
                if (time != AV_NOPTS_VALUE) {
                    const int64_t end = time + std::max<int64_t>(packet->duration, 0);
                    reached = std::max(reached.value_or(end), end);
                }
                return true;
            }
        }
    }

    /// At the end of the file: throws MediaError when the track's data stopped more than the tolerance
    /// before where it should have gone (its stated end, or the range's end when that comes first). A file
    /// cut short still opens and states its full length; read as if it ended there, it would be taken for
    /// a whole one, and whatever shows its last picture until the stated end would freeze it.
    void requireWholeTrack() const
    {
        if (!statedEnd)
            return;
        MediaTime expected{*statedEnd, track.timeBase};
        if (rangeEnd && *rangeEnd < expected)
            expected = *rangeEnd;
        const MediaTime got{reached.value_or(readFrom), track.timeBase};
        if (expected.seconds() - got.seconds() <= truncationToleranceSeconds)
            return;
        throw MediaError(MediaError::Stage::read, input.path, QStringLiteral("read %1").arg(kindName(mode)),
                         QStringLiteral("The file's data ends at %1 s, before the track's stated end at %2 s; "
                                        "the file is cut short.")
                             .arg(got.seconds(), 0, 'f', 2)
                             .arg(MediaTime{*statedEnd, track.timeBase}.seconds(), 0, 'f', 2));
    }

    /// The next decoded frame of the track, or null at the end.
    Ffmpeg::FramePtr decodeNext()
    {
        for (;;) {
            const int received = avcodec_receive_frame(decoder.get(), decoded.get());
            if (received >= 0) {
                Ffmpeg::FramePtr frame = Ffmpeg::makeFrame();
                if (!frame)
                    throw std::bad_alloc();
                av_frame_move_ref(frame.get(), decoded.get());
                return frame;
            }
            if (received == AVERROR_EOF)
                return {};
            if (received != AVERROR(EAGAIN))
                Ffmpeg::fail(input, MediaError::Stage::read, QStringLiteral("decode %1").arg(kindName(mode)),
                             received);
            if (demuxEnded)
                return {};
            if (!readTrackPacket()) {
                demuxEnded = true;
                avcodec_send_packet(decoder.get(), nullptr); // drain what the decoder still holds
                continue;
            }
            const int sent = avcodec_send_packet(decoder.get(), packet.get());
            // A damaged packet is skipped, as players do; the decoder picks up at the next good one.
            if (sent < 0 && sent != AVERROR_INVALIDDATA && sent != AVERROR(EAGAIN))
                Ffmpeg::fail(input, MediaError::Stage::read, QStringLiteral("decode %1").arg(kindName(mode)), sent);
        }
    }

    void seek(const MediaTime &start)
    {
        const int64_t target = start.rescaled(track.timeBase).value;
        const bool atBeginning = target <= track.startTicks.value_or(0);
        if (readAnything || !atBeginning) {
            int result = av_seek_frame(input.context.get(), track.index, target, AVSEEK_FLAG_BACKWARD);
            if (result < 0) // some files seek only by bytes or from the start; decoding then skips ahead
                result = avformat_seek_file(input.context.get(), track.index, INT64_MIN,
                                            track.startTicks.value_or(0), track.startTicks.value_or(0), 0);
            if (result < 0 && readAnything)
                Ffmpeg::fail(input, MediaError::Stage::read, QStringLiteral("seek"), result);
        }
        if (decoder)
            avcodec_flush_buffers(decoder.get());
        readFrom = target;
        reached.reset();
        demuxEnded = false;
        ended = false;
        held.reset();
        shown.reset();
        ready.clear();
        lastVideoTicks.reset();
        lastVideoDuration = 0;
        pipeline.reset();
        resampler.reset();
        nextOutputTicks.reset();
    }

    // Video ---------------------------------------------------------------------------------------------

    QString videoChain() const
    {
        const char *formatName = av_get_pix_fmt_name(Ffmpeg::toAv(videoSettings.pixelFormat));
        QString chain;
        if (videoSettings.size && !videoSettings.size->isEmpty())
            chain = QStringLiteral("scale=%1:%2,").arg(videoSettings.size->width()).arg(videoSettings.size->height());
        if (videoSettings.toneMapToRec709 && track.color.isHDR())
            return chain + ToneMap::filterChain(track.color, videoSettings.pixelFormat);
        return chain + QStringLiteral("format=%1").arg(QString::fromLatin1(formatName));
    }

    /// Gives a decoded frame the container stated no time for the time after the frame before it. Files
    /// without presentation times (AVI) leave the last picture of a stream with reordered frames untimed:
    /// it comes out of the decoder's delay after the last packet.
    void timeUntimed(AVFrame *frame)
    {
        if (frame->pts == AV_NOPTS_VALUE && lastVideoTicks) {
            const Rational rate = track.frameRate;
            const int64_t oneFrame = rate.num > 0 && rate.den > 0
                ? av_rescale_q(1, AVRational{rate.den, rate.num}, stream->time_base)
                : 0;
            frame->pts = *lastVideoTicks + std::max<int64_t>(1, lastVideoDuration > 0 ? lastVideoDuration : oneFrame);
        }
        if (frame->pts != AV_NOPTS_VALUE) {
            lastVideoTicks = frame->pts;
            lastVideoDuration = frame->pkt_duration;
        }
    }

    /// Moves the next frames to hand out into `ready`; false at the end of the track or range.
    bool selectNextVideo()
    {
        while (ready.empty() && !ended) {
            Ffmpeg::FramePtr frame = decodeNext();
            if (!frame) {
                ended = true;
                if (held)
                    ready.push_back(std::move(held));
                break;
            }
            frame->pts = frame->best_effort_timestamp;
            timeUntimed(frame.get());
            const bool timed = frame->pts != AV_NOPTS_VALUE;
            const MediaTime time{frame->pts, track.timeBase};
            if (rangeEnd && timed && time >= *rangeEnd) {
                ended = true;
                if (held)
                    ready.push_back(std::move(held));
                break;
            }
            if (!startReached) {
                if (!timed || time <= *rangeStart) {
                    held = std::move(frame);
                    continue;
                }
                startReached = true;
                if (held)
                    ready.push_back(std::move(held));
            }
            ready.push_back(std::move(frame));
        }
        return !ready.empty();
    }

    std::optional<VideoFrame> nextVideo()
    {
        while (selectNextVideo()) {
            Ffmpeg::FramePtr frame = std::move(ready.front());
            ready.pop_front();
            if (!pipeline)
                pipeline = std::make_unique<Ffmpeg::VideoFilterPipeline>(videoChain(), input.path);
            pipeline->push(frame.get(), stream->time_base);
            if (Ffmpeg::FramePtr output = pipeline->pull()) {
                output->pkt_duration = frame->pkt_duration;
                shown = std::move(frame);
                return Ffmpeg::wrapVideo(std::move(output), track.timeBase);
            }
        }
        return std::nullopt;
    }

    static bool isAfter(const AVFrame *frame, const MediaTime &time, Rational timeBase)
    {
        return frame->pts != AV_NOPTS_VALUE && MediaTime{frame->pts, timeBase} > time;
    }

    /// Whether reading on from here reaches the frame showing at `start` (track ticks): every frame since
    /// the last seek has been decoded in order, and none of those that can no longer be returned again is
    /// needed (they all show before `start`).
    bool canReadOnTo(const MediaTime &start) const
    {
        if (rangeStart && start < *rangeStart)
            return false;
        return !shown || !isAfter(shown.get(), start, track.timeBase);
    }

    /// Moves the range start on to `start` (track ticks) without seeking; see canReadOnTo.
    void advance(const MediaTime &start)
    {
        // The candidate so far: the latest frame at or before the old start, or the one returned last.
        if (!held)
            held = std::move(shown);
        std::deque<Ffmpeg::FramePtr> decodedAhead = std::move(ready);
        ready.clear();
        while (!decodedAhead.empty() && !isAfter(decodedAhead.front().get(), start, track.timeBase)) {
            held = std::move(decodedAhead.front());
            decodedAhead.pop_front();
        }
        rangeStart = start;
        startReached = !decodedAhead.empty();
        if (startReached || ended) { // the frame after `start` is known, or none follows
            if (held)
                ready.push_back(std::move(held));
            for (Ffmpeg::FramePtr &frame : decodedAhead)
                ready.push_back(std::move(frame));
        }
    }

    // Audio ---------------------------------------------------------------------------------------------

    void configureResampler(const AVFrame *frame)
    {
        ChannelLayout inputLayout;
        if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || frame->ch_layout.nb_channels <= 0)
            av_channel_layout_default(&inputLayout.layout, std::max(1, frame->ch_layout.nb_channels));
        else
            av_channel_layout_copy(&inputLayout.layout, &frame->ch_layout);
        if (resampler && resamplerRate == frame->sample_rate && resamplerFormat == frame->format
            && av_channel_layout_compare(&resamplerLayout.layout, &inputLayout.layout) == 0)
            return;

        ChannelLayout outputLayout;
        av_channel_layout_default(&outputLayout.layout, outputChannels);
        SwrContext *raw = nullptr;
        int result = swr_alloc_set_opts2(&raw, &outputLayout.layout, outputFormat, outputRate, &inputLayout.layout,
                                         AVSampleFormat(frame->format), frame->sample_rate, 0, nullptr);
        resampler.reset(raw);
        if (result >= 0)
            result = swr_init(resampler.get());
        if (result < 0)
            throw MediaError(MediaError::Stage::read, input.path, QStringLiteral("set up resampling"),
                             Ffmpeg::errorText(result));
        resamplerRate = frame->sample_rate;
        resamplerFormat = frame->format;
        av_channel_layout_uninit(&resamplerLayout.layout);
        av_channel_layout_copy(&resamplerLayout.layout, &inputLayout.layout);
    }

    /// Resamples `frame` (null drains the resampler); a null buffer when nothing came out.
    AudioBuffer resample(const AVFrame *frame)
    {
        if (frame) {
            configureResampler(frame);
            if (!nextOutputTicks) {
                const int64_t pts = frame->best_effort_timestamp;
                nextOutputTicks = pts == AV_NOPTS_VALUE
                                      ? 0
                                      : av_rescale_q(pts, stream->time_base, AVRational{1, outputRate});
            }
        }
        if (!resampler)
            return {};
        const int capacity = swr_get_out_samples(resampler.get(), frame ? frame->nb_samples : 0);
        if (capacity <= 0)
            return {};
        AudioBuffer buffer = AudioBuffer::allocate(outputSampleFormat, outputRate, outputChannels, capacity,
                                                   MediaTime{0, Rational{1, outputRate}});
        AVFrame *output = Ffmpeg::frameOf(buffer);
        const int converted = swr_convert(resampler.get(), output->extended_data, capacity,
                                          frame ? const_cast<const uint8_t **>(frame->extended_data) : nullptr,
                                          frame ? frame->nb_samples : 0);
        if (converted < 0)
            Ffmpeg::fail(input, MediaError::Stage::read, QStringLiteral("resample audio"), converted);
        if (converted == 0)
            return {};
        output->nb_samples = converted;
        output->pts = nextOutputTicks.value_or(0);
        nextOutputTicks = output->pts + converted;
        return buffer;
    }

    /// The part of `buffer` inside the range; null when none of it is.
    AudioBuffer trimToRange(AudioBuffer buffer)
    {
        const int64_t first = buffer.time().value;
        const int count = buffer.frameCount();
        int64_t from = 0;
        int64_t to = count;
        if (rangeStart)
            from = std::clamp<int64_t>(rangeStart->value - first, 0, count);
        if (rangeEnd) {
            to = std::clamp<int64_t>(rangeEnd->value - first, 0, count);
            if (first + count >= rangeEnd->value)
                ended = true;
        }
        if (from >= to)
            return {};
        if (from == 0 && to == count)
            return buffer;
        const int kept = int(to - from);
        AudioBuffer part = AudioBuffer::allocate(outputSampleFormat, outputRate, outputChannels, kept,
                                                 MediaTime{first + from, Rational{1, outputRate}});
        AVFrame *target = Ffmpeg::frameOf(part);
        const AVFrame *source = Ffmpeg::frameOf(buffer);
        av_samples_copy(target->extended_data, source->extended_data, 0, int(from), kept, outputChannels,
                        AVSampleFormat(source->format));
        target->pts = first + from;
        return part;
    }

    std::optional<AudioBuffer> nextAudio()
    {
        while (!ended) {
            Ffmpeg::FramePtr frame = decodeNext();
            AudioBuffer buffer = resample(frame.get());
            if (!frame && buffer.isNull()) {
                ended = true;
                break;
            }
            if (buffer.isNull())
                continue;
            AudioBuffer part = trimToRange(std::move(buffer));
            if (!part.isNull())
                return part;
        }
        return std::nullopt;
    }

    // Packets -------------------------------------------------------------------------------------------

    std::optional<MediaPacket> nextPacketOfTrack()
    {
        if (ended || !readTrackPacket()) {
            ended = true;
            return std::nullopt;
        }
        Ffmpeg::PacketPtr copy = Ffmpeg::makePacket();
        if (!copy)
            throw std::bad_alloc();
        av_packet_move_ref(copy.get(), packet.get());
        MediaPacket result = Ffmpeg::wrapPacket(std::move(copy), track.timeBase);
        if (rangeEnd && result.time() >= *rangeEnd) {
            ended = true;
            return std::nullopt;
        }
        return result;
    }
};

namespace {

std::unique_ptr<MediaReader::Private> openReader(const QString &path, int trackIndex, Mode mode,
                                                 const CancelToken &cancel)
{
    auto d = std::make_unique<MediaReader::Private>();
    if (!d->packet || !d->decoded)
        throw std::bad_alloc();
    d->mode = mode;
    // Copying and key-frame look-ups read packets as stored: they need no decoded first pictures.
    d->input = Ffmpeg::openInput(path, cancel,
                                 mode == Mode::packets ? Ffmpeg::Probe::headerWhenComplete : Ffmpeg::Probe::full);
    d->asset = Ffmpeg::describe(d->input);
    AVFormatContext *context = d->input.context.get();
    if (trackIndex < 0 || unsigned(trackIndex) >= context->nb_streams)
        throw MediaError(MediaError::Stage::read, path, QStringLiteral("select track"),
                         QStringLiteral("there is no track %1").arg(trackIndex));
    d->stream = context->streams[trackIndex];
    d->track = *d->asset->track(trackIndex);
    d->statedEnd = statedEndOf(context, d->stream);
    d->readFrom = d->stream->start_time != AV_NOPTS_VALUE ? d->stream->start_time : 0;
    const TrackKind wanted = mode == Mode::video ? TrackKind::video : TrackKind::audio;
    if (mode != Mode::packets && d->track.kind != wanted)
        throw MediaError(MediaError::Stage::read, path, QStringLiteral("select track"),
                         QStringLiteral("track %1 is not %2").arg(trackIndex).arg(kindName(mode)));
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        if (int(i) != trackIndex)
            context->streams[i]->discard = AVDISCARD_ALL;
    }
    if (mode != Mode::packets)
        d->openDecoder();
    return d;
}

} // namespace

MediaReader::MediaReader(std::unique_ptr<Private> d) : d(std::move(d)) {}
MediaReader::MediaReader(MediaReader &&) noexcept = default;
MediaReader &MediaReader::operator=(MediaReader &&) noexcept = default;
MediaReader::~MediaReader() = default;

MediaReader MediaReader::video(const QString &path, int trackIndex, const VideoSettings &settings,
                               const CancelToken &cancel)
{
    auto d = openReader(path, trackIndex, Mode::video, cancel);
    d->videoSettings = settings;
    return MediaReader(std::move(d));
}

MediaReader MediaReader::audio(const QString &path, int trackIndex, const AudioSettings &settings,
                               const CancelToken &cancel)
{
    auto d = openReader(path, trackIndex, Mode::audio, cancel);
    const int trackRate = d->track.sampleRate > 0 ? d->track.sampleRate : 44100;
    const int trackChannels = d->track.channels > 0 ? d->track.channels : 2;
    d->outputRate = settings.sampleRate && *settings.sampleRate > 0 ? *settings.sampleRate : trackRate;
    d->outputChannels = settings.channels && *settings.channels > 0 ? *settings.channels : trackChannels;
    d->outputSampleFormat = settings.sampleFormat;
    d->outputFormat = Ffmpeg::toAv(settings.sampleFormat);
    return MediaReader(std::move(d));
}

MediaReader MediaReader::packets(const QString &path, int trackIndex, const CancelToken &cancel)
{
    return MediaReader(openReader(path, trackIndex, Mode::packets, cancel));
}

const MediaAsset &MediaReader::asset() const
{
    return *d->asset;
}

const MediaTrack &MediaReader::track() const
{
    return d->track;
}

Rational MediaReader::outputTimeBase() const
{
    return d->mode == Mode::audio ? Rational{1, d->outputRate} : d->track.timeBase;
}

int MediaReader::outputSampleRate() const
{
    return d->outputRate;
}

int MediaReader::outputChannels() const
{
    return d->outputChannels;
}

void MediaReader::setTimeRange(MediaTime start, std::optional<MediaTime> end)
{
    const Rational base = outputTimeBase();
    d->rangeStart = start.rescaled(base);
    d->rangeEnd = end ? std::optional(end->rescaled(base)) : std::nullopt;
    d->startReached = d->mode != Mode::video;
    d->seek(start);
}

void MediaReader::setTimeRange(double startSeconds, std::optional<double> endSeconds)
{
    const Rational base = outputTimeBase();
    setTimeRange(MediaTime::fromSeconds(startSeconds, base),
                 endSeconds ? std::optional(MediaTime::fromSeconds(*endSeconds, base)) : std::nullopt);
}

void MediaReader::advanceTo(MediaTime start)
{
    d->requireMode(Mode::video);
    const MediaTime ticks = start.rescaled(d->track.timeBase);
    if (d->canReadOnTo(ticks))
        d->advance(ticks);
    else
        setTimeRange(ticks, d->rangeEnd);
}

void MediaReader::advanceTo(double startSeconds)
{
    advanceTo(MediaTime::fromSeconds(startSeconds, d->track.timeBase));
}

std::optional<MediaTime> MediaReader::decodedUpTo() const
{
    if (!d->lastVideoTicks)
        return std::nullopt;
    return MediaTime{*d->lastVideoTicks, d->track.timeBase};
}

std::optional<VideoFrame> MediaReader::nextVideoFrame()
{
    d->requireMode(Mode::video);
    return d->nextVideo();
}

std::optional<AudioBuffer> MediaReader::nextAudioBuffer()
{
    d->requireMode(Mode::audio);
    return d->nextAudio();
}

std::optional<MediaPacket> MediaReader::nextPacket()
{
    d->requireMode(Mode::packets);
    return d->nextPacketOfTrack();
}

namespace Ffmpeg {

const AVCodecParameters *codecParameters(MediaReader &reader)
{
    return reader.internal().stream->codecpar;
}

} // namespace Ffmpeg
