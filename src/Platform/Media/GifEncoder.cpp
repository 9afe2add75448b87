#include "Platform/Media/GifEncoder.h"

#include "Platform/Core/CancelToken.h"
#include "Platform/Core/Logging.h"
#include "Platform/Media/Internal/GifFrameScaler.h"
#include "Platform/Media/Internal/GifPaletteFilter.h"
#include "Platform/Media/Internal/MediaInternals.h"
#include "Platform/Media/MediaReader.h"

extern "C" {
#include <libavutil/opt.h>
}

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>

struct GifEncoder::Private {
    QString path;
    Target target = Target::newFile;
    QSize size;
    double fps = 0;
    bool created = false; ///< the file was made here (newFile)
    bool opened = false;  ///< the file was opened for writing here
    bool finished = false;
    Ffmpeg::OutputPtr output;
    Ffmpeg::CodecContextPtr encoder;
    AVStream *stream = nullptr; // owned by output
    Ffmpeg::PacketPtr packet;
    std::optional<Ffmpeg::GifPaletteFilter> palette;
    /// Hundredths of a second of the last frame handed to the filter, and the delay it will show for.
    int64_t lastPts = -1;
    int64_t lastDelay = 0;

    [[noreturn]] void fail(const QString &operation, const QString &reason) const
    {
        throw MediaError(MediaError::Stage::write, path, operation, reason);
    }

    /// Makes the file, failing when anything is already there (checking first and creating later would let
    /// a file appear in between and be overwritten).
    void createExclusively()
    {
        const int descriptor =
            ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor < 0)
            fail(QStringLiteral("create GIF"), errno == EEXIST ? QStringLiteral("a file already exists there")
                                                               : QString::fromLocal8Bit(std::strerror(errno)));
        ::close(descriptor);
        created = true;
    }

    /// The hundredths of a second at which frame `index` starts.
    int64_t centiseconds(int index) const { return std::llround(double(index) * 100.0 / fps); }

    void encodeMapped(AVFrame *frame)
    {
        int result = avcodec_send_frame(encoder.get(), frame);
        if (result < 0)
            fail(QStringLiteral("encode GIF picture"), Ffmpeg::errorText(result));
        for (;;) {
            result = avcodec_receive_packet(encoder.get(), packet.get());
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
                return;
            if (result < 0)
                fail(QStringLiteral("encode GIF picture"), Ffmpeg::errorText(result));
            av_packet_rescale_ts(packet.get(), encoder->time_base, stream->time_base);
            packet->stream_index = stream->index;
            result = av_interleaved_write_frame(output.get(), packet.get());
            if (result < 0)
                fail(QStringLiteral("write GIF picture"), Ffmpeg::errorText(result));
        }
    }

    void drainPalette()
    {
        while (Ffmpeg::FramePtr mapped = palette->pull())
            encodeMapped(mapped.get());
    }

    /// Hands one upright picture to the palette filter for frame `index`.
    void append(Ffmpeg::FramePtr picture, int index)
    {
        // Above 100 frames a second two frames could fall on one hundredth; the later one then moves on.
        const int64_t pts = std::max(centiseconds(index), lastPts + 1);
        lastDelay = std::max<int64_t>(1, centiseconds(index + 1) - pts);
        lastPts = pts;
        picture->pts = pts;
        palette->push(picture.get());
        drainPalette();
    }

    /// Leaves nothing of an unfinished GIF, however the object goes (a failed constructor, a destructor, a
    /// move-assignment over it): a file made here goes, a file the caller made is emptied again.
    ~Private()
    {
        if (finished)
            return;
        output.reset();
        if (created) {
            if (!QFile::remove(path))
                qCWarning(lcMedia) << "Couldn't remove the unfinished GIF" << path;
        } else if (opened && ::truncate(QFile::encodeName(path).constData(), 0) != 0) {
            qCWarning(lcMedia) << "Couldn't empty the unfinished GIF" << path << std::strerror(errno);
        }
    }
};

