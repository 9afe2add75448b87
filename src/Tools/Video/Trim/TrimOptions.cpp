/*
 * Turns the ranges a user marked into the sorted, separate ranges the output consists of. Marked
 * segments are clamped, filtered, sorted and joined first; the remove mode then takes the gaps
 * between them, which works only on a list already merged this way. The output length is summed
 * from that same result, so it follows the same rules. The mode helpers convert to and from
 * strings.
 */
#include "Tools/Video/Trim/TrimOptions.h"

#include "Tools/Shared/StringValues.h"

#include <algorithm>

namespace TrimModes {

QList<TrimMode> all()
{
    return {TrimMode::keep, TrimMode::remove};
}

QString toString(TrimMode mode)
{
    return mode == TrimMode::keep ? QStringLiteral("keep") : QStringLiteral("remove");
}

std::optional<TrimMode> fromString(const QString &value)
{
    return fromStringValue<TrimMode>(all(), value, [](TrimMode candidate) { return toString(candidate); });
}

QString title(TrimMode mode)
{
    return mode == TrimMode::keep ? QStringLiteral("Keep") : QStringLiteral("Remove");
}

QString caption(TrimMode mode)
{
    return mode == TrimMode::keep ? QStringLiteral("Keep the marked ranges, drop the rest.")
                                  : QStringLiteral("Cut out the marked ranges, keep the rest.");
}

} // namespace TrimModes

QList<TimeRange> TrimOptions::merge(const QList<TrimSegment> &segments, double duration)
{
    // With a duration of 10, a segment from 4 to 12 becomes 4 to 10, while one from 11 to 15
    // collapses to 10 to 10 and is dropped below.
    const auto clamp = [duration](double x) { return std::max(0.0, std::min(duration, x)); };
    QList<TimeRange> pairs;
    for (const TrimSegment &segment : segments) {
        const TimeRange pair{clamp(segment.start), clamp(segment.end)};
        if (pair.end - pair.start > tolerance) // drops empty, reversed and too-short ranges alike
            pairs << pair;
    }
    // Once sorted by start, a range can only join the last one in the joined list, so a single
    // pass is enough.
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const TimeRange &a, const TimeRange &b) { return a.start < b.start; });

    QList<TimeRange> joined;
    for (const TimeRange &pair : std::as_const(pairs)) {
        if (!joined.isEmpty() && joined.last().end + tolerance >= pair.start)
            joined.last().end = std::max(joined.last().end, pair.end);
        else
            joined << pair;
    }
    return joined;
}

QList<TimeRange> TrimOptions::complement(const QList<TimeRange> &ranges, double duration)
{
    QList<TimeRange> gaps;
    double cursor = 0;
    for (const TimeRange &range : ranges) {
        if (range.start - cursor > tolerance)
            gaps << TimeRange{cursor, range.start};
        // Needs no maximum, because merged ranges are in order and do not overlap. For 2–4 and
        // 6–10 in a 10-second clip, the gaps are 0–2 and 4–6.
        cursor = range.end;
    }
    if (duration - cursor > tolerance)
        gaps << TimeRange{cursor, duration};
    return gaps;
}

QList<TimeRange> TrimOptions::keptRanges(double duration) const
{
    // Also rejects a NaN duration.
    if (!(duration > 0))
        return {};
    const QList<TimeRange> marked = merge(segments, duration);
    // With nothing marked, keep yields an empty list, while remove yields the whole clip if it is
    // longer than the tolerance.
    return mode == TrimMode::keep ? marked : complement(marked, duration);
}

double TrimOptions::outputDuration(double duration) const
{
    double total = 0;
    for (const TimeRange &range : keptRanges(duration))
        total += range.end - range.start;
    return total;
}

std::optional<TrimOptions> TrimOptions::seededWithWholeClip(double duration) const
{
    if (!segments.isEmpty() || !(duration > 0))
        return std::nullopt;
    // Works on a copy, so the mode carries over and this object stays unchanged.
    TrimOptions seeded = *this;
    seeded.segments = {TrimSegment{QUuid::createUuid(), 0.0, duration}};
    return seeded;
}
