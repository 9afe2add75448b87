#include "Platform/Media/Internal/ExportPipeline.h"

#include "Platform/Media/Internal/AudioEncoder.h"
#include "Platform/Media/Internal/ComposedTrackWriters.h"
#include "Platform/Media/Internal/ExportMuxer.h"
#include "Platform/Media/Internal/MediaInternals.h"
#include "Platform/Media/Internal/VideoEncoder.h"

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/channel_layout.h>
}

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>
#include <memory>
#include <vector>

namespace MediaExport {

using CompositionTime::minus;
using CompositionTime::plus;

// --- Preset settings. Each value is a deliberate choice; the reason stands beside it.

/// CRF 18 is visually lossless for H.264 at any resolution, the usual "highest quality" point.
constexpr int highestQualityCrf = 18;
/// x264's default speed preset: the balance its authors tuned; slower presets gain little at CRF 18.
const char *const highestQualityPreset = "medium";
/// 160 kbit/s AAC-LC is transparent for stereo speech and music and matches common desktop exports.
constexpr qint64 aacBitRate = 160000;
/// Untagged and SDR sources are written as BT.709, the colour of every HD and web video.
const ColorTags bt709Tags{QStringLiteral("bt709"), QStringLiteral("bt709"), QStringLiteral("bt709"),
                          QStringLiteral("tv")};
/// Ticks of re-encoded video times: MPEG video's 90 kHz clock, fine enough that rounding never moves a frame.
constexpr Rational videoTimeBase{1, 90000};
/// A packet past a pass-through cut is kept only when a later packet before the cut needs it as a reference;
/// after this many past the cut in a row none will (longer than any B-frame pyramid).
constexpr size_t maxHeldPackets = 16;

namespace {

MediaTime clampedStart(const MediaTime &a, const MediaTime &b)
{
    return a < b ? b : a;
}

int64_t ticks(const MediaTime &time, AVRational base)
{
    return time.rescaled(Rational{base.num, base.den}).value;
}

/// One output stream being produced, stepped in turn with the others so that the file stays interleaved.
class TrackWriter {
public:
    virtual ~TrackWriter() = default;
    /// Does a little work; false once the track has nothing more to give.
    virtual bool step() = 0;
    /// Writes what the encoder still holds.
    virtual void finish() = 0;
    /// How far the output of this track has got, in seconds.
    double position() const { return m_position; }

protected:
    double m_position = 0;
};

// --- Stream copy -----------------------------------------------------------------------------------------

/// Copies the packets of a track's segments as stored, rebasing their times onto the output timeline.
///
/// The cut at a segment's end: packets showing from the end on are left out, except video packets that a
/// picture before the end needs as a reference (with B-frames, a later picture is stored before the ones it
/// helps to decode). Those are kept but retimed to the last ticks before the end, one tick each, so that the
/// copy still decodes and still ends where the range ends.
class CopyWriter final : public TrackWriter {
public:
    CopyWriter(const PlannedTrack &track, Muxer &muxer, const CancelToken &cancel)
        : m_track(track), m_muxer(muxer), m_cancel(cancel)
    {
        openSegment(0);
        m_stream = muxer.addStream();
        const AVCodecParameters *parameters = Ffmpeg::codecParameters(*m_reader);
        int result = avcodec_parameters_copy(m_stream->codecpar, parameters);
        if (result < 0)
            throw MediaError(MediaError::Stage::write, muxer.path(), QStringLiteral("copy stream"),
                             Ffmpeg::errorText(result));
        // The source container's tag may not be valid in ours; let the muxer choose.
        m_stream->codecpar->codec_tag = 0;
        m_timeBase = Ffmpeg::toAv(m_reader->track().timeBase);
        m_stream->time_base = m_timeBase;
        if (track.kind == TrackKind::video)
            Muxer::setTransform(m_stream, track.transform);
        updateBounds(); // now that the time base is known
    }

    bool step() override
    {
        while (m_reader) {
            std::optional<MediaPacket> packet = m_reader->nextPacket();
            if (!packet) {
                endSegment();
                continue;
            }
            if (take(*packet))
                return true;
        }
        return false;
    }

