/*
 * Drives one libavcodec video encoder from raw pictures to finished packets. The constructor picks
 * and opens the encoder, after which `describe` can fill the muxer's stream. `encode` rescales the
 * time, converts the picture if its format or size differs, sends it and drains whatever packets
 * are ready into the sink; `flush` ends the stream and drains the rest. Encoders may delay and
 * reorder pictures, so display durations wait in a map keyed by pts until the matching packet
 * appears.
 */
#include "Platform/Media/Internal/VideoEncoder.h"

#include "Platform/Media/MediaError.h"

#include <algorithm>
#include <climits>

extern "C" {
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
}

namespace MediaExport {

namespace {

[[noreturn]] void failWrite(const QString &path, const QString &operation, int code)
{
    throw MediaError(MediaError::Stage::write, path, operation, Ffmpeg::errorText(code), Ffmpeg::errorNumber(code));
}

// A missing name and one FFmpeg does not know both end as `unspecified`, so an odd colour tag
// never stops an export. The UTF-8 temporary lives until the call returns.
template <typename Enum>
Enum colorValue(const std::optional<QString> &name, int (*fromName)(const char *), Enum unspecified)
{
    if (!name)
        return unspecified;
    const int value = fromName(name->toUtf8().constData());
    return value < 0 ? unspecified : Enum(value);
}

} // namespace

VideoEncoder::VideoEncoder(const VideoEncoding &encoding, bool globalHeader, QString path, PacketSink sink)
    : m_encoding(encoding), m_path(std::move(path)), m_sink(std::move(sink))
{
    const bool proRes = encoding.codec == VideoCodec::proRes422;
    const bool hevc = encoding.codec == VideoCodec::hevc || encoding.codec == VideoCodec::hevcMain10;
    const char *encoderName = proRes ? "prores_ks" : hevc ? "libx265" : "libx264";
    const AVCodec *codec = avcodec_find_encoder_by_name(encoderName);
    if (!codec)
        throw MediaError(MediaError::Stage::write, m_path, QStringLiteral("find video encoder"),
                         QStringLiteral("The %1 encoder is not available.").arg(QString::fromLatin1(encoderName)));
    m_codec.reset(avcodec_alloc_context3(codec));
    if (!m_codec)
        failWrite(m_path, QStringLiteral("create video encoder"), AVERROR(ENOMEM));

    AVCodecContext *context = m_codec.get();
    context->width = encoding.size.width();
    context->height = encoding.size.height();
    context->pix_fmt = proRes                                       ? AV_PIX_FMT_YUV422P10LE
                       : encoding.codec == VideoCodec::hevcMain10 ? AV_PIX_FMT_YUV420P10LE
                                                                   : AV_PIX_FMT_YUV420P;
    context->time_base = AVRational{encoding.timeBase.num, encoding.timeBase.den};
    // 30000/1001 frames per second gives 59.94 + 0.5, cut to 60. At 0.2 the sum is 0.9, cut to 0,
    // and the maximum lifts it to 1.
    if (encoding.frameRate.isValid()) {
        context->framerate = AVRational{encoding.frameRate.num, encoding.frameRate.den};
        // A key frame at least every two seconds keeps seeking and later pass-through cuts cheap.
        context->gop_size = std::max(1, int(2 * encoding.frameRate.toDouble() + 0.5));
    }
    context->sample_aspect_ratio = AVRational{1, 1};
    context->color_primaries = colorValue(encoding.color.primaries, av_color_primaries_from_name,
                                          AVCOL_PRI_UNSPECIFIED);
    context->color_trc = colorValue(encoding.color.transfer, av_color_transfer_from_name, AVCOL_TRC_UNSPECIFIED);
    context->colorspace = colorValue(encoding.color.matrix, av_color_space_from_name, AVCOL_SPC_UNSPECIFIED);
    // Unlike the other three, the range falls back to a definite value, limited range.
    context->color_range = colorValue(encoding.color.range, av_color_range_from_name, AVCOL_RANGE_MPEG);
    // Has to be set before the encoder opens, because that is when the parameter sets are
    // produced.
    if (globalHeader)
        context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    context->thread_count = 0; // as many threads as the machine has cores, as each encoder chooses them

    AVDictionary *options = nullptr;
    if (proRes) {
        av_dict_set(&options, "profile", "standard", 0); // ProRes 422, profile 2
        av_dict_set(&options, "vendor", "apl0", 0);      // the vendor every player expects in the sample entry
        // The tag 'apcn' names the same ProRes flavour as the "standard" profile above; change
        // both together.
        context->codec_tag = MKTAG('a', 'p', 'c', 'n');
    } else {
        av_dict_set(&options, "preset", encoding.preset.toUtf8().constData(), 0);
        // A bit rate and constant quality exclude each other: with a bit rate `crf` is not used,
        // and without one the maximum rate and buffer size are ignored.
        if (encoding.bitRate) {
            context->bit_rate = *encoding.bitRate;
            if (encoding.maxBitRate)
                context->rc_max_rate = *encoding.maxBitRate;
            // The field is an int, so a buffer of 3000000000 bits is held at 2147483647 instead of
            // wrapping to a negative size.
            if (encoding.bufferBits)
                context->rc_buffer_size = int(std::min<qint64>(*encoding.bufferBits, INT_MAX));
        } else {
            av_dict_set(&options, "crf", QByteArray::number(encoding.crf).constData(), 0);
        }
    }
    if (!hevc && !proRes)
        av_dict_set(&options, "x264-params", "log=-1", 0); // x264's statistics are of no use to anyone here
    if (hevc) {
        av_dict_set(&options, "x265-params", "log-level=error", 0);
        if (encoding.codec == VideoCodec::hevcMain10)
            av_dict_set(&options, "profile", "main10", 0);
        // 'hvc1' is the sample entry players on every platform accept for HEVC in MPEG-4.
        context->codec_tag = MKTAG('h', 'v', 'c', '1');
    }
    // Opening takes the options it knows out of the dictionary and leaves the rest in it, so it is
    // freed on success and failure alike, before the throw.
    const int opened = avcodec_open2(context, codec, &options);
    av_dict_free(&options);
    if (opened < 0)
        failWrite(m_path, QStringLiteral("open video encoder"), opened);
    // Only an empty shell; `converted` gives it a buffer when a picture first needs converting.
    m_converted = Ffmpeg::makeFrame();
}

VideoEncoder::~VideoEncoder() = default;

// Call it before the muxer writes its header. Writing the header may replace the stream's time
// base, while packets keep coming in the encoder's, so rescale them from `timeBase()`.
void VideoEncoder::describe(AVStream *stream) const
{
    const int result = avcodec_parameters_from_context(stream->codecpar, m_codec.get());
    if (result < 0)
        failWrite(m_path, QStringLiteral("describe video stream"), result);
    stream->time_base = m_codec->time_base;
    if (m_encoding.frameRate.isValid())
        stream->avg_frame_rate = m_codec->framerate;
}

AVRational VideoEncoder::timeBase() const
{
    return m_codec->time_base;
}

void VideoEncoder::encode(const AVFrame *frame, AVRational from, int64_t duration)
{
    AVCodecContext *context = m_codec.get();
    // Rescaling rounds to the nearest tick. From milliseconds to 1/30 s, 33 and 40 both become 1,
    // so the second picture is dropped below. Encoders need strictly rising times.
    const int64_t pts = av_rescale_q(frame->pts, from, context->time_base);
    if (pts <= m_lastPts)
        return; // two source frames landed on one output tick; the later one adds nothing visible
    m_lastPts = pts;

    // Pictures that already fit skip the scaler and are sent without copying their samples.
    const bool convert = frame->format != context->pix_fmt || frame->width != context->width
        || frame->height != context->height;
    const AVFrame *input = convert ? converted(frame) : frame;

    Ffmpeg::FramePtr sent = Ffmpeg::makeFrame();
    av_frame_ref(sent.get(), input);
    sent->pts = pts;
    // A decoded picture still carries the type it had in its source, and the encoder would take
    // that as an order, for instance to make a key frame.
    sent->pict_type = AV_PICTURE_TYPE_NONE;
    // Relabels the picture with the stream's colour description; the samples stay as they are.
    sent->color_primaries = context->color_primaries;
    sent->color_trc = context->color_trc;
    sent->colorspace = context->colorspace;
    sent->color_range = context->color_range;
    // Stored before sending, because `drain` may need it straight away. Short durations can round
    // to 0, such as 10 ms in 1/30 s ticks, so at least one tick is kept.
    m_durations[pts] = std::max<int64_t>(1, av_rescale_q(duration, from, context->time_base));
    // The encoder is not full here: the previous call drained it until it asked for more input.
    const int result = avcodec_send_frame(context, sent.get());
    if (result < 0)
        failWrite(m_path, QStringLiteral("encode video"), result);
    drain();
}

void VideoEncoder::prepareScaler(const AVFrame *frame)
{
    const AVCodecContext *context = m_codec.get();
    // Size and format decide whether the scaler can be reused; the output side is fixed once the
    // encoder is open.
    const ScalerInput given{frame->width, frame->height, frame->format};
    if (m_scaler && given == m_scalerInput)
        return;
    m_scaler.reset(sws_alloc_context());
    if (!m_scaler)
        failWrite(m_path, QStringLiteral("convert picture"), AVERROR(ENOMEM));
    SwsContext *scaler = m_scaler.get();
    // These options take effect only if set before `sws_init_context`.
    av_opt_set_int(scaler, "srcw", frame->width, 0);
    av_opt_set_int(scaler, "srch", frame->height, 0);
    av_opt_set_int(scaler, "src_format", frame->format, 0);
    av_opt_set_int(scaler, "dstw", context->width, 0);
    av_opt_set_int(scaler, "dsth", context->height, 0);
    av_opt_set_int(scaler, "dst_format", context->pix_fmt, 0);
    av_opt_set_int(scaler, "sws_flags", SWS_BICUBIC, 0);
    // The encoder waits for every picture, so a single-threaded conversion would hold up all of its threads.
    av_opt_set_int(scaler, "threads", 0, 0);
    const int result = sws_init_context(scaler, nullptr, nullptr);
    if (result < 0) {
        // Dropping the failed scaler makes the next call build a new one instead of reusing it.
        m_scaler.reset();
        failWrite(m_path, QStringLiteral("convert picture"), result);
    }
    const AVPixFmtDescriptor *format = av_pix_fmt_desc_get(AVPixelFormat(frame->format));
    if (format && (format->flags & AV_PIX_FMT_FLAG_RGB) && context->colorspace != AVCOL_SPC_UNSPECIFIED) {
        // RGB is turned into Y'CbCr with the matrix the stream is tagged with (swscale would take BT.601).
        const int *matrix = sws_getCoefficients(context->colorspace);
        // The source is full-range RGB (1); the target follows the stream's range. The last three
        // numbers leave brightness, contrast and saturation neutral, 1 << 16 being 1.0.
        sws_setColorspaceDetails(scaler, matrix, 1, matrix, context->color_range == AVCOL_RANGE_JPEG ? 1 : 0, 0,
                                 1 << 16, 1 << 16);
    }
    m_scalerInput = given;
}

const AVFrame *VideoEncoder::converted(const AVFrame *frame)
{
    prepareScaler(frame);
    // The picture's buffer is reused once the encoder has let go of the previous one; a new one otherwise.
    AVFrame *target = m_converted.get();
    // The encoder may still hold a reference to the last picture, for lookahead for instance.
    // Writing into it would alter a queued frame; unreferencing gives up only our share.
    if (target->buf[0] && !av_frame_is_writable(target))
        av_frame_unref(target);
    if (!target->buf[0]) {
        target->format = m_codec->pix_fmt;
        target->width = m_codec->width;
        target->height = m_codec->height;
        const int result = av_frame_get_buffer(target, 0);
        if (result < 0)
            failWrite(m_path, QStringLiteral("convert picture"), result);
    }
    const int result = sws_scale_frame(m_scaler.get(), target, frame);
    if (result < 0)
        failWrite(m_path, QStringLiteral("convert picture"), result);
    return target;
}

// A null frame tells the encoder that no more input comes. AVERROR_EOF means it was told before,
// which is no failure.
void VideoEncoder::flush()
{
    const int result = avcodec_send_frame(m_codec.get(), nullptr);
    if (result < 0 && result != AVERROR_EOF)
        failWrite(m_path, QStringLiteral("encode video"), result);
    drain();
}

void VideoEncoder::drain()
{
    Ffmpeg::PacketPtr packet = Ffmpeg::makePacket();
    for (;;) {
        const int result = avcodec_receive_packet(m_codec.get(), packet.get());
        // EAGAIN means the encoder wants more input, EOF that it is empty after a flush.
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return;
        if (result < 0)
            failWrite(m_path, QStringLiteral("encode video"), result);
        // Looked up by pts since packets come in decoding order, not display order. Erasing keeps
        // the map down to the pictures still inside the encoder.
        if (const auto found = m_durations.find(packet->pts); found != m_durations.end()) {
            packet->duration = found->second;
            m_durations.erase(found);
        }
        // The packet is lent for this call only; a sink that wants the data later must take its
        // own reference or move it out.
        m_sink(packet.get());
        av_packet_unref(packet.get());
    }
}

} // namespace MediaExport
