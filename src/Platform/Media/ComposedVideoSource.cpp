#include "Platform/Media/ComposedVideoSource.h"

#include "Platform/Core/CancelToken.h"
#include "Platform/Media/Internal/MediaInternals.h"
#include "Platform/Media/Internal/PictureConverter.h"
#include "Platform/Media/Internal/PlanarCompositor.h"
#include "Platform/Media/MediaReader.h"

#include <QHash>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace {

/// Small slack when comparing a frame's time with the time it is wanted at (rounding of scaled segments).
constexpr double timeSlack = 1e-6;

/// Walks one video track of the composition in output order and gives the picture it shows at a time.
class TrackCursor {
public:
    /// Pictures are read in `format`: rgba for painting, or the 4:2:0 format frames are composed in.
    TrackCursor(const CompositionTrack &track, PixelFormat format, bool toneMap, const CancelToken &cancel)
        : m_segments(track.segments()), m_format(format), m_toneMap(toneMap), m_cancel(cancel)
    {
    }

    /// Must be called before the first `frameAt`.
    void setFormat(PixelFormat format) { m_format = format; }

    /// The stored picture showing at output time `time`, or null in a gap or after the end. Valid until the
    /// next call.
    const VideoFrame *frameAt(const MediaTime &time)
    {
        qsizetype index = -1;
        for (qsizetype i = 0; i < m_segments.size(); ++i) {
            const CompositionSegment &segment = m_segments.at(i);
            if (segment.outputStart <= time && time < segment.outputEnd()) {
                index = i;
                break;
            }
        }
        if (index < 0)
            return nullptr;
        if (index != m_index)
            open(index);
        const CompositionSegment &segment = m_segments.at(index);
        const double offset = CompositionTime::minus(time, segment.outputStart).seconds() / segment.scale();
        const double wanted = segment.sourceRange.start.seconds() + offset + timeSlack;
        while (m_ahead && m_ahead->time().seconds() <= wanted) {
            m_current = std::move(m_ahead);
            m_currentImage = QImage();
            m_ahead = m_reader->nextVideoFrame();
        }
        if (!m_current && m_ahead) {
            // The first decoded picture lies a little after the cut: it shows from the cut on.
            m_current = std::move(m_ahead);
            m_ahead = m_reader->nextVideoFrame();
        }
        return m_current ? &*m_current : nullptr;
    }

    /// The picture `frameAt` gave last, as RGB for painting. A 4:2:0 picture without a matrix tag is read
    /// with `fallback`.
    QImage image(AVColorSpace fallback)
    {
        if (m_currentImage.isNull() && m_current) {
            m_currentImage = m_format == PixelFormat::rgba ? m_current->toImage()
                                                           : m_converter.toImage(Ffmpeg::frameOf(*m_current), fallback);
        }
        return m_currentImage;
    }

private:
    void open(qsizetype index)
    {
        m_index = index;
        m_current.reset();
        m_ahead.reset();
        m_currentImage = QImage();
        const CompositionSegment &segment = m_segments.at(index);
        MediaReader::VideoSettings settings;
        settings.pixelFormat = m_format;
        settings.toneMapToRec709 = m_toneMap;
        m_reader.emplace(MediaReader::video(segment.sourcePath, segment.sourceTrackIndex, settings, m_cancel));
        m_reader->setTimeRange(segment.sourceRange.start, segment.sourceRange.end());
        m_ahead = m_reader->nextVideoFrame();
    }

    QList<CompositionSegment> m_segments;
    PixelFormat m_format;
    bool m_toneMap = true;
    const CancelToken &m_cancel;
    qsizetype m_index = -1;
    std::optional<MediaReader> m_reader;
    std::optional<VideoFrame> m_current;
    std::optional<VideoFrame> m_ahead;
    QImage m_currentImage;
    Ffmpeg::PictureConverter m_converter;
};

bool drawsTrack(const VideoInstruction *instruction, int trackID)
{
    if (!instruction)
        return false;
    for (const VideoLayerInstruction &layer : instruction->layers) {
        if (layer.trackID == trackID)
            return true;
    }
    return false;
}

} // namespace

struct ComposedVideoSource::Private {
    /// A track's cursor and the picture it shows at the frame being made.
    struct Shown {
        TrackCursor *cursor = nullptr;
        const VideoFrame *picture = nullptr;
    };

    Private(VideoComposition video, const CancelToken &cancel) : renderer(std::move(video)), cancel(cancel) {}

    /// The frame at `time` painted through the renderer, in the pixel format asked for.
    VideoFrame paint(const MediaTime &time, const MediaTime &compositionTime, const QHash<int, Shown> &shown,
                     const QList<VideoOverlay> &extra)
    {
        ++painted;
        QHash<int, QImage> pictures;
        for (auto entry = shown.constBegin(); entry != shown.constEnd(); ++entry)
            pictures.insert(entry.key(), entry.value().cursor->image(encoding.matrix));
        const QImage frame = renderer.render(compositionTime, pictures, extra);
        if (!compositor)
            return VideoFrame::fromImage(frame, time);
        return planar(converter.toPlanar(frame, Ffmpeg::toAv(format), compositor->canvasSize(), encoding), time);
    }