    void finish() override {}

private:
    /// A packet with its times already on the output timeline (ticks of m_timeBase).
    struct Rebased {
        MediaPacket packet;
        int64_t pts = 0;
        int64_t dts = 0;
        bool hasDts = false;
    };

    void openSegment(qsizetype index)
    {
        m_segmentIndex = index;
        m_tail.clear();
        m_tailPastEnd = 0;
        m_preroll.reset();
        m_reader.reset();
        if (index >= m_track.segments.size())
            return;
        const CompositionSegment &segment = m_track.segments.at(index);
        m_reader.emplace(MediaReader::packets(segment.sourcePath, segment.sourceTrackIndex, m_cancel));
        m_reader->setTimeRange(segment.sourceRange.start);
        updateBounds();
    }

    /// The current segment's shift onto the output timeline and its end, in output ticks.
    void updateBounds()
    {
        const CompositionSegment &segment = m_track.segments.at(m_segmentIndex);
        m_offset = ticks(segment.outputStart, m_timeBase) - ticks(segment.sourceRange.start, m_timeBase);
        m_end = ticks(segment.outputEnd(), m_timeBase);
    }

    Rebased rebase(const MediaPacket &packet) const
    {
        const AVPacket *raw = Ffmpeg::packetOf(packet);
        const AVRational from = Ffmpeg::toAv(packet.time().timeBase);
        Rebased rebased{packet, av_rescale_q(packet.time().value, from, m_timeBase) + m_offset, 0, false};
        if (raw->dts != AV_NOPTS_VALUE) {
            rebased.dts = av_rescale_q(raw->dts, from, m_timeBase) + m_offset;
            rebased.hasDts = true;
        }
        return rebased;
    }

    /// Handles one source packet; true when something was written.
    bool take(const MediaPacket &packet)
    {
        const CompositionSegment &segment = m_track.segments.at(m_segmentIndex);
        const bool video = m_track.kind == TrackKind::video;
        if (packet.time() < segment.sourceRange.start) {
            // Before the cut. Pictures there are leading pictures of an open GOP and are dropped; the last
            // sound packet is kept as the decoder's preroll (AAC needs the frame before to decode the first),
            // written with a time before 0, which the container's edit list hides.
            if (!video)
                m_preroll = packet;
            return false;
        }
        const Rebased rebased = rebase(packet);
        const bool pastEnd = rebased.pts >= m_end;
        if (!video) {
            if (pastEnd) {
                endSegment();
                return false;
            }
            if (m_preroll) {
                const Rebased preroll = rebase(*m_preroll);
                if (m_segmentIndex == 0) // only the output's very start can reach back before 0
                    write(preroll, preroll.pts, std::nullopt);
                m_preroll.reset();
            }
            write(rebased, rebased.pts, std::nullopt);
            return true;
        }
        if (m_tail.empty() && !pastEnd) {
            write(rebased, rebased.pts, std::nullopt);
            return true;
        }
        // From the first picture past the end on, packets wait until it is clear which ones are needed.
        if (pastEnd && (packet.isKeyFrame() || m_tailPastEnd >= maxHeldPackets)) {
            endSegment();
            return false;
        }
        m_tail.push_back(rebased);
        m_tailPastEnd = pastEnd ? m_tailPastEnd + 1 : 0;
        return false;
    }

    /// Writes what the cut keeps of the held tail and moves on to the next segment.
    void endSegment()
    {
        if (!m_tail.empty()) {
            // Keep everything up to the last picture that shows before the end.
            qsizetype kept = 0;
            for (qsizetype i = 0; i < qsizetype(m_tail.size()); ++i) {
                if (m_tail[size_t(i)].pts < m_end)
                    kept = i + 1;
            }
            int64_t lastShown = m_lastPts;
            std::vector<int64_t> references;
            for (qsizetype i = 0; i < kept; ++i) {
                const int64_t pts = m_tail[size_t(i)].pts;
                if (pts < m_end)
                    lastShown = std::max(lastShown, pts);
                else
                    references.push_back(pts);
            }
            std::sort(references.begin(), references.end());
            const int64_t count = int64_t(references.size());
            const int64_t squeezeStart = std::max(m_end, lastShown + count + 1) - count;
            for (qsizetype i = 0; i < kept; ++i) {
                const Rebased &held = m_tail[size_t(i)];
                if (held.pts < m_end) {
                    write(held, held.pts, std::nullopt);
                } else {
                    const auto rank = std::lower_bound(references.begin(), references.end(), held.pts)
                        - references.begin();
                    write(held, squeezeStart + rank, 1);
                }
            }
        }
        openSegment(m_segmentIndex + 1);
    }

