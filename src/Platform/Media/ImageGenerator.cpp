#include "Platform/Media/ImageGenerator.h"

#include "Platform/Core/CancelToken.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/MediaReader.h"

#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

/// How far ahead of where decoding is the key frame before the next picture may lie, in key-frame intervals,
/// for decoding on to it instead of seeking: decoding that far costs less than restarting the decoder.
constexpr double readOnKeyFrameIntervals = 2.0;

} // namespace

struct ImageGenerator::Private {
    QString path;
    CancelToken cancel;
    MediaAsset asset;
    MediaTrack track;
    QSize maximumSize;
    Accuracy accuracy = Accuracy::exact;
    std::optional<MediaReader> reader;
    std::optional<MediaReader> packets; ///< finds key frames: where a seek lands

    /// The track time of the key frame at or before `trackSeconds` (the time itself when none is found).
    double keyFrameAtOrBefore(double trackSeconds)
    {
        if (!packets)
            packets.emplace(MediaReader::packets(path, track.index, cancel));
        packets->setTimeRange(trackSeconds);
        const std::optional<MediaPacket> key = packets->nextPacket();
        return key ? std::min(key->time().seconds(), trackSeconds) : trackSeconds;
    }

    /// Whether the exact picture at `trackSeconds` is reached sooner by decoding on from where the reader is
    /// than by seeking: when a seek would land on a key frame no further ahead of the decoding position than
    /// a few key-frame intervals (or behind it, where the frames up to the time are decoded anyway).
    bool readsOnTo(double trackSeconds)
    {
        const std::optional<MediaTime> decoded = reader->decodedUpTo();
        if (!decoded)
            return false;
        const double position = decoded->seconds();
        if (trackSeconds <= position)
            return true; // among the frames decoded (the reader seeks back itself when one already went)
        try {
            const double key = keyFrameAtOrBefore(trackSeconds);
            if (key <= position)
                return true;
            const double interval = key - keyFrameAtOrBefore(key - track.timeBase.toDouble());
            return interval > 0 && key - position <= readOnKeyFrameIntervals * interval;
        } catch (const MediaError &) {
            return false; // key frames unknown: seek, as for a single picture
        }
    }

    /// The upright size the picture shows at: display aspect (pixel aspect applied), fitted in the box.
    QSize uprightSize() const
    {
        QSizeF size(track.codedSize);
        const Rational aspect = track.sampleAspectRatio;
        if (aspect.isValid() && aspect.num > 0 && aspect != Rational{1, 1})
            size.setWidth(size.width() * aspect.toDouble());
        if (track.rotationDegrees == 90 || track.rotationDegrees == 270)
            size.transpose();
        if (!maximumSize.isEmpty() && (size.width() > maximumSize.width() || size.height() > maximumSize.height()))
            size.scale(QSizeF(maximumSize), Qt::KeepAspectRatio);
        return QSize(std::max(1, int(std::lround(size.width()))), std::max(1, int(std::lround(size.height()))));
    }
};

ImageGenerator::ImageGenerator(const QString &path, const CancelToken &cancel)
    : d(std::make_unique<Private>(Private{path, cancel, MediaAsset::open(path, cancel), {}, {}, Accuracy::exact, {}, {}}))
{
    const std::optional<MediaTrack> video = d->asset.firstTrack(TrackKind::video);
    if (!video)
        throw MediaError(MediaError::Stage::read, path, QStringLiteral("open pictures"),
                         QStringLiteral("no video track"));
    d->track = *video;
}

void ImageGenerator::setAccuracy(Accuracy accuracy)
{
    d->accuracy = accuracy;
}

ImageGenerator::ImageGenerator(ImageGenerator &&) noexcept = default;
ImageGenerator &ImageGenerator::operator=(ImageGenerator &&) noexcept = default;
ImageGenerator::~ImageGenerator() = default;

const MediaAsset &ImageGenerator::asset() const
{
    return d->asset;
}

void ImageGenerator::setMaximumSize(QSize size)
{
    if (size != d->maximumSize)
        d->reader.reset();
    d->maximumSize = size;
}

QImage ImageGenerator::imageAt(double seconds)
{
    const QSize upright = d->uprightSize();
    if (!d->reader) {
        MediaReader::VideoSettings settings;
        settings.pixelFormat = PixelFormat::rgba;
        const bool sideways = d->track.rotationDegrees == 90 || d->track.rotationDegrees == 270;
        settings.size = sideways ? upright.transposed() : upright;
        settings.toneMapToRec709 = true;
        d->reader.emplace(MediaReader::video(d->path, d->track.index, settings, d->cancel));
    }
    const double trackSeconds = std::max(0.0, seconds) + d->track.startSeconds();
    if (d->accuracy == Accuracy::keyFrame)
        d->reader->setTimeRange(d->keyFrameAtOrBefore(trackSeconds));
    else if (d->readsOnTo(trackSeconds))
        d->reader->advanceTo(trackSeconds);
    else
        d->reader->setTimeRange(trackSeconds);
    const std::optional<VideoFrame> frame = d->reader->nextVideoFrame();
    if (!frame)
        throw MediaError(MediaError::Stage::read, d->path, QStringLiteral("decode picture"),
                         QStringLiteral("the track gave no picture"));
    QImage image = frame->toImage();
    if (d->track.mirrored)
        image = image.mirrored(true, false);
    if (d->track.rotationDegrees != 0)
        image = image.transformed(QTransform().rotate(d->track.rotationDegrees));
    return image;
}