    /// `frame` tagged with the output's colour and timed at `time`.
    VideoFrame planar(Ffmpeg::FramePtr frame, const MediaTime &time) const
    {
        frame->pts = time.value;
        frame->colorspace = encoding.matrix;
        frame->color_range = encoding.fullRange ? AVCOL_RANGE_JPEG : AVCOL_RANGE_MPEG;
        return Ffmpeg::wrapVideo(std::move(frame), time.timeBase);
    }

    CompositionRenderer renderer;
    const CancelToken &cancel;
    PixelFormat format = PixelFormat::rgba;
    Ffmpeg::YuvEncoding encoding;
    std::optional<Ffmpeg::PlanarCompositor> compositor; // set for 4:2:0 output
    Ffmpeg::PictureConverter converter; // painted frames to 4:2:0
    std::vector<std::pair<int, std::unique_ptr<TrackCursor>>> cursors;
    Rational frameDuration{1, 30};
    std::int64_t frameCount = 0;
    std::int64_t nextIndex = 0;
    std::int64_t painted = 0;
    OverlayProvider overlays;
};

ComposedVideoSource::ComposedVideoSource(const Composition &composition, VideoComposition videoComposition,
                                         MediaTime duration, const CancelToken &cancel)
    : d(std::make_unique<Private>(std::move(videoComposition), cancel))
{
    const VideoComposition &video = d->renderer.composition();
    d->overlays = video.timedOverlays;
    d->frameDuration = video.frameDuration.isValid() && video.frameDuration.num > 0 ? video.frameDuration
                                                                                     : Rational{1, 30};
    // Frames start at k × frameDuration; the last one starts before the end.
    const double frames = duration.seconds() / d->frameDuration.toDouble();
    d->frameCount = std::max<std::int64_t>(0, std::int64_t(std::ceil(frames - 1e-9)));
    const bool toneMap = !video.color.isHDR();
    for (const CompositionTrack *track : composition.tracks(TrackKind::video)) {
        if (!track->segments().isEmpty())
            d->cursors.emplace_back(track->trackID(),
                                    std::make_unique<TrackCursor>(*track, PixelFormat::rgba, toneMap, cancel));
    }
}

ComposedVideoSource::~ComposedVideoSource() = default;

void ComposedVideoSource::setPixelFormat(PixelFormat format)
{
    if (format != PixelFormat::rgba && format != PixelFormat::yuv420p && format != PixelFormat::yuv420p10)
        throw std::invalid_argument("a composed picture is rgba or 4:2:0");
    d->format = format;
    d->compositor.reset();
    if (format != PixelFormat::rgba) {
        const VideoComposition &video = d->renderer.composition();
        d->encoding = Ffmpeg::YuvEncoding::of(video.color, Ffmpeg::toAv(format));
        d->compositor.emplace(video, Ffmpeg::toAv(format), d->encoding);
    }
    // Pictures are read in the format frames are made in: 4:2:0 goes through untouched where it can.
    for (auto &[trackID, cursor] : d->cursors)
        cursor->setFormat(format);
}

std::optional<VideoFrame> ComposedVideoSource::next()
{
    if (d->nextIndex >= d->frameCount)
        return std::nullopt;
    d->cancel.throwIfCancelled();
    const MediaTime time{d->nextIndex++, d->frameDuration};
    const MediaTime compositionTime = time.rescaled(Rational{1, 90000});
    const VideoInstruction *instruction = d->renderer.instructionAt(compositionTime);
    QHash<int, Private::Shown> shown;
    for (auto &[trackID, cursor] : d->cursors) {
        // Tracks are read even where no layer draws them, so that their readers keep pace.
        const VideoFrame *picture = cursor->frameAt(compositionTime);
        if (picture && drawsTrack(instruction, trackID))
            shown.insert(trackID, Private::Shown{cursor.get(), picture});
    }
    const QList<VideoOverlay> extra = d->overlays ? d->overlays(compositionTime) : QList<VideoOverlay>();
    if (d->compositor && extra.isEmpty()) {
        QHash<int, const AVFrame *> pictures;
        for (auto entry = shown.constBegin(); entry != shown.constEnd(); ++entry)
            pictures.insert(entry.key(), Ffmpeg::frameOf(*entry.value().picture));
        if (Ffmpeg::FramePtr frame = d->compositor->compose(instruction, pictures, compositionTime))
            return d->planar(std::move(frame), time);
    }
    return d->paint(time, compositionTime, shown, extra);
}

void ComposedVideoSource::setOverlayProvider(OverlayProvider provider)
{
    d->overlays = std::move(provider);
}

std::int64_t ComposedVideoSource::paintedFrameCount() const
{
    return d->painted;
}

std::int64_t ComposedVideoSource::frameCount() const
{
    return d->frameCount;
}

Rational ComposedVideoSource::frameDuration() const
{
    return d->frameDuration;
}

QSize ComposedVideoSource::renderSize() const
{
    return d->renderer.composition().renderSize;
}
