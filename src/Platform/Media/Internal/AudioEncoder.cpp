/*
 * Encodes decoded audio frames of changing formats into one continuous stream of packets for a
 * sink. Frames are resampled to the encoder's format, collected in a FIFO and cut into blocks of
 * the encoder's frame size, since input frames rarely have that length. Two running counts in
 * output samples tie this together: m_queued is what has entered the FIFO and serves as the
 * position for limits and padding, m_encoded is what has left it and gives the timestamps. Calls
 * to append and padTo may alternate; flush comes last, because the encoder takes no more audio
 * after it.
 */
#include "Platform/Media/Internal/AudioEncoder.h"

#include "Platform/Media/MediaError.h"

extern "C" {
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <vector>

namespace MediaExport {

namespace {

[[noreturn]] void failWrite(const QString &path, const QString &operation, int code)
{
    throw MediaError(MediaError::Stage::write, path, operation, Ffmpeg::errorText(code), Ffmpeg::errorNumber(code));
}

const char *encoderName(AudioCodec codec)
{
    switch (codec) {
    case AudioCodec::aac:
        return "aac";
    case AudioCodec::alac:
        return "alac";
    case AudioCodec::pcm16:
        return "pcm_s16le";
    case AudioCodec::pcm24:
        return "pcm_s24le";
    }
    return "aac";
}

// Picks the sample format to open the encoder with: the wanted one if the encoder lists it or
// publishes no list, otherwise the first it lists. The resampler converts to whatever is chosen,
// so callers need not care.
AVSampleFormat preferredFormat(const AVCodec *codec, AudioCodec kind)
{
    // ALAC takes 16-bit planar for ordinary sources; 24-bit PCM is stored in 32-bit words.
    const AVSampleFormat wanted = kind == AudioCodec::alac ? AV_SAMPLE_FMT_S16P
        : kind == AudioCodec::pcm24                        ? AV_SAMPLE_FMT_S32
        : kind == AudioCodec::pcm16                        ? AV_SAMPLE_FMT_S16
                                                           : AV_SAMPLE_FMT_FLTP;
    if (!codec->sample_fmts)
        return wanted;
    // The list has no length; AV_SAMPLE_FMT_NONE ends it.
    for (const AVSampleFormat *format = codec->sample_fmts; *format != AV_SAMPLE_FMT_NONE; ++format) {
        if (*format == wanted)
            return wanted;
    }
    return codec->sample_fmts[0];
}

} // namespace

void AudioEncoder::FifoFree::operator()(AVAudioFifo *fifo) const
{
    av_audio_fifo_free(fifo);
}

AudioEncoder::AudioEncoder(const AudioEncoding &encoding, bool globalHeader, QString path, PacketSink sink)
    : m_encoding(encoding), m_path(std::move(path)), m_sink(std::move(sink))
{
    const AVCodec *codec = avcodec_find_encoder_by_name(encoderName(encoding.codec));
    if (!codec)
        throw MediaError(MediaError::Stage::write, m_path, QStringLiteral("find audio encoder"),
                         QStringLiteral("The %1 encoder is not available.").arg(encoderName(encoding.codec)));
    m_codec.reset(avcodec_alloc_context3(codec));
    if (!m_codec)
        failWrite(m_path, QStringLiteral("create audio encoder"), AVERROR(ENOMEM));
    AVCodecContext *context = m_codec.get();
    context->sample_rate = encoding.sampleRate > 0 ? encoding.sampleRate : 48000;
    // Channel counts outside 1 to 8 are pulled into that range: 0 becomes mono, 12 becomes 8
    // channels.
    av_channel_layout_default(&context->ch_layout, std::clamp(encoding.channels, 1, 8));
    context->sample_fmt = preferredFormat(codec, encoding.codec);
    // One tick is one sample, which lets encodeFull use its sample count directly as the
    // timestamp.
    context->time_base = AVRational{1, context->sample_rate};
    if (encoding.codec == AudioCodec::aac) {
        context->bit_rate = encoding.bitRate;
        context->profile = FF_PROFILE_AAC_LOW;
    }
    if (encoding.codec == AudioCodec::pcm24)
        context->bits_per_raw_sample = 24;
    // Puts the codec's setup data into the context's extradata instead of the packets. It has to
    // be set before the encoder is opened, and describe() then copies the data to the stream.
    if (globalHeader)
        context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    const int opened = avcodec_open2(context, codec, nullptr);
    if (opened < 0)
        failWrite(m_path, QStringLiteral("open audio encoder"), opened);
    // Codecs without a fixed frame size (PCM) take blocks of any length.
    m_frameSize = context->frame_size > 0 ? context->frame_size : 4096;
    // Two frames are just the starting size; av_audio_fifo_write enlarges the FIFO when more
    // arrives.
    m_fifo.reset(av_audio_fifo_alloc(context->sample_fmt, context->ch_layout.nb_channels, m_frameSize * 2));
    if (!m_fifo)
        failWrite(m_path, QStringLiteral("create audio encoder"), AVERROR(ENOMEM));
}

AudioEncoder::~AudioEncoder()
{
    // A channel layout is a plain C struct that may own memory, so nothing else would release it.
    av_channel_layout_uninit(&m_resamplerLayout);
}

void AudioEncoder::describe(AVStream *stream) const
{
    const int result = avcodec_parameters_from_context(stream->codecpar, m_codec.get());
    if (result < 0)
        failWrite(m_path, QStringLiteral("describe audio stream"), result);
    // The muxer may pick another time base when it writes its header. Packets reach the sink in
    // the encoder's time base, so they have to be converted from timeBase() to the stream's.
    stream->time_base = m_codec->time_base;
}

AVRational AudioEncoder::timeBase() const
{
    return m_codec->time_base;
}

int AudioEncoder::sampleRate() const
{
    return m_codec->sample_rate;
}

// Queues a frame's audio up to `limit`, a position in output samples counted from the start of the
// stream, not a length for this frame. Once m_queued has reached it, further frames are ignored.
void AudioEncoder::append(const AVFrame *frame, int64_t limit)
{
    if (m_queued >= limit || frame->nb_samples <= 0)
        return;
    // The resampler is kept while format, rate and layout stay the same, because it carries filter
    // history from frame to frame; rebuilding it needlessly would break the sound at the joins.
    const bool sameInput = m_resampler && m_resamplerFormat == frame->format && m_resamplerRate == frame->sample_rate
        && av_channel_layout_compare(&m_resamplerLayout, &frame->ch_layout) == 0;
    if (!sameInput) {
        if (m_resampler)
            resampleInto(nullptr, limit); // what the old resampler still holds belongs before this frame
        SwrContext *allocated = nullptr;
        AVCodecContext *context = m_codec.get();
        // FFmpeg 5.1 declares the input layout non-const although it only reads it.
        int result = swr_alloc_set_opts2(&allocated, &context->ch_layout, context->sample_fmt,
                                         context->sample_rate, const_cast<AVChannelLayout *>(&frame->ch_layout), AVSampleFormat(frame->format),
                                         frame->sample_rate, 0, nullptr);
        Ffmpeg::SwrPtr resampler(allocated);
        if (result >= 0)
            result = swr_init(resampler.get());
        if (result < 0)
            failWrite(m_path, QStringLiteral("resample audio"), result);
        // The members change after swr_init has succeeded, so a failed setup leaves the former
        // resampler and its description matching each other.
        m_resampler = std::move(resampler);
        m_resamplerFormat = frame->format;
        m_resamplerRate = frame->sample_rate;
        av_channel_layout_uninit(&m_resamplerLayout);
        av_channel_layout_copy(&m_resamplerLayout, &frame->ch_layout);
    }
    resampleInto(frame, limit);
}

// Converts one frame, or with null drains what the resampler holds back, and queues the result up
// to `limit`. Needs m_resampler to be set.
void AudioEncoder::resampleInto(const AVFrame *frame, int64_t limit)
{
    AVCodecContext *context = m_codec.get();
    const int inputSamples = frame ? frame->nb_samples : 0;
    // An upper bound that counts samples buffered from earlier frames too, so the output can
    // exceed what this frame alone would give.
    const int capacity = swr_get_out_samples(m_resampler.get(), inputSamples) + 32;
    if (capacity <= 0)
        return;
    // One pointer per channel, as planar formats need; interleaved formats use just the first.
    std::vector<uint8_t *> planes(size_t(std::max(1, context->ch_layout.nb_channels)), nullptr);
    int lineSize = 0;
    int result = av_samples_alloc(planes.data(), &lineSize, context->ch_layout.nb_channels, capacity,
                                  context->sample_fmt, 0);
    if (result < 0)
        failWrite(m_path, QStringLiteral("resample audio"), result);
    const int converted = swr_convert(m_resampler.get(), planes.data(), capacity,
                                      frame ? const_cast<const uint8_t **>(frame->extended_data) : nullptr,
                                      inputSamples);
    if (converted > 0) {
        // Cuts the block at the limit: with 47500 queued, a limit of 48000 and 1115 converted, 500
        // are kept. At or past the limit nothing is queued and the converted samples are dropped.
        const int64_t keep = std::min<int64_t>(converted, limit - m_queued);
        if (keep > 0) {
            result = av_audio_fifo_write(m_fifo.get(), reinterpret_cast<void **>(planes.data()), int(keep));
            if (result >= 0)
                m_queued += keep;
        }
    }
    // av_samples_alloc makes one block for all planes, so freeing the first pointer frees them
    // all. It happens before the error checks because these raw pointers have no owner to release
    // them on a throw.
    av_freep(&planes[0]);
    if (converted < 0)
        failWrite(m_path, QStringLiteral("resample audio"), converted);
    if (result < 0)
        failWrite(m_path, QStringLiteral("queue audio"), result);
    encodeFull(false);
}

// Adds silence until m_queued reaches `target`; does nothing if it is already there. It goes in
// blocks of at most one encoder frame, so a long gap needs little memory: from 1000 to 3000 with
// frames of 1024 it queues 1024, then 976.
void AudioEncoder::padTo(int64_t target)
{
    AVCodecContext *context = m_codec.get();
    while (m_queued < target) {
        const int count = int(std::min<int64_t>(target - m_queued, m_frameSize));
        std::vector<uint8_t *> planes(size_t(std::max(1, context->ch_layout.nb_channels)), nullptr);
        int result = av_samples_alloc(planes.data(), nullptr, context->ch_layout.nb_channels, count,
                                      context->sample_fmt, 0);
        if (result < 0)
            failWrite(m_path, QStringLiteral("queue audio"), result);
        av_samples_set_silence(planes.data(), 0, count, context->ch_layout.nb_channels, context->sample_fmt);
        result = av_audio_fifo_write(m_fifo.get(), reinterpret_cast<void **>(planes.data()), count);
        av_freep(&planes[0]);
        if (result < 0)
            failWrite(m_path, QStringLiteral("queue audio"), result);
        m_queued += count;
        encodeFull(false);
    }
}

void AudioEncoder::flush()
{
    if (m_resampler)
        resampleInto(nullptr, m_queued); // a resampler's tail past the last sample asked for is dropped
    encodeFull(true);
    send(nullptr);
}

// Encodes whole frames while the FIFO has enough, and with `final` also the shorter rest. With
// 2500 samples and frames of 1024, two frames go out and 452 samples wait for more audio, or go
// out as a short third frame when `final` is set.
void AudioEncoder::encodeFull(bool final)
{
    AVCodecContext *context = m_codec.get();
    while (av_audio_fifo_size(m_fifo.get()) >= m_frameSize
           || (final && av_audio_fifo_size(m_fifo.get()) > 0)) {
        const int count = std::min(av_audio_fifo_size(m_fifo.get()), m_frameSize);
        Ffmpeg::FramePtr frame = Ffmpeg::makeFrame();
        frame->nb_samples = count;
        frame->format = context->sample_fmt;
        frame->sample_rate = context->sample_rate;
        av_channel_layout_copy(&frame->ch_layout, &context->ch_layout);
        int result = av_frame_get_buffer(frame.get(), 0);
        if (result >= 0)
            result = av_audio_fifo_read(m_fifo.get(), reinterpret_cast<void **>(frame->data), count);
        if (result < 0)
            failWrite(m_path, QStringLiteral("encode audio"), result);
        // The timestamp is the position of the frame's first sample, so it is set before the count
        // moves on: 0, 1024, 2048 and so on.
        frame->pts = m_encoded;
        m_encoded += count;
        send(frame.get());
    }
}

// Hands one frame to the encoder, or null to end the stream, then passes on each packet that is
// ready. One frame may yield no packet or several, as encoders can hold audio back.
void AudioEncoder::send(AVFrame *frame)
{
    int result = avcodec_send_frame(m_codec.get(), frame);
    // EOF in answer to null means the encoder was already ended, so a repeated flush is harmless;
    // for a real frame it is an error.
    if (result < 0 && !(frame == nullptr && result == AVERROR_EOF))
        failWrite(m_path, QStringLiteral("encode audio"), result);
    Ffmpeg::PacketPtr packet = Ffmpeg::makePacket();
    for (;;) {
        result = avcodec_receive_packet(m_codec.get(), packet.get());
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return;
        if (result < 0)
            failWrite(m_path, QStringLiteral("encode audio"), result);
        m_sink(packet.get());
        // The packet is reused for the next round, so its data is valid just during the sink's
        // call; a sink that keeps it must take its own reference or move the contents out.
        av_packet_unref(packet.get());
    }
}

} // namespace MediaExport
