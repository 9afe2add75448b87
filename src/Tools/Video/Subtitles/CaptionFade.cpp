/*
 * Computes a caption's four fade key times once, then reads the opacity at a moment by linear
 * interpolation between them.
 */
#include "Tools/Video/Subtitles/CaptionFade.h"

#include <algorithm>

namespace {

// Paired by index with keyTimes.
constexpr std::array<double, 4> keyValues{0, 1, 1, 0};

} // namespace

CaptionFade CaptionFade::of(double start, double end, double overlayDuration)
{
    CaptionFade fade;
    fade.duration = std::max(overlayDuration, std::max(start, end) + fadeSeconds);
    const std::array<double, 4> moments{start - fadeSeconds, start, end, end + fadeSeconds};
    for (std::size_t i = 0; i < moments.size(); ++i)
        fade.keyTimes[i] = std::clamp(moments[i] / fade.duration, 0.0, 1.0);
    // Runs left to right, since a raised key can overtake the next. Start 0, end 2 and overlay 10
    // clamp to 0, 0, 0.2, 0.208; the second becomes 0.0001.
    for (std::size_t i = 1; i < fade.keyTimes.size(); ++i) {
        if (fade.keyTimes[i] <= fade.keyTimes[i - 1])
            fade.keyTimes[i] = std::min(fade.keyTimes[i - 1] + smallestKeyStep, 1.0);
    }
    return fade;
}

double CaptionFade::opacityAt(double seconds) const
{
    if (!(duration > 0))
        return 0;
    const double at = seconds / duration;
    if (!(at > keyTimes.front()) || at >= keyTimes.back())
        return 0;
    for (std::size_t i = 1; i < keyTimes.size(); ++i) {
        if (at < keyTimes[i]) {
            const double span = keyTimes[i] - keyTimes[i - 1];
            // Keys that meet at 1 have no span, so the division is skipped.
            const double share = span > 0 ? (at - keyTimes[i - 1]) / span : 1.0;
            return keyValues[i - 1] + (keyValues[i] - keyValues[i - 1]) * share;
        }
    }
    return 0;
}