GifEncoder::GifEncoder(const QString &path, QSize size, double fps, Target target) : d(std::make_unique<Private>())
{
    d->path = path;
    d->target = target;
    d->size = size;
    d->fps = fps;
    if (size.width() < 2 || size.height() < 2 || !(fps > 0) || !std::isfinite(fps))
        d->fail(QStringLiteral("set up GIF"), QStringLiteral("a size of %1×%2 at %3 frames a second")
                                                  .arg(size.width()).arg(size.height()).arg(fps));
    const QFileInfo existing(path);
    if (target == Target::newFile && (existing.exists() || existing.isSymLink()))
        d->fail(QStringLiteral("create GIF"), QStringLiteral("a file already exists there"));
    if (target == Target::existingEmptyFile && (!existing.isFile() || existing.isSymLink()))
        d->fail(QStringLiteral("open GIF"), QStringLiteral("no regular file there"));

    const QByteArray url = "file:" + existing.absoluteFilePath().toUtf8();
    AVFormatContext *raw = nullptr;
    int result = avformat_alloc_output_context2(&raw, nullptr, "gif", url.constData());
    if (result < 0 || !raw)
        d->fail(QStringLiteral("create GIF"), Ffmpeg::errorText(result));
    d->output.reset(raw);

    const AVCodec *codec = avcodec_find_encoder(AV_CODEC_ID_GIF);
    d->encoder.reset(codec ? avcodec_alloc_context3(codec) : nullptr);
    if (!d->encoder)
        d->fail(QStringLiteral("create GIF encoder"), QStringLiteral("no GIF encoder"));
    d->encoder->pix_fmt = AV_PIX_FMT_PAL8;
    d->encoder->width = size.width();
    d->encoder->height = size.height();
    d->encoder->time_base = AVRational{1, 100};
    d->encoder->sample_aspect_ratio = AVRational{1, 1};
    result = avcodec_open2(d->encoder.get(), codec, nullptr);
    if (result < 0)
        d->fail(QStringLiteral("open GIF encoder"), Ffmpeg::errorText(result));

    d->stream = avformat_new_stream(d->output.get(), nullptr);
    if (!d->stream)
        throw std::bad_alloc();
    d->stream->time_base = d->encoder->time_base;
    result = avcodec_parameters_from_context(d->stream->codecpar, d->encoder.get());
    if (result < 0)
        d->fail(QStringLiteral("create GIF stream"), Ffmpeg::errorText(result));

    if (target == Target::newFile)
        d->createExclusively();
    // Opening an existing file for writing truncates it and keeps its mode.
    result = avio_open(&d->output->pb, url.constData(), AVIO_FLAG_WRITE);
    if (result < 0)
        d->fail(QStringLiteral("open GIF"), Ffmpeg::errorText(result));
    d->opened = true;
    AVDictionary *options = nullptr;
    av_dict_set(&options, "loop", "0", 0); // loop forever
    result = avformat_write_header(d->output.get(), &options);
    av_dict_free(&options);
    if (result < 0)
        d->fail(QStringLiteral("write GIF header"), Ffmpeg::errorText(result));
    d->packet = Ffmpeg::makePacket();
    if (!d->packet)
        throw std::bad_alloc();
    d->palette.emplace(size, path);
}

GifEncoder::GifEncoder(GifEncoder &&) noexcept = default;
GifEncoder &GifEncoder::operator=(GifEncoder &&) noexcept = default;

GifEncoder::~GifEncoder() = default;

int GifEncoder::appendFrames(const QString &sourcePath, double startSeconds, int count,
                             const std::function<void(double)> &progress, const CancelToken &cancel)
{
    cancel.throwIfCancelled();
    const MediaAsset asset = MediaAsset::open(sourcePath, cancel);
    const std::optional<MediaTrack> track = asset.firstTrack(TrackKind::video);
    if (!track)
        throw MediaError(MediaError::Stage::read, sourcePath, QStringLiteral("open GIF frames"),
                         QStringLiteral("no video track"));
    MediaReader::VideoSettings settings;
    // The decoder's own 4:2:0 pictures pass through untouched; only the frames used are scaled, once.
    settings.pixelFormat = PixelFormat::yuv420p;
    settings.toneMapToRec709 = true;
    MediaReader reader = MediaReader::video(sourcePath, track->index, settings, cancel);
    const double trackStart = track->startSeconds();
    Ffmpeg::GifFrameScaler scaler(d->size, track->rotationDegrees, track->mirrored);

    // Decoding that fails part-way (damaged or cut-short data) ends the frames there; Cancelled passes.
    bool readingFailed = false;
    const auto read = [&]() -> std::optional<VideoFrame> {
        try {
            return reader.nextVideoFrame();
        } catch (const MediaError &error) {
            qCWarning(lcMedia).noquote() << "GIF frames end early:" << error.what();
            readingFailed = true;
            return std::nullopt;
        }
    };

    int appended = 0;
    const double start = std::max(0.0, startSeconds);
    try {
        reader.setTimeRange(start + trackStart);
    } catch (const MediaError &error) {
        qCWarning(lcMedia).noquote() << "GIF frames cannot start:" << error.what();
        return 0;
    }
    std::optional<VideoFrame> showing;
    std::optional<VideoFrame> upcoming = read();
    for (int index = 0; index < count; ++index) {
        cancel.throwIfCancelled();
        const MediaTime due =
            MediaTime::fromSeconds(trackStart + start + double(index) / d->fps, track->timeBase);
        // The first picture stands in for times before it (a track that starts late).
        if (!showing && upcoming) {
            showing = std::move(upcoming);
            upcoming = read();
        }
        while (upcoming && upcoming->time() <= due) {
            showing = std::move(upcoming);
            upcoming = read();
        }
        // No picture at all, or what shows after a failed read is unknown: the remaining frames are left out.
        if (!showing || (readingFailed && !upcoming))
            break;
        Ffmpeg::FramePtr picture = scaler.scale(Ffmpeg::frameOf(*showing));
        d->append(std::move(picture), index);
        ++appended;
        if (progress)
            progress(double(index + 1) / double(count));
    }
    return appended;
}

void GifEncoder::finish()
{
    d->palette->finish();
    d->drainPalette();
    d->encodeMapped(nullptr);
    // The muxer gives the last frame the delay it is told; the running rounding decides that delay too.
    if (d->lastDelay > 0)
        av_opt_set_int(d->output->priv_data, "final_delay", d->lastDelay, 0);
    int result = av_write_trailer(d->output.get());
    if (result < 0)
        d->fail(QStringLiteral("write GIF trailer"), Ffmpeg::errorText(result));
    result = avio_closep(&d->output->pb);
    if (result < 0)
        d->fail(QStringLiteral("close GIF"), Ffmpeg::errorText(result));
    d->output.reset();
    d->finished = true;
}