    void write(const Rebased &rebased, int64_t pts, std::optional<int64_t> duration)
    {
        Ffmpeg::PacketPtr copy = Ffmpeg::makePacket();
        av_packet_ref(copy.get(), Ffmpeg::packetOf(rebased.packet));
        const AVRational from = Ffmpeg::toAv(rebased.packet.time().timeBase);
        copy->pts = pts;
        copy->dts = rebased.hasDts ? rebased.dts : AV_NOPTS_VALUE;
        copy->duration = duration ? *duration : av_rescale_q(copy->duration, from, m_timeBase);
        copy->stream_index = m_stream->index;
        copy->pos = -1;
        m_lastPts = std::max(m_lastPts, pts);
        m_position = std::max(m_position, double(pts) * av_q2d(m_timeBase));
        m_muxer.write(copy.get(), m_timeBase);
    }

    PlannedTrack m_track;
    Muxer &m_muxer;
    const CancelToken &m_cancel;
    AVStream *m_stream = nullptr;
    AVRational m_timeBase{1, 90000};
    std::optional<MediaReader> m_reader;
    qsizetype m_segmentIndex = 0;
    int64_t m_offset = 0;
    int64_t m_end = 0;
    int64_t m_lastPts = INT64_MIN;
    std::vector<Rebased> m_tail;
    size_t m_tailPastEnd = 0;
    std::optional<MediaPacket> m_preroll;
};

// --- Video re-encode -------------------------------------------------------------------------------------

QSize evenSize(QSize size)
{
    const auto even = [](int value) { return value < 3 ? 2 : value & ~1; };
    return QSize(even(size.width()), even(size.height()));
}

// The source track the first segment of `track` reads, which decides the encoding of the whole track.
MediaTrack firstSourceTrack(const PlannedTrack &track, const CancelToken &cancel, const QString &operation)
{
    const CompositionSegment &first = track.segments.first();
    const std::optional<MediaTrack> source = MediaAsset::open(first.sourcePath, cancel).track(first.sourceTrackIndex);
    if (!source)
        throw MediaError(MediaError::Stage::read, first.sourcePath, operation, QStringLiteral("The track is missing."));
    return *source;
}

/// AAC at the source's rate and channel count (at most 8), or 48 kHz stereo when it does not say.
AudioEncoding aacEncoding(const std::optional<MediaTrack> &source)
{
    AudioEncoding encoding;
    encoding.codec = AudioCodec::aac;
    encoding.sampleRate = source && source->sampleRate > 0 ? source->sampleRate : 48000;
    encoding.channels = source && source->channels > 0 ? std::min(source->channels, 8) : 2;
    encoding.bitRate = aacBitRate;
    return encoding;
}

class VideoWriter final : public TrackWriter {
public:
    VideoWriter(const PlannedTrack &track, Muxer &muxer, const CancelToken &cancel)
        : m_track(track), m_cancel(cancel)
    {
        const MediaTrack source = firstSourceTrack(track, cancel, QStringLiteral("find video track"));
        VideoEncoding encoding;
        encoding.codec = VideoCodec::h264;
        encoding.size = evenSize(source.codedSize);
        encoding.frameRate = source.frameRate.isValid() ? source.frameRate : Rational{30, 1};
        encoding.crf = highestQualityCrf;
        encoding.preset = QString::fromLatin1(highestQualityPreset);
        // HDR stays described as it is until a video composition tone-maps it; everything else is BT.709.
        encoding.color = source.color.isHDR() ? source.color : bt709Tags;
        encoding.transform = track.transform;
        encoding.timeBase = videoTimeBase;
        m_pixelFormat = PixelFormat::yuv420p;
        m_size = encoding.size;

        m_encoder = muxer.addEncodedStream<VideoEncoder>(encoding, m_stream);
        Muxer::setTransform(m_stream, track.transform);
        m_trackEnd = track.segments.last().outputEnd();
        openSegment(0);
    }

