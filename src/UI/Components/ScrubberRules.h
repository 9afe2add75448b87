#pragma once

#include "Tools/Video/Trim/TrimOptions.h"

#include <QList>
#include <QUuid>

#include <optional>

/// The range editor's rules: positions on the timeline and the edits the scrubber makes to its ranges.
/// Pure; any thread.
namespace ScrubberRules {

/// Where `seconds` lies on a track `width` wide: width × seconds/duration held to 0…1; 0 without a duration.
double xFor(double seconds, double width, double duration);
/// The time at `x` on a track `width` wide, held to 0…duration; 0 without a width or a duration.
double secondsAt(double x, double width, double duration);
/// The width of the stretch from `start` to `end` on the track, never below 0.
double stretchWidth(double start, double end, double width, double duration);

/// The index of the first range whose id is `activeId`; nothing when there is none.
std::optional<int> activeIndex(const QList<TrimSegment> &segments, const std::optional<QUuid> &activeId);

/// The active range's start moved to `seconds` (at least 0), held at least `minLength` before its end.
/// Unchanged without an active range.
void setActiveStart(QList<TrimSegment> &segments, std::optional<int> active, double seconds, double minLength);
/// The active range's end moved to `seconds` (at most `duration`), held at least `minLength` after its start.
void setActiveEnd(QList<TrimSegment> &segments, std::optional<int> active, double seconds, double duration,
                  double minLength);

/// A new range from the playhead (at most `duration` − `minLength`), a fifth of the file or 2 s long,
/// whichever is longer, cut at the end of the file.
TrimSegment rangeFrom(double playhead, double duration, double minLength);
/// Removes the active range; the id that is active afterwards (the first remaining range's, or none).
std::optional<QUuid> removeActive(QList<TrimSegment> &segments, const std::optional<QUuid> &activeId);

} // namespace ScrubberRules
