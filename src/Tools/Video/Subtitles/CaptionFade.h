#pragma once

#include <array>

/// How a burnt-in caption fades in and out: opacity keyframes 0, 1, 1, 0 at its start − 0.08 s, its start,
/// its end and its end + 0.08 s, as fractions of an animation that runs from time zero for the overlay's
/// duration (stretched to the caption's end + 0.08 s when that is later), linear between them and 0 outside.
/// A plain value; any thread.
struct CaptionFade {
    static constexpr double fadeSeconds = 0.08;
    /// Key times that clamping made equal are pushed apart by this much (at most to 1).
    static constexpr double smallestKeyStep = 0.0001;

    /// The fade of a caption shown from `start` to `end` on an overlay lasting `overlayDuration` seconds.
    static CaptionFade of(double start, double end, double overlayDuration);

    /// The caption's opacity at `seconds` from the start of the video, 0 to 1.
    double opacityAt(double seconds) const;

    /// The animation's length in seconds and its key times as fractions of it, strictly increasing unless
    /// they reach 1.
    double duration = 0;
    std::array<double, 4> keyTimes{};
};