    bool step() override
    {
        while (m_reader) {
            std::optional<VideoFrame> frame = m_reader->nextVideoFrame();
            if (!frame) {
                openSegment(m_segmentIndex + 1);
                continue;
            }
            const CompositionSegment &segment = m_track.segments.at(m_segmentIndex);
            // The first frame may start before the cut; it shows from the cut on.
            const MediaTime sourceTime = clampedStart(frame->time(), segment.sourceRange.start);
            const double offset = minus(sourceTime, segment.sourceRange.start).seconds() * segment.scale();
            const MediaTime output = segment.outputStart.rescaled(videoTimeBase);
            const MediaTime outputTime{output.value + std::llround(offset * videoTimeBase.den), videoTimeBase};
            emitHeld(outputTime);
            m_held = *frame;
            m_heldTime = outputTime;
            m_position = outputTime.seconds();
            return true;
        }
        return false;
    }

    void finish() override
    {
        emitHeld(m_trackEnd.rescaled(videoTimeBase));
        m_encoder->flush();
    }

private:
    void openSegment(qsizetype index)
    {
        m_segmentIndex = index;
        m_reader.reset();
        if (index >= m_track.segments.size())
            return;
        const CompositionSegment &segment = m_track.segments.at(index);
        MediaReader::VideoSettings settings;
        settings.pixelFormat = m_pixelFormat;
        settings.size = m_size;
        m_reader.emplace(MediaReader::video(segment.sourcePath, segment.sourceTrackIndex, settings, m_cancel));
        m_reader->setTimeRange(segment.sourceRange.start, segment.sourceRange.end());
    }

    /// Encodes the frame held back, now that the time of the next one (its end) is known.
    void emitHeld(const MediaTime &nextTime)
    {
        if (m_held.isNull())
            return;
        const AVRational base = Ffmpeg::toAv(videoTimeBase);
        Ffmpeg::FramePtr frame = Ffmpeg::makeFrame();
        av_frame_ref(frame.get(), Ffmpeg::frameOf(m_held));
        frame->pts = m_heldTime.value;
        m_encoder->encode(frame.get(), base, std::max<int64_t>(1, nextTime.value - m_heldTime.value));
        m_held = VideoFrame();
    }

