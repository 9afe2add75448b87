/*
 * Delivers one video track's pictures at an even size, tone-mapped and turned upright where the
 * settings ask for it. The reader is set up to deliver the size, pixel format and tone mapping,
 * and a separate filter pipeline exists only when pictures must be turned. Frames come straight
 * from the reader or pass through that pipeline until a turned one is ready. Size, colour tags and
 * display transform are worked out from the track and settings, so they can be asked before the
 * first frame.
 */
#include "Platform/Media/ScaledVideoSource.h"

#include "Platform/Core/CancelToken.h"
#include "Platform/Media/Composition.h"
#include "Platform/Media/EvenSize.h"
#include "Platform/Media/Internal/MediaInternals.h"
#include "Platform/Media/Internal/VideoFilterPipeline.h"
#include "Platform/Media/MediaReader.h"
#include "Platform/Media/ToneMap.h"

#include <deque>

namespace {

bool quarterTurn(const MediaTrack &track)
{
    return track.rotationDegrees == 90 || track.rotationDegrees == 270;
}

/// The filters that draw a stored picture the way its display matrix shows it; empty when it is upright.
QString uprightChain(const MediaTrack &track)
{
    // The mirror goes in before the turn, and the order matters: swapping hflip and a quarter turn
    // gives a picture that is upside down. A mirrored track at 90 degrees yields
    // "hflip,transpose=clock".
    QStringList filters;
    if (track.mirrored)
        filters << QStringLiteral("hflip");
    switch (track.rotationDegrees) {
    case 90:
        filters << QStringLiteral("transpose=clock");
        break;
    case 180:
        filters << QStringLiteral("hflip") << QStringLiteral("vflip");
        break;
    case 270:
        filters << QStringLiteral("transpose=cclock");
        break;
    // Other angles add no turn; without a mirror the chain stays empty and no pipeline is made.
    default:
        break;
    }
    return filters.join(QLatin1Char(','));
}

} // namespace

struct ScaledVideoSource::Private {
    QString path;
    MediaTrack track;
    Settings settings;
    QSize outputSize;
    std::optional<MediaReader> reader;
    std::unique_ptr<Ffmpeg::VideoFilterPipeline> turn; // only when pictures are turned upright
    // Set when the reader has run out, so the pipeline is finished once and the reader is not
    // asked again.
    bool readerEnded = false;
};

ScaledVideoSource::ScaledVideoSource(const QString &path, const MediaTrack &track, const Settings &settings,
                                     const CancelToken &cancel)
    : d(std::make_unique<Private>())
{
    d->path = path;
    d->track = track;
    d->settings = settings;
    const QString turnChain = settings.upright ? uprightChain(track) : QString();
    // A 1920x1080 track at 90 degrees is read as 1920x1080 and reported as 1080x1920 when turned;
    // if it is not turned, the stored size stands.
    const QSize stored = EvenSize::evenSize(QSizeF(track.codedSize));
    // Scaling happens on the stored picture, before it is turned: a quarter turn exchanges the sides.
    d->outputSize = !turnChain.isEmpty() && quarterTurn(track) ? stored.transposed() : stored;

    MediaReader::VideoSettings read;
    read.pixelFormat = settings.pixelFormat;
    read.size = stored;
    read.toneMapToRec709 = settings.toneMapToRec709;
    d->reader.emplace(MediaReader::video(path, track.index, read, cancel));
    if (!turnChain.isEmpty())
        d->turn = std::make_unique<Ffmpeg::VideoFilterPipeline>(turnChain, path);
}

ScaledVideoSource::ScaledVideoSource(ScaledVideoSource &&) noexcept = default;
ScaledVideoSource &ScaledVideoSource::operator=(ScaledVideoSource &&) noexcept = default;
ScaledVideoSource::~ScaledVideoSource() = default;

QSize ScaledVideoSource::outputSize() const
{
    return d->outputSize;
}

bool ScaledVideoSource::isToneMapped() const
{
    return d->settings.toneMapToRec709 && d->track.color.isHDR();
}

ColorTags ScaledVideoSource::outputColor() const
{
    if (isToneMapped())
        return ToneMap::rec709();
    const ColorTags &source = d->track.color;
    // The three tags are taken together or not at all: a track that knows only its primaries is
    // reported as BT.709 in all three, but keeps its own range.
    if (source.primaries && source.transfer && source.matrix)
        return source;
    ColorTags bt709;
    bt709.primaries = bt709.transfer = bt709.matrix = QStringLiteral("bt709");
    bt709.range = source.range;
    return bt709;
}

QTransform ScaledVideoSource::displayTransform() const
{
    if (d->turn || d->settings.upright)
        return QTransform();
    return transformForRotation(d->track.rotationDegrees, d->track.mirrored, d->track.codedSize);
}

std::optional<VideoFrame> ScaledVideoSource::next()
{
    if (!d->turn)
        return d->reader->nextVideoFrame();
    const AVRational timeBase = Ffmpeg::toAv(d->track.timeBase);
    for (;;) {
        // Pulling comes before reading, so finished pictures leave the pipeline before another is
        // pushed. After the reader ends, the loop comes back here to collect what the pipeline
        // still held, and only then reports the end.
        if (Ffmpeg::FramePtr turned = d->turn->pull())
            return Ffmpeg::wrapVideo(std::move(turned), d->track.timeBase);
        if (d->readerEnded)
            return std::nullopt;
        if (std::optional<VideoFrame> frame = d->reader->nextVideoFrame()) {
            const AVFrame *stored = Ffmpeg::frameOf(*frame);
            d->turn->push(stored, timeBase);
        } else {
            d->readerEnded = true;
            d->turn->finish();
        }
    }
}
