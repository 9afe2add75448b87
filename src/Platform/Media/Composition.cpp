/*
 * Keeps each track as a list of segments, each mapping a range of a source to a place on the
 * output timeline, and edits that list. Inserting and scaling first cut the segments at the edit
 * points, then move or resize whole segments, so no segment straddles an edit. Lengths are worked
 * out from the segments on request, so there is no stored total to keep in step. The time helpers
 * answer in the time base of their first operand, which makes operand order matter. A separate
 * function builds the matrix that turns a stored picture upright.
 */
#include "Platform/Media/Composition.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace CompositionTime {

MediaTime fromSeconds(double seconds)
{
    return MediaTime::fromSeconds(seconds, compositionTimeBase);
}

// `b` is converted to the ticks of `a` first: 10 ticks of 1/30 plus 3000 ticks of 1/90000 is 11
// ticks of 1/30. A finer `b` can lose precision here.
MediaTime plus(const MediaTime &a, const MediaTime &b)
{
    return MediaTime{a.value + b.rescaled(a.timeBase).value, a.timeBase};
}

// Converts like `plus`. The result may be negative, which `scaleTimeRange` uses to move segments
// earlier.
MediaTime minus(const MediaTime &a, const MediaTime &b)
{
    return MediaTime{a.value - b.rescaled(a.timeBase).value, a.timeBase};
}

// The length is the difference of the two converted ends, not a converted length, so start plus
// duration lands exactly on the converted end.
MediaTimeRange range(double startSeconds, double endSeconds)
{
    const MediaTime start = fromSeconds(startSeconds);
    return MediaTimeRange{start, minus(fromSeconds(endSeconds), start)};
}

} // namespace CompositionTime

using CompositionTime::minus;
using CompositionTime::plus;

namespace {

// Rounds to the nearest tick of the same time base: 1001 ticks by 0.5 become 501.
MediaTime scaled(const MediaTime &time, double factor)
{
    return MediaTime{std::llround(double(time.value) * factor), time.timeBase};
}

bool isEmpty(const MediaTime &duration)
{
    return duration.value <= 0 || !duration.timeBase.isValid();
}

} // namespace

MediaTime CompositionSegment::outputEnd() const
{
    return plus(outputStart, outputDuration);
}

// Output length per source length: 4 s of source shown in 2 s gives 0.5, twice the speed. An empty
// source range gives 1 instead of a division by zero.
double CompositionSegment::scale() const
{
    const double source = sourceRange.duration.seconds();
    return source > 0 ? outputDuration.seconds() / source : 1.0;
}

// Cuts the segment that has `at` strictly inside it. On a boundary, in a gap or past the end
// nothing changes, so callers need not check first.
void CompositionTrack::splitAt(const MediaTime &at)
{
    for (qsizetype i = 0; i < m_segments.size(); ++i) {
        // A copy, because the list is changed below while the old values are still needed.
        const CompositionSegment segment = m_segments.at(i);
        if (!(segment.outputStart < at && at < segment.outputEnd()))
            continue;
        // Split in proportion so that a scaled segment keeps its rate on both sides.
        const MediaTime headOutput = minus(at, segment.outputStart).rescaled(segment.outputDuration.timeBase);
        // For 10 s of source shown from 2 s to 7 s and cut at 4 s, the fraction is 0.4: the head
        // gets 4 s of source in 2 s, the tail 6 s in 3 s.
        const double fraction = headOutput.seconds() / segment.outputDuration.seconds();
        const MediaTime headSource = scaled(segment.sourceRange.duration, fraction);
        CompositionSegment head = segment;
        head.outputDuration = headOutput;
        head.sourceRange.duration = headSource;
        CompositionSegment tail = segment;
        tail.outputStart = at;
        // The tail takes what the head leaves, by subtraction, so rounding the head neither loses
        // nor adds a tick overall.
        tail.outputDuration = minus(segment.outputDuration, headOutput);
        tail.sourceRange.start = plus(segment.sourceRange.start, headSource);
        tail.sourceRange.duration = minus(segment.sourceRange.duration, headSource);
        m_segments[i] = head;
        m_segments.insert(i + 1, tail);
        return;
    }
}

