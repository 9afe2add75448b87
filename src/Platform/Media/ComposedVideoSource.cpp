#include "Platform/Media/ComposedVideoSource.h"

#include "Platform/Core/CancelToken.h"
#include "Platform/Media/MediaReader.h"

#include <QHash>

#include <cmath>
#include <vector>

namespace {

/// Small slack when comparing a frame's time with the time it is wanted at (rounding of scaled segments).
constexpr double timeSlack = 1e-6;

/// Walks one video track of the composition in output order and gives the picture it shows at a time.
class TrackCursor {
public:
    TrackCursor(const CompositionTrack &track, bool toneMap, const CancelToken &cancel)
        : m_segments(track.segments()), m_toneMap(toneMap), m_cancel(cancel)
    {
    }

    /// The stored picture showing at output time `time`, or a null image in a gap or after the end.
    QImage pictureAt(const MediaTime &time)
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
            return {};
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
        if (!m_current)
            return {};
        if (m_currentImage.isNull())
            m_currentImage = m_current->toImage();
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
        settings.pixelFormat = PixelFormat::rgba;
        settings.toneMapToRec709 = m_toneMap;
        m_reader.emplace(MediaReader::video(segment.sourcePath, segment.sourceTrackIndex, settings, m_cancel));
        m_reader->setTimeRange(segment.sourceRange.start, segment.sourceRange.end());
        m_ahead = m_reader->nextVideoFrame();
    }

    QList<CompositionSegment> m_segments;
    bool m_toneMap = true;
    const CancelToken &m_cancel;
    qsizetype m_index = -1;
    std::optional<MediaReader> m_reader;
    std::optional<VideoFrame> m_current;
    std::optional<VideoFrame> m_ahead;
    QImage m_currentImage;
};

} // namespace

struct ComposedVideoSource::Private {
    Private(VideoComposition composition, const CancelToken &cancel)
        : renderer(std::move(composition)), cancel(cancel)
    {
    }

    CompositionRenderer renderer;
    const CancelToken &cancel;
    std::vector<std::pair<int, std::unique_ptr<TrackCursor>>> cursors;
    Rational frameDuration{1, 30};
    std::int64_t frameCount = 0;
    std::int64_t nextIndex = 0;
    OverlayProvider overlays;
};

ComposedVideoSource::ComposedVideoSource(const Composition &composition, VideoComposition videoComposition,
                                         MediaTime duration, const CancelToken &cancel)
    : d(std::make_unique<Private>(std::move(videoComposition), cancel))
{
    const VideoComposition &video = d->renderer.composition();
    d->frameDuration = video.frameDuration.isValid() && video.frameDuration.num > 0 ? video.frameDuration
                                                                                     : Rational{1, 30};
    // Frames start at k × frameDuration; the last one starts before the end.
    const double frames = duration.seconds() / d->frameDuration.toDouble();
    d->frameCount = std::max<std::int64_t>(0, std::int64_t(std::ceil(frames - 1e-9)));
    const bool toneMap = !video.color.isHDR();
    for (const CompositionTrack *track : composition.tracks(TrackKind::video)) {
        if (!track->segments().isEmpty())
            d->cursors.emplace_back(track->trackID(), std::make_unique<TrackCursor>(*track, toneMap, cancel));
    }
}

ComposedVideoSource::~ComposedVideoSource() = default;

std::optional<VideoFrame> ComposedVideoSource::next()
{
    if (d->nextIndex >= d->frameCount)
        return std::nullopt;
    d->cancel.throwIfCancelled();
    const MediaTime time{d->nextIndex++, d->frameDuration};
    const MediaTime compositionTime = time.rescaled(Rational{1, 90000});
    QHash<int, QImage> pictures;
    const VideoInstruction *instruction = d->renderer.instructionAt(compositionTime);
    for (auto &[trackID, cursor] : d->cursors) {
        bool drawn = false;
        if (instruction) {
            for (const VideoLayerInstruction &layer : instruction->layers)
                drawn = drawn || layer.trackID == trackID;
        }
        // Tracks are read even where no layer draws them, so that their readers keep pace.
        QImage picture = cursor->pictureAt(compositionTime);
        if (drawn && !picture.isNull())
            pictures.insert(trackID, picture);
    }
    const QList<VideoOverlay> extra = d->overlays ? d->overlays(compositionTime) : QList<VideoOverlay>();
    return VideoFrame::fromImage(d->renderer.render(compositionTime, pictures, extra), time);
}

void ComposedVideoSource::setOverlayProvider(OverlayProvider provider)
{
    d->overlays = std::move(provider);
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
