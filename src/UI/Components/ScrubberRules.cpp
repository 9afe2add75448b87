/*
 * Converts between times and track positions and edits a list of ranges, without any state of its
 * own. Callers find the active range by id through activeIndex and pass that index to the two
 * setters, which check that it is present but not that it fits the list.
 */
#include "UI/Components/ScrubberRules.h"

#include <algorithm>

namespace ScrubberRules {

double xFor(double seconds, double width, double duration)
{
    // The negated test also catches a NaN duration, which a test for <= 0 would let through.
    if (!(duration > 0))
        return 0;
    return width * std::clamp(seconds / duration, 0.0, 1.0);
}

double secondsAt(double x, double width, double duration)
{
    if (!(width > 0) || !(duration > 0))
        return 0;
    return std::clamp(x / width * duration, 0.0, duration);
}

double stretchWidth(double start, double end, double width, double duration)
{
    if (!(duration > 0))
        return 0;
    // Both edges are clamped before the subtraction, so only the part inside the file counts: 90
    // to 150 s of a 120 s file on a track 400 wide gives 400 - 300 = 100.
    return std::max(0.0, xFor(end, width, duration) - xFor(start, width, duration));
}

std::optional<int> activeIndex(const QList<TrimSegment> &segments, const std::optional<QUuid> &activeId)
{
    if (!activeId)
        return std::nullopt;
    for (int i = 0; i < segments.size(); ++i) {
        if (segments.at(i).id == *activeId)
            return i;
    }
    return std::nullopt;
}

void setActiveStart(QList<TrimSegment> &segments, std::optional<int> active, double seconds, double minLength)
{
    if (!active)
        return;
    TrimSegment &range = segments[*active];
    // The range's own other edge wins over the start of the file.
    range.start = std::min(range.end - minLength, std::max(seconds, 0.0));
}

void setActiveEnd(QList<TrimSegment> &segments, std::optional<int> active, double seconds, double duration,
                  double minLength)
{
    if (!active)
        return;
    TrimSegment &range = segments[*active];
    // With a start of 10 and a minimum length of 0.5, a drag to 10.2 puts the end at 10.5.
    range.end = std::max(range.start + minLength, std::min(seconds, duration));
}

TrimSegment rangeFrom(double playhead, double duration, double minLength)
{
    TrimSegment range;
    range.start = std::min(duration - minLength, playhead);
    // A 60 s file gives a 12 s range and a 5 s file a 2 s one.
    range.end = std::min(range.start + std::max(0.2 * duration, 2.0), duration);
    return range;
}

std::optional<QUuid> removeActive(QList<TrimSegment> &segments, const std::optional<QUuid> &activeId)
{
    const std::optional<int> active = activeIndex(segments, activeId);
    if (!active)
        return activeId;
    segments.removeAt(*active);
    if (segments.isEmpty())
        return std::nullopt;
    return segments.first().id;
}

} // namespace ScrubberRules
