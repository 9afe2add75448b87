/*
 * Writes interleaved PCM blocks to a WAV or AIFF file through an FFmpeg encoder and muxer. The
 * constructor picks both from the file extension and the sample type, and hands the encoder to the
 * output file once it is open. Each appended block is checked against the format fixed at
 * construction and stamped with a running sample count. Finishing drains the encoder and then
 * completes the file, so it has to follow the last append.
 */
#include "Platform/Media/PcmFileWriter.h"

#include "Platform/Media/Internal/EncodedFile.h"
#include "Platform/Media/Internal/MediaInternals.h"

#include <QFileInfo>

#include <optional>

struct PcmFileWriter::Private {
    QString path;
    int sampleRate = 0;
    int channels = 0;
    SampleFormat sampleFormat = SampleFormat::s16;
    Ffmpeg::CodecContextPtr encoder; // declared before `file`, so it outlives it
    std::optional<Ffmpeg::EncodedFile> file;
    int64_t samplesWritten = 0;

    [[noreturn]] void fail(const QString &operation, const QString &reason) const
    {
        throw MediaError(MediaError::Stage::write, path, operation, reason);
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

    // Only the part after the last dot counts, in any case: "Take.1.WAV" gives "wav". Float
    // samples with an AIFF extension match neither branch and end in the failure below.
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
    d->file.emplace(path, target == Target::newFile, muxer, QStringLiteral("output"));

    const AVCodec *codec = avcodec_find_encoder(codecID);
    d->encoder.reset(codec ? avcodec_alloc_context3(codec) : nullptr);
    if (!d->encoder)
        d->fail(QStringLiteral("create encoder"), QStringLiteral("no PCM encoder"));
    d->encoder->sample_fmt = isFloat ? AV_SAMPLE_FMT_FLT : AV_SAMPLE_FMT_S16;
    d->encoder->sample_rate = sampleRate;
    av_channel_layout_default(&d->encoder->ch_layout, channels);
    // One tick is one sample, so timestamps are plain sample counts: at 44,100 Hz a timestamp of
    // 44,100 is one second.
    d->encoder->time_base = AVRational{1, sampleRate};
    const int result = avcodec_open2(d->encoder.get(), codec, nullptr);
    if (result < 0)
        d->fail(QStringLiteral("open encoder"), Ffmpeg::errorText(result));
    d->file->open(d->encoder.get());
}

PcmFileWriter::~PcmFileWriter() = default;

void PcmFileWriter::append(const AudioBuffer &buffer)
{
    // Nothing is converted here: a block that differs from the opened encoder in format, rate or
    // channel count is refused before the sample count moves.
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
    // The count is per channel: two stereo blocks of 1,024 samples get timestamps 0 and 1,024, and
    // leave the count at 2,048.
    frame->pts = d->samplesWritten;
    d->samplesWritten += frame->nb_samples;
    d->file->encode(frame.get(), QStringLiteral("samples"));
}

void PcmFileWriter::finish()
{
    // A null frame tells the encoder that no more input comes; this must happen before the file is
    // completed, or samples still held would miss it.
    d->file->encode(nullptr, QStringLiteral("samples"));
    d->file->finish();
}
