#include "Platform/Media/GifEncoder.h"

#include "Platform/Core/CancelToken.h"
#include "Platform/Core/Logging.h"
#include "Platform/Media/Internal/EncodedFile.h"
#include "Platform/Media/Internal/GifFrameScaler.h"
#include "Platform/Media/Internal/GifPaletteFilter.h"
#include "Platform/Media/Internal/MediaInternals.h"
#include "Platform/Media/MediaReader.h"

extern "C" {
#include <libavutil/opt.h>
}

#include <cmath>
#include <optional>

struct GifEncoder::Private {
    QString path;
    QSize size;
    double fps = 0;
    Ffmpeg::CodecContextPtr encoder; // declared before `file`, so it outlives it
    std::optional<Ffmpeg::EncodedFile> file;
    std::optional<Ffmpeg::GifPaletteFilter> palette;
    /// Hundredths of a second of the last frame handed to the filter, and the delay it will show for.
    int64_t lastPts = -1;
    int64_t lastDelay = 0;

    [[noreturn]] void fail(const QString &operation, const QString &reason) const
    {
        throw MediaError(MediaError::Stage::write, path, operation, reason);
    }

    /// The hundredths of a second at which frame `index` starts.
    int64_t centiseconds(int index) const { return std::llround(double(index) * 100.0 / fps); }

    void encodeMapped(AVFrame *frame) { file->encode(frame, QStringLiteral("GIF picture")); }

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
};

GifEncoder::GifEncoder(const QString &path, QSize size, double fps, Target target) : d(std::make_unique<Private>())
{
    d->path = path;
    d->size = size;
    d->fps = fps;
    if (size.width() < 2 || size.height() < 2 || !(fps > 0) || !std::isfinite(fps))
        d->fail(QStringLiteral("set up GIF"), QStringLiteral("a size of %1×%2 at %3 frames a second")
                                                  .arg(size.width()).arg(size.height()).arg(fps));
    d->file.emplace(path, target == Target::newFile, "gif", QStringLiteral("GIF"));

    const AVCodec *codec = avcodec_find_encoder(AV_CODEC_ID_GIF);
    d->encoder.reset(codec ? avcodec_alloc_context3(codec) : nullptr);
    if (!d->encoder)
        d->fail(QStringLiteral("create GIF encoder"), QStringLiteral("no GIF encoder"));
    d->encoder->pix_fmt = AV_PIX_FMT_PAL8;
    d->encoder->width = size.width();
    d->encoder->height = size.height();
    d->encoder->time_base = AVRational{1, 100};
    d->encoder->sample_aspect_ratio = AVRational{1, 1};
    const int result = avcodec_open2(d->encoder.get(), codec, nullptr);
    if (result < 0)
        d->fail(QStringLiteral("open GIF encoder"), Ffmpeg::errorText(result));

    AVDictionary *raw = nullptr;
    av_dict_set(&raw, "loop", "0", 0); // loop forever
    const std::unique_ptr<AVDictionary *, void (*)(AVDictionary **)> options(&raw, av_dict_free);
    d->file->open(d->encoder.get(), &raw);
    d->palette.emplace(path);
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
        av_opt_set_int(d->file->context()->priv_data, "final_delay", d->lastDelay, 0);
    d->file->finish();
}
