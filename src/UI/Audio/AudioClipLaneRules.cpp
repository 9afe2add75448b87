/*
 * Converts between seconds and pixels for a clip lane and turns drags into edited clips. The span
 * functions place the bar and the song window, building on the length functions. Each edit copies
 * the clip from the start of the drag, scales the total movement to seconds and clamps the result,
 * so repeated calls during one drag do not add up rounding or clamping.
 */
#include "UI/Audio/AudioClipLaneRules.h"

#include <algorithm>

namespace ClipLaneRules {

namespace {

double secondsPerPixel(double span, double width)
{
    // Widths below one pixel count as 1, so a timeline without a layout yet doesn't divide by
    // zero.
    return span / std::max(width, 1.0);
}

} // namespace

double timelineLength(const AudioClip &clip, double videoDur)
{
    // In a 10 s video, a clip starting at 4 s covers 6 s when it loops; without looping, an 8 s
    // clip is cut to 6 s and a 3 s clip covers 3 s.
    if (clip.loop)
        return std::max(0.0, videoDur - clip.audioStart);
    return std::min(videoDur - clip.audioStart, clip.clipDuration());
}

double windowLength(const AudioClip &clip, double videoDur)
{
    if (clip.loop)
        return clip.clipDuration();
    return std::min(std::max(videoDur - clip.audioStart, 0.001), clip.clipDuration());
}

bool hasUnusedSong(const AudioClip &clip, double videoDur)
{
    return clip.sourceDuration > windowLength(clip, videoDur) + 0.5;
}

double x(double t, double videoDur, double width)
{
    const double r = t / videoDur;
    // Written as a negated comparison so that NaN, as from 0 / 0, also lands at 0.
    if (!(r > 0))
        return 0;
    return width * std::min(r, 1.0);
}

std::pair<double, double> barSpan(const AudioClip &clip, double videoDur, double width)
{
    const double start = x(clip.audioStart, videoDur, width);
    const double end = x(clip.audioStart + timelineLength(clip, videoDur), videoDur, width);
    // With a handle width of 10 the least bar width is 40 px, which leaves 20 px to grab between
    // the handles.
    return {start, std::max(2 * handleWidth + 20, end - start)};
}

std::pair<double, double> windowSpan(const AudioClip &clip, double videoDur, double width)
{
    const double song = std::max(clip.sourceDuration, 0.001);
    const double heard = windowLength(clip, videoDur);
    return {clip.trimStart / song * width, std::max(heard / song * width, 14.0)};
}

double fadeFraction(double clipLength)
{
    // A 10 s clip gives 2 / 10 = 0.2; a 3 s clip gives 1.5 / 3 = 0.5.
    return std::min(0.5 * clipLength, 2.0) / std::max(clipLength, 0.001);
}

AudioClip moved(const AudioClip &base, double dx, double videoDur, double width)
{
    AudioClip clip = base;
    const double dt = dx * secondsPerPixel(videoDur, width);
    clip.audioStart = std::max(0.0, std::min(videoDur - minClip, base.audioStart + dt));
    return clip;
}

AudioClip slipped(const AudioClip &base, double dx, double videoDur, double width)
{
    AudioClip clip = base;
    const double song = std::max(base.sourceDuration, 0.001);
    const double heard = windowLength(base, videoDur);
    const double dt = dx * secondsPerPixel(song, width);
    // For a 60 s song with 10 s heard, the start is held to 0…50. On a 600 px song bar a pixel is
    // 0.1 s, so dragging 100 px right moves the start from 5 s to 15 s and the end to 25 s.
    const double start = std::min(std::max(0.0, song - heard), std::max(0.0, base.trimStart + dt));
    clip.trimStart = start;
    clip.trimEnd = start + heard;
    return clip;
}

AudioClip trimmedStart(const AudioClip &base, double dx, double videoDur, double width)
{
    AudioClip clip = base;
    const double dt = dx * secondsPerPixel(videoDur, width);
    const auto [s, e] = base.effectiveTrim(base.sourceDuration);
    const double length = base.loop ? std::max(0.0, videoDur - base.audioStart) : std::min(videoDur - base.audioStart, e - s);
    const double clipEnd = base.audioStart + length;
    const double start = std::max(0.0, std::min(clipEnd - minClip, base.audioStart + dt));
    clip.audioStart = start;
    // The song start follows the clamped move, not the raw drag. A clip at 4 s using 10…16 of its
    // song, dragged 2 s right, starts at 6 s and uses 12…16.
    clip.trimStart = std::max(0.0, std::min(e - minClip, s + (start - base.audioStart)));
    clip.trimEnd = e;
    return clip;
}

AudioClip trimmedEnd(const AudioClip &base, double dx, double videoDur, double width)
{
    AudioClip clip = base;
    const double dt = dx * secondsPerPixel(videoDur, width);
    const auto [s, e] = base.effectiveTrim(base.sourceDuration);
    const double length = base.loop ? std::max(0.0, videoDur - base.audioStart) : std::min(videoDur - base.audioStart, e - s);
    const double clipEnd = base.audioStart + length;
    const double newEnd = std::max(base.audioStart + minClip, clipEnd + dt);
    const double newLength = std::min(videoDur, newEnd) - base.audioStart;
    clip.trimStart = s;
    // With the clip at 4 s, song part 10…16 of 30 s and a 12 s video, dragging the end 5 s right
    // asks for 15 s, is cut to 12 s, and leaves 8 s: the end becomes 18.
    clip.trimEnd = std::min(base.sourceDuration, std::max(s + minClip, s + newLength));
    return clip;
}

} // namespace ClipLaneRules
