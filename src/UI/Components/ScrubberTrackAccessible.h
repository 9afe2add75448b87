#pragma once

class ScrubberTrack;

/// What assistive technology sees of a `ScrubberTrack`: the track as a group named "Timeline" holding two
/// sliders, "Start handle" and "End handle", whose values are the active range's edges in seconds (0 to the
/// duration). Setting a value moves the edge as dragging the handle there would; without an active range both
/// handles are invisible and setting does nothing. GUI thread.
namespace ScrubberTrackAccessible {

/// Registers the interfaces with Qt's accessibility; the first call does it, later calls do nothing.
void install();

/// Tells assistive technology that the handles of `track` may have moved (their values and places).
void handlesMoved(ScrubberTrack *track);

} // namespace ScrubberTrackAccessible
