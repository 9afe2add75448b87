#pragma once

#include "UI/Components/VideoScrubber.h"

#include "Tools/Video/Trim/TrimOptions.h"

/// Makes `spec` the range editor of a trim tool's model: the model's ranges and active range shown, several
/// ranges allowed, every edit written back to the model, and the track's size shared by the video and audio
/// trim screens. `TrimModelT` is any model with `options()`/`setOptions(TrimOptions)` and
/// `activeSegmentID()`/`setActiveSegmentID`; it must outlive the scrubber. GUI thread.
template <typename TrimModelT>
void bindTrimRanges(VideoScrubber::Spec &spec, TrimModelT &trim)
{
    spec.segments = trim.options().segments;
    spec.activeId = trim.activeSegmentID();
    spec.allowsMultipleRanges = true;
    spec.onRangesChanged = [&trim](const QList<TrimSegment> &segments, const std::optional<QUuid> &active) {
        TrimOptions options = trim.options();
        options.segments = segments;
        trim.setOptions(options);
        trim.setActiveSegmentID(active);
    };
    spec.minLength = 0.05;
    spec.trackHeight = 44;
    spec.handleWidth = 12;
}
