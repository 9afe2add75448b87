#include "Platform/Media/PcmFileWriter.h"

#include "Platform/Media/Internal/MediaInternals.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

struct PcmFileWriter::Private {
    QString path;
    int sampleRate = 0;
    int channels = 0;
    SampleFormat sampleFormat = SampleFormat::s16;
    Ffmpeg::OutputPtr output;
    Ffmpeg::CodecContextPtr encoder;
    Ffmpeg::PacketPtr packet;
    AVStream *stream = nullptr; // owned by output
    int64_t samplesWritten = 0;

    [[noreturn]] void fail(const QString &operation, const QString &reason) const
    {
        throw MediaError(MediaError::Stage::write, path, operation, reason);
    }

    /// Makes the file, failing when anything is already there (checking first and creating later would let
    /// a file appear in between and be overwritten).
    void createExclusively() const
    {
        const int descriptor =
            ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor < 0)
            fail(QStringLiteral("create output"), errno == EEXIST ? QStringLiteral("a file already exists there")
                                                                  : QString::fromLocal8Bit(std::strerror(errno)));
        ::close(descriptor);
    }

    void send(AVFrame *frame)
    {
        int result = avcodec_send_frame(encoder.get(), frame);
        if (result < 0)
            fail(QStringLiteral("encode samples"), Ffmpeg::errorText(result));
        for (;;) {
            result = avcodec_receive_packet(encoder.get(), packet.get());
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
                return;
            if (result < 0)
                fail(QStringLiteral("encode samples"), Ffmpeg::errorText(result));
            av_packet_rescale_ts(packet.get(), encoder->time_base, stream->time_base);
            packet->stream_index = stream->index;
            result = av_interleaved_write_frame(output.get(), packet.get());
            if (result < 0)
                fail(QStringLiteral("write samples"), Ffmpeg::errorText(result));
        }
    }
};

PcmFileWriter::PcmFileWriter(const QString &path, int sampleRate, int channels, Target target, Samples samples)
    : d(std::make_unique<Private>())
{
    d->path = path;
    d->sampleRate = sampleRate;
    d->channels = channels;
    const bool isFloat = samples == Samples::float32;
    d->sampleFormat = isFloat ? SampleFormat::flt : SampleFormat::s16;

    const QString extension = QFileInfo(path).suffix().toLower();
    const char *muxer = nullptr;
    AVCodecID codecID = AV_CODEC_ID_NONE;
    if (extension == QLatin1String("wav")) {
        muxer = "wav";
        codecID = isFloat ? AV_CODEC_ID_PCM_F32LE : AV_CODEC_ID_PCM_S16LE;
    } else if ((extension == QLatin1String("aiff") || extension == QLatin1String("aif")) && !isFloat) {
        muxer = "aiff";
        codecID = AV_CODEC_ID_PCM_S16BE;
    } else {
        d->fail(QStringLiteral("choose container"),
                QStringLiteral("no %1 container for \"%2\"").arg(isFloat ? "float" : "16-bit", extension));
    }
    const QFileInfo existing(path);
    if (target == Target::newFile && (existing.exists() || existing.isSymLink()))
        d->fail(QStringLiteral("create output"), QStringLiteral("a file already exists there"));
    if (target == Target::existingEmptyFile && (!existing.isFile() || existing.isSymLink()))
        d->fail(QStringLiteral("open output"), QStringLiteral("no regular file there"));

    const QByteArray url = "file:" + existing.absoluteFilePath().toUtf8();
    AVFormatContext *raw = nullptr;
    int result = avformat_alloc_output_context2(&raw, nullptr, muxer, url.constData());
    if (result < 0 || !raw)
        d->fail(QStringLiteral("create output"), Ffmpeg::errorText(result));
    d->output.reset(raw);

    const AVCodec *codec = avcodec_find_encoder(codecID);
    d->encoder.reset(codec ? avcodec_alloc_context3(codec) : nullptr);
    if (!d->encoder)
        d->fail(QStringLiteral("create encoder"), QStringLiteral("no PCM encoder"));
    d->encoder->sample_fmt = isFloat ? AV_SAMPLE_FMT_FLT : AV_SAMPLE_FMT_S16;
    d->encoder->sample_rate = sampleRate;
    av_channel_layout_default(&d->encoder->ch_layout, channels);
    d->encoder->time_base = AVRational{1, sampleRate};
    result = avcodec_open2(d->encoder.get(), codec, nullptr);
    if (result < 0)
        d->fail(QStringLiteral("open encoder"), Ffmpeg::errorText(result));

    d->stream = avformat_new_stream(d->output.get(), nullptr);
    if (!d->stream)
        throw std::bad_alloc();
    d->stream->time_base = d->encoder->time_base;
    result = avcodec_parameters_from_context(d->stream->codecpar, d->encoder.get());
    if (result < 0)
        d->fail(QStringLiteral("create stream"), Ffmpeg::errorText(result));

    if (target == Target::newFile)
        d->createExclusively();
    // Opening an existing file for writing truncates it and keeps its mode.
    result = avio_open(&d->output->pb, url.constData(), AVIO_FLAG_WRITE);
    if (result < 0)
        d->fail(QStringLiteral("open output"), Ffmpeg::errorText(result));
    result = avformat_write_header(d->output.get(), nullptr);
    if (result < 0)
        d->fail(QStringLiteral("write header"), Ffmpeg::errorText(result));
    d->packet = Ffmpeg::makePacket();
    if (!d->packet)
        throw std::bad_alloc();
}

PcmFileWriter::~PcmFileWriter() = default;

void PcmFileWriter::append(const AudioBuffer &buffer)
{
    if (buffer.isNull() || buffer.format() != d->sampleFormat || buffer.sampleRate() != d->sampleRate
        || buffer.channels() != d->channels)
        d->fail(QStringLiteral("append samples"),
                QStringLiteral("expected interleaved %1 samples at %2 Hz in %3 channels")
                    .arg(d->sampleFormat == SampleFormat::flt ? QStringLiteral("float") : QStringLiteral("16-bit"))
                    .arg(d->sampleRate)
                    .arg(d->channels));
    // A new reference to the block's samples, so its timestamp can be set without touching the caller's.
    const Ffmpeg::FramePtr frame(av_frame_clone(Ffmpeg::frameOf(buffer)));
    if (!frame)
        throw std::bad_alloc();
    frame->pts = d->samplesWritten;
    d->samplesWritten += frame->nb_samples;
    d->send(frame.get());
}

void PcmFileWriter::finish()
{
    d->send(nullptr);
    const int result = av_write_trailer(d->output.get());
    if (result < 0)
        d->fail(QStringLiteral("finish file"), Ffmpeg::errorText(result));
}