    PlannedTrack m_track;
    const CancelToken &m_cancel;
    AVStream *m_stream = nullptr;
    std::unique_ptr<VideoEncoder> m_encoder;
    PixelFormat m_pixelFormat = PixelFormat::yuv420p;
    QSize m_size;
    std::optional<MediaReader> m_reader;
    qsizetype m_segmentIndex = 0;
    VideoFrame m_held;
    MediaTime m_heldTime;
    MediaTime m_trackEnd;
};

// --- Audio re-encode -------------------------------------------------------------------------------------

/// Changes the speed of planar float audio for a scaled segment: with the pitch kept (libavfilter's atempo,
/// chained since one instance spans 0.5 to 2 here) or with the pitch following the speed (the samples
/// played at another rate, then resampled back).
class AudioTempo {
public:
    AudioTempo(double speed, AudioTimePitchAlgorithm algorithm, int rate, int channels, const QString &path)
        : m_path(path)
    {
        m_graph.reset(avfilter_graph_alloc());
        AVChannelLayout layout{};
        av_channel_layout_default(&layout, channels);
        char layoutName[64] = {};
        av_channel_layout_describe(&layout, layoutName, sizeof layoutName);
        av_channel_layout_uninit(&layout);
        const QString source = QStringLiteral("sample_rate=%1:sample_fmt=fltp:channel_layout=%2:time_base=1/%1")
                                   .arg(rate)
                                   .arg(QString::fromLatin1(layoutName));
        QStringList chain;
        if (algorithm == AudioTimePitchAlgorithm::spectral) {
            double left = speed;
            while (left > 2.0) {
                chain << QStringLiteral("atempo=2");
                left /= 2.0;
            }
            while (left < 0.5) {
                chain << QStringLiteral("atempo=0.5");
                left /= 0.5;
            }
            chain << QStringLiteral("atempo=%1").arg(left, 0, 'g', 12);
        } else {
            chain << QStringLiteral("asetrate=%1").arg(rate * speed, 0, 'g', 12)
                  << QStringLiteral("aresample=%1").arg(rate);
        }
        chain << QStringLiteral("aformat=sample_fmts=fltp:sample_rates=%1").arg(rate);
        const AVFilter *bufferSource = avfilter_get_by_name("abuffer");
        const AVFilter *bufferSink = avfilter_get_by_name("abuffersink");
        int result = m_graph ? avfilter_graph_create_filter(&m_source, bufferSource, "in",
                                                            source.toUtf8().constData(), nullptr, m_graph.get())
                             : AVERROR(ENOMEM);
        if (result >= 0)
            result = avfilter_graph_create_filter(&m_sink, bufferSink, "out", nullptr, nullptr, m_graph.get());
        if (result >= 0) {
            AVFilterInOut *outputs = avfilter_inout_alloc();
            AVFilterInOut *inputs = avfilter_inout_alloc();
            outputs->name = av_strdup("in");
            outputs->filter_ctx = m_source;
            inputs->name = av_strdup("out");
            inputs->filter_ctx = m_sink;
            result = avfilter_graph_parse_ptr(m_graph.get(), chain.join(QLatin1Char(',')).toUtf8().constData(),
                                              &inputs, &outputs, nullptr);
            avfilter_inout_free(&inputs);
            avfilter_inout_free(&outputs);
        }
        if (result >= 0)
            result = avfilter_graph_config(m_graph.get(), nullptr);
        if (result < 0)
            fail(QStringLiteral("build speed filter"), result);
    }

    /// Feeds `frame` (null: the end) and hands every frame that comes out to `take`.
    template <typename Take>
    void process(AVFrame *frame, Take take)
    {
        int result = av_buffersrc_add_frame_flags(m_source, frame, AV_BUFFERSRC_FLAG_KEEP_REF);
        if (result < 0)
            fail(QStringLiteral("change audio speed"), result);
        Ffmpeg::FramePtr out = Ffmpeg::makeFrame();
        for (;;) {
            result = av_buffersink_get_frame(m_sink, out.get());
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
                return;
            if (result < 0)
                fail(QStringLiteral("change audio speed"), result);
            take(out.get());
            av_frame_unref(out.get());
        }
    }

private:
    [[noreturn]] void fail(const QString &operation, int code) const
    {
        throw MediaError(MediaError::Stage::filter, m_path, operation, Ffmpeg::errorText(code));
    }

    QString m_path;
    Ffmpeg::FilterGraphPtr m_graph;
    AVFilterContext *m_source = nullptr;
    AVFilterContext *m_sink = nullptr;
};

class AudioWriter final : public TrackWriter {
public:
    AudioWriter(const PlannedTrack &track, Muxer &muxer, const CancelToken &cancel,
                AudioTimePitchAlgorithm pitchAlgorithm)
        : m_track(track), m_cancel(cancel), m_pitchAlgorithm(pitchAlgorithm)
    {
        const AudioEncoding encoding = aacEncoding(firstSourceTrack(track, cancel, QStringLiteral("find audio track")));
        m_rate = encoding.sampleRate;
        m_channels = encoding.channels;

        m_encoder = muxer.addEncodedStream<AudioEncoder>(encoding, m_stream);
        openSegment(0);
    }

    bool step() override
    {
        while (m_reader) {
            const CompositionSegment &segment = m_track.segments.at(m_segmentIndex);
            const int64_t end = sampleAt(segment.outputEnd());
            std::optional<AudioBuffer> buffer = m_reader->nextAudioBuffer();
            const auto append = [&](const AVFrame *frame) { m_encoder->append(frame, end); };
            if (!buffer || m_encoder->position() >= end) {
                if (m_tempo)
                    m_tempo->process(nullptr, append); // what the speed filter still holds
                m_encoder->padTo(end); // a source shorter than its range leaves silence
                openSegment(m_segmentIndex + 1);
                continue;
            }
            if (m_tempo)
                m_tempo->process(Ffmpeg::frameOf(*buffer), append);
            else
                append(Ffmpeg::frameOf(*buffer));
            m_position = double(m_encoder->position()) / m_rate;
            return true;
        }
        return false;
    }

