#pragma once

#include "Tools/Video/ReplaceAudio/AudioClip.h"

/// The geometry and the drag maths of one clip lane on the replace-audio timeline, whose width stands for the
/// video's length. Pure functions of a clip, the video's length `videoDur` (at least 0.001 s, as the editor
/// passes it) and the timeline's `width` in pixels; a drag's edit is made from the clip as it was when the drag
/// began (`base`) and the drag's total horizontal movement `dx`. No edit ever stores a negative time: every
/// lower bound of 0 is applied after the upper bounds, so a clip too short to trim or a video of unknown length
/// floors at 0. Any thread.
namespace ClipLaneRules {

inline constexpr double laneHeight = 36;
inline constexpr double handleWidth = 10;
/// The shortest clip a trim leaves, and the closest a move lets a clip start to the video's end.
inline constexpr double minClip = 0.1;
/// How far from a handle a press still takes it.
inline constexpr double handleSlop = 6;
/// How far the pointer moves before a press becomes a drag.
inline constexpr double dragThreshold = 10;

/// Seconds the clip covers on the video: to the video's end when it loops, else its used part cut at the end.
/// Negative for a clip that starts after the end without looping.
double timelineLength(const AudioClip &clip, double videoDur);
/// Seconds of the audio file that are heard.
double windowLength(const AudioClip &clip, double videoDur);
/// More than half a second of the audio file is not heard.
bool hasUnusedSong(const AudioClip &clip, double videoDur);
/// Where time `t` lies on the timeline, held to 0…width.
double x(double t, double videoDur, double width);
/// The clip bar's left edge and width: never narrower than two handles and 20 px.
std::pair<double, double> barSpan(const AudioClip &clip, double videoDur, double width);
/// The song bar's window (the heard part) as left edge and width over a song bar `width` wide; at least 14 px.
std::pair<double, double> windowSpan(const AudioClip &clip, double videoDur, double width);
/// The share of the bar the fade-out covers: 2 s, or half a clip shorter than 4 s.
double fadeFraction(double clipLength);

/// The clip moved along the video.
AudioClip moved(const AudioClip &base, double dx, double videoDur, double width);
/// Another part of the song chosen, the heard length kept; the song bar spans the whole file.
AudioClip slipped(const AudioClip &base, double dx, double videoDur, double width);
/// The left edge trimmed: the start moves on the video and in the song together, the end stays.
AudioClip trimmedStart(const AudioClip &base, double dx, double videoDur, double width);
/// The right edge trimmed: the end moves, never past the video's end or the song's.
AudioClip trimmedEnd(const AudioClip &base, double dx, double videoDur, double width);

} // namespace ClipLaneRules
