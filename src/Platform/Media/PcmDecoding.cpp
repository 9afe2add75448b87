#include "Platform/Media/PcmDecoding.h"

#include "Platform/Media/Internal/MediaInternals.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace PcmDecoding {

namespace {

/// A 16-bit PCM file being written: muxer, encoder and stream, closed (not finished) when dropped.
class PcmFile {
public:
    PcmFile(const QString &path, int sampleRate, int channels) : m_path(path)
    {
        const QString extension = QFileInfo(path).suffix().toLower();
        const char *muxer = nullptr;
        AVCodecID codecID = AV_CODEC_ID_NONE;
        if (extension == QLatin1String("wav")) {
            muxer = "wav";
            codecID = AV_CODEC_ID_PCM_S16LE;
        } else if (extension == QLatin1String("aiff") || extension == QLatin1String("aif")) {
            muxer = "aiff";
            codecID = AV_CODEC_ID_PCM_S16BE;
        } else {
            fail(QStringLiteral("choose container"), QStringLiteral("unknown extension \"%1\"").arg(extension));
        }
        if (QFileInfo::exists(path))
            fail(QStringLiteral("create output"), QStringLiteral("a file already exists there"));

        const QByteArray url = "file:" + QFileInfo(path).absoluteFilePath().toUtf8();
        AVFormatContext *raw = nullptr;
        int result = avformat_alloc_output_context2(&raw, nullptr, muxer, url.constData());
        if (result < 0 || !raw)
            fail(QStringLiteral("create output"), Ffmpeg::errorText(result));
        m_output.reset(raw);

        const AVCodec *codec = avcodec_find_encoder(codecID);
        m_encoder.reset(codec ? avcodec_alloc_context3(codec) : nullptr);
        if (!m_encoder)
            fail(QStringLiteral("create encoder"), QStringLiteral("no 16-bit PCM encoder"));
        m_encoder->sample_fmt = AV_SAMPLE_FMT_S16;
        m_encoder->sample_rate = sampleRate;
        av_channel_layout_default(&m_encoder->ch_layout, channels);
        m_encoder->time_base = AVRational{1, sampleRate};
        result = avcodec_open2(m_encoder.get(), codec, nullptr);
        if (result < 0)
            fail(QStringLiteral("open encoder"), Ffmpeg::errorText(result));

        m_stream = avformat_new_stream(m_output.get(), nullptr);
        if (!m_stream)
            throw std::bad_alloc();
        m_stream->time_base = m_encoder->time_base;
        result = avcodec_parameters_from_context(m_stream->codecpar, m_encoder.get());
        if (result < 0)
            fail(QStringLiteral("create stream"), Ffmpeg::errorText(result));

        result = avio_open(&m_output->pb, url.constData(), AVIO_FLAG_WRITE);
        if (result < 0)
            fail(QStringLiteral("create output"), Ffmpeg::errorText(result));
        result = avformat_write_header(m_output.get(), nullptr);
        if (result < 0)
            fail(QStringLiteral("write header"), Ffmpeg::errorText(result));
        m_packet = Ffmpeg::makePacket();
        if (!m_packet)
            throw std::bad_alloc();
    }

    void write(AVFrame *frame)
    {
        frame->pts = m_samplesWritten;
        m_samplesWritten += frame->nb_samples;
        send(frame);
    }

    /// Flushes the encoder and writes the trailer (the header's sizes); the file is closed when dropped.
    void finish()
    {
        send(nullptr);
        const int result = av_write_trailer(m_output.get());
        if (result < 0)
            fail(QStringLiteral("finish file"), Ffmpeg::errorText(result));
    }

private:
    [[noreturn]] void fail(const QString &operation, const QString &reason) const
    {
        throw MediaError(MediaError::Stage::write, m_path, operation, reason);
    }

    void send(AVFrame *frame)
    {
        int result = avcodec_send_frame(m_encoder.get(), frame);
        if (result < 0)
            fail(QStringLiteral("encode samples"), Ffmpeg::errorText(result));
        for (;;) {
            result = avcodec_receive_packet(m_encoder.get(), m_packet.get());
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
                return;
            if (result < 0)
                fail(QStringLiteral("encode samples"), Ffmpeg::errorText(result));
            av_packet_rescale_ts(m_packet.get(), m_encoder->time_base, m_stream->time_base);
            m_packet->stream_index = m_stream->index;
            result = av_interleaved_write_frame(m_output.get(), m_packet.get());
            if (result < 0)
                fail(QStringLiteral("write samples"), Ffmpeg::errorText(result));
        }
    }

    QString m_path;
    Ffmpeg::OutputPtr m_output;
    Ffmpeg::CodecContextPtr m_encoder;
    Ffmpeg::PacketPtr m_packet;
    AVStream *m_stream = nullptr; // owned by m_output
    int64_t m_samplesWritten = 0;
};

} // namespace

int outputSampleRate(int trackSampleRate)
{
    return trackSampleRate > 0 ? trackSampleRate : 44100;
}

int outputChannels(int trackChannels)
{
    return trackChannels <= 0 ? 2 : std::min(trackChannels, 2);
}

void decodeToFile(const QString &sourcePath, int trackIndex, const QString &outputPath,
                  const std::function<void(double)> &progress, const CancelToken &cancel)
{
    const auto report = [&progress](double fraction) {
        if (progress)
            progress(fraction);
    };
    const MediaAsset asset = MediaAsset::open(sourcePath, cancel);
    const double duration = asset.durationSeconds().value_or(0.0);
    const std::optional<MediaTrack> track = asset.track(trackIndex);
    if (!track || track->kind != TrackKind::audio)
        throw MediaError(MediaError::Stage::read, sourcePath, QStringLiteral("select track"),
                         QStringLiteral("track %1 is not audio").arg(trackIndex));

    MediaReader::AudioSettings settings;
    settings.sampleFormat = SampleFormat::s16;
    settings.sampleRate = outputSampleRate(track->sampleRate);
    settings.channels = outputChannels(track->channels);
    MediaReader reader = MediaReader::audio(sourcePath, trackIndex, settings, cancel);

    PcmFile file(outputPath, *settings.sampleRate, *settings.channels);
    for (;;) {
        cancel.throwIfCancelled();
        std::optional<AudioBuffer> buffer = reader.nextAudioBuffer();
        if (!buffer)
            break;
        file.write(Ffmpeg::frameOf(*buffer));
        const double seconds = buffer->time().seconds();
        if (duration > 0 && std::isfinite(seconds))
            report(std::clamp(seconds / duration, 0.0, 1.0));
    }
    cancel.throwIfCancelled();
    file.finish();
    report(1.0);
}

} // namespace PcmDecoding