    void finish() override { m_encoder->flush(); }

private:
    int64_t sampleAt(const MediaTime &time) const { return time.rescaled(Rational{1, m_rate}).value; }

    void openSegment(qsizetype index)
    {
        m_segmentIndex = index;
        m_reader.reset();
        m_tempo.reset();
        if (index >= m_track.segments.size())
            return;
        const CompositionSegment &segment = m_track.segments.at(index);
        if (std::abs(segment.scale() - 1.0) > 1e-6)
            m_tempo.emplace(1.0 / segment.scale(), m_pitchAlgorithm, m_rate, m_channels, segment.sourcePath);
        MediaReader::AudioSettings settings;
        settings.sampleFormat = SampleFormat::fltp;
        settings.sampleRate = m_rate;
        settings.channels = m_channels;
        m_reader.emplace(MediaReader::audio(segment.sourcePath, segment.sourceTrackIndex, settings, m_cancel));
        m_reader->setTimeRange(segment.sourceRange.start, segment.sourceRange.end());
        m_encoder->padTo(sampleAt(segment.outputStart)); // silence in a gap before the segment
    }

    PlannedTrack m_track;
    const CancelToken &m_cancel;
    AVStream *m_stream = nullptr;
    std::unique_ptr<AudioEncoder> m_encoder;
    AudioTimePitchAlgorithm m_pitchAlgorithm;
    int m_rate = 48000;
    int m_channels = 2;
    std::optional<MediaReader> m_reader;
    std::optional<AudioTempo> m_tempo;
    qsizetype m_segmentIndex = 0;
};

} // namespace

QList<PlannedTrack> planTracks(const Composition &composition, ExportPreset preset,
                               const std::optional<MediaTimeRange> &range)
{
    QList<PlannedTrack> planned;
    bool haveVideo = false;
    bool haveAudio = false;
    for (const CompositionTrack &track : composition.tracks()) {
        // Re-encoding writes one video and one audio track (the first of each); stream copy keeps them all.
        if (preset == ExportPreset::m4aAudio && track.kind() != TrackKind::audio)
            continue;
        if (preset != ExportPreset::passthrough) {
            bool &taken = track.kind() == TrackKind::video ? haveVideo : haveAudio;
            if (taken || track.segments().isEmpty())
                continue;
            taken = true;
        }
        PlannedTrack out;
        out.kind = track.kind();
        out.transform = track.preferredTransform();
        for (CompositionSegment segment : track.segments()) {
            if (range) {
                // Keep the part of the segment inside the range; output times then count from its start.
                const MediaTime start = std::max(segment.outputStart, range->start);
                const MediaTime end = std::min(segment.outputEnd(), range->end());
                if (end <= start)
                    continue;
                const double scale = segment.scale();
                const MediaTime headOutput = minus(start, segment.outputStart);
                const MediaTime keptOutput = minus(end, start);
                segment.sourceRange.start = plus(segment.sourceRange.start,
                                                 CompositionTime::fromSeconds(headOutput.seconds() / scale));
                segment.sourceRange.duration = CompositionTime::fromSeconds(keptOutput.seconds() / scale);
                segment.outputStart = minus(start, range->start);
                segment.outputDuration = keptOutput;
            }
            out.segments.append(segment);
        }
        if (!out.segments.isEmpty())
            planned.append(out);
    }
    return planned;
}

namespace {

/// A writer of ComposedTrackWriters.h seen as a TrackWriter.
template <typename Writer>
class RenderedWriter final : public TrackWriter {
public:
    template <typename... Args>
    explicit RenderedWriter(Args &&...args) : m_writer(std::forward<Args>(args)...)
    {
    }
    bool step() override
    {
        const bool more = m_writer.step();
        m_position = m_writer.position();
        return more;
    }
    void finish() override { m_writer.finish(); }

private:
    Writer m_writer;
};

/// The highest-quality preset's picture settings; the rendering writer sets size, rate and colour.
VideoEncoding renderedVideoEncoding()
{
    VideoEncoding encoding;
    encoding.codec = VideoCodec::h264;
    encoding.crf = highestQualityCrf;
    encoding.preset = QString::fromLatin1(highestQualityPreset);
    return encoding;
}

/// AAC at the rate and channel count of the track's first source, as a plain re-encode writes it.
AudioEncoding mixedAudioEncoding(const PlannedTrack &track, const CancelToken &cancel)
{
    const CompositionSegment &first = track.segments.first();
    return aacEncoding(MediaAsset::open(first.sourcePath, cancel).track(first.sourceTrackIndex));
}

} // namespace

void writeExport(const ExportPlan &plan, const CancelToken &cancel, std::atomic<float> &progress)
{
    Muxer muxer(plan.outputPath, plan.fileType, &cancel);
    std::vector<std::unique_ptr<TrackWriter>> writers;
    const bool reencode = plan.preset != ExportPreset::passthrough;
    // A picture drawn through a video composition is upright; a sped-up track redrawn at its own rate keeps
    // its display matrix.
    std::optional<VideoComposition> composed = reencode ? plan.videoComposition : std::nullopt;
    QTransform composedMatrix;
    if (reencode && !composed) {
        composed = frameRateKeepingComposition(plan.composition, cancel);
        for (const PlannedTrack &track : plan.tracks) {
            if (composed && track.kind == TrackKind::video) {
                composedMatrix = track.transform;
                break;
            }
        }
    }
    const bool mixAudio = reencode && needsAudioMixer(plan.composition, plan.audioMix);
    for (const PlannedTrack &track : plan.tracks) {
        if (!reencode) {
            writers.push_back(std::make_unique<CopyWriter>(track, muxer, cancel));
        } else if (track.kind == TrackKind::video) {
            if (composed)
                writers.push_back(std::make_unique<RenderedWriter<ComposedVideoTrackWriter>>(
                    plan.composition, *composed, plan.duration, renderedVideoEncoding(), composedMatrix, muxer, cancel));
            else
                writers.push_back(std::make_unique<VideoWriter>(track, muxer, cancel));
        } else if (mixAudio) {
            writers.push_back(std::make_unique<RenderedWriter<MixedAudioTrackWriter>>(
                plan.composition, plan.audioMix, plan.pitchAlgorithm, mixedAudioEncoding(track, cancel), muxer, cancel));
        } else {
            writers.push_back(std::make_unique<AudioWriter>(track, muxer, cancel, plan.pitchAlgorithm));
        }
    }
    if (writers.empty())
        throw MediaError(MediaError::Stage::write, plan.outputPath, QStringLiteral("plan export"),
                         QStringLiteral("Nothing to export."));
    muxer.start();

    const double total = std::max(plan.duration.seconds(), 1e-6);
    std::vector<bool> running(writers.size(), true);
    for (;;) {
        cancel.throwIfCancelled();
        // Step the track that lags most, so that the tracks advance together and the file interleaves.
        int lagging = -1;
        for (size_t i = 0; i < writers.size(); ++i) {
            if (running[i] && (lagging < 0 || writers[i]->position() < writers[size_t(lagging)]->position()))
                lagging = int(i);
        }
        if (lagging < 0)
            break;
        if (!writers[size_t(lagging)]->step())
            running[size_t(lagging)] = false;
        double reached = total;
        for (size_t i = 0; i < writers.size(); ++i) {
            if (running[i])
                reached = std::min(reached, writers[i]->position());
        }
        // 1.0 belongs to a completed export; until then the fraction stops just short of it.
        progress.store(float(std::clamp(reached / total, 0.0, 0.999)));
    }
    for (auto &writer : writers) {
        cancel.throwIfCancelled();
        writer->finish();
    }
    cancel.throwIfCancelled();
    muxer.finish();
}

} // namespace MediaExport