// Makes room rather than overwriting: 3 s inserted at 4 s into a segment of 0–10 s gives 0–4, the
// new 4–7, and 7–13. Both checks throw before the track is touched.
void CompositionTrack::insertTimeRange(const MediaTimeRange &range, const QString &sourcePath,
                                       const MediaTrack &sourceTrack, const MediaTime &at)
{
    if (isEmpty(range.duration))
        throw std::invalid_argument("insertTimeRange: the range is empty");
    if (sourceTrack.kind != m_kind)
        throw std::invalid_argument("insertTimeRange: the source track is of another kind");
    splitAt(at);
    // After the split, a segment's start alone tells whether it lies behind the insertion point.
    for (CompositionSegment &segment : m_segments) {
        if (segment.outputStart >= at)
            segment.outputStart = plus(segment.outputStart, range.duration);
    }
    CompositionSegment inserted;
    inserted.sourcePath = sourcePath;
    inserted.sourceTrackIndex = sourceTrack.index;
    inserted.sourceRange = range;
    inserted.outputStart = at;
    inserted.outputDuration = range.duration;
    // Whatever started at `at` has moved later, so the first later start is the place that keeps
    // the list in output order.
    const auto position = std::find_if(m_segments.begin(), m_segments.end(), [&](const CompositionSegment &s) {
        return s.outputStart > at;
    });
    m_segments.insert(position, inserted);
}

// Scaling 2–6 s of a 0–10 s segment to 2 s gives 0–2, 2–4 and 4–8. Source ranges stay as they are,
// so the changed output length is what alters the speed. An empty range or a target of zero or
// less changes nothing.
void CompositionTrack::scaleTimeRange(const MediaTimeRange &range, const MediaTime &duration)
{
    if (isEmpty(range.duration) || duration.value <= 0)
        return;
    const MediaTime end = range.end();
    splitAt(range.start);
    splitAt(end);
    const double factor = duration.seconds() / range.duration.seconds();
    const MediaTime shift = minus(duration, range.duration);
    for (CompositionSegment &segment : m_segments) {
        if (segment.outputStart >= end) {
            segment.outputStart = plus(segment.outputStart, shift);
        } else if (segment.outputStart >= range.start) {
            // Offsets count from the start of the range, so gaps inside it are scaled as well.
            const MediaTime offset = minus(segment.outputStart, range.start);
            segment.outputStart = plus(range.start, scaled(offset, factor));
            segment.outputDuration = scaled(segment.outputDuration, factor);
        }
    }
}

// Starts at 0 even if the first segment comes later, so a leading gap counts; a track without
// segments gives an empty range.
MediaTimeRange CompositionTrack::timeRange() const
{
    MediaTime end{0, compositionTimeBase};
    for (const CompositionSegment &segment : m_segments)
        end = std::max(end, segment.outputEnd());
    return MediaTimeRange{MediaTime{0, end.timeBase}, end};
}

// The new ID is one above the highest in use, starting at 1. The pointer returned points into the
// track list and may dangle once another track is added; `track` finds it again by ID.
CompositionTrack *Composition::addTrack(TrackKind kind)
{
    if (kind != TrackKind::video && kind != TrackKind::audio)
        return nullptr;
    int nextID = 1;
    for (const CompositionTrack &track : m_tracks)
        nextID = std::max(nextID, track.trackID() + 1);
    m_tracks.append(CompositionTrack(nextID, kind));
    return &m_tracks.last();
}

QList<const CompositionTrack *> Composition::tracks(TrackKind kind) const
{
    QList<const CompositionTrack *> found;
    for (const CompositionTrack &track : m_tracks) {
        if (track.kind() == kind)
            found.append(&track);
    }
    return found;
}

CompositionTrack *Composition::track(int trackID)
{
    for (CompositionTrack &track : m_tracks) {
        if (track.trackID() == trackID)
            return &track;
    }
    return nullptr;
}

MediaTime Composition::duration() const
{
    MediaTime longest{0, compositionTimeBase};
    for (const CompositionTrack &track : m_tracks)
        longest = std::max(longest, track.timeRange().end());
    return longest;
}

// Each turn includes the shift that brings the picture's corner back to the origin. At 90 degrees
// (x, y) goes to (h − y, x), so a 1920×1080 picture fills 1080×1920 and its bottom left corner
// lands on (0, 0).
QTransform transformForRotation(int clockwiseDegrees, bool mirrored, QSize codedSize)
{
    const double w = codedSize.width();
    const double h = codedSize.height();
    QTransform rotation;
    // Brings any angle into 0–359: −90 becomes 270 and 450 becomes 90. Angles that are not quarter
    // turns leave the picture unturned.
    switch (((clockwiseDegrees % 360) + 360) % 360) {
    case 90:
        rotation = QTransform(0, 1, -1, 0, h, 0);
        break;
    case 180:
        rotation = QTransform(-1, 0, 0, -1, w, h);
        break;
    case 270:
        rotation = QTransform(0, -1, 1, 0, 0, w);
        break;
    default:
        break;
    }
    // Qt applies the left factor of a product first, and the mirror's shift uses the coded width,
    // so it has to come before the turn.
    if (!mirrored)
        return rotation;
    // Mirror the stored picture left to right first, then turn it.
    return QTransform(-1, 0, 0, 1, w, 0) * rotation;
}
