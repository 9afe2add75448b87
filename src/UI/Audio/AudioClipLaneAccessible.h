#pragma once

class AudioClipLane;

/// What assistive technology sees of an `AudioClipLane`: the lane's own element (named by its clip) holding its
/// header's controls and, as further children, the painted clip bar, its two handles and, while the song bar
/// shows, the heard window, each named by its help text and placed where it is drawn. GUI thread.
namespace AudioClipLaneAccessible {

/// Registers the interfaces with Qt's accessibility; the first call does it, later calls do nothing.
void install();

/// Tells assistive technology that the painted parts of `lane` may have moved.
void partsMoved(AudioClipLane *lane);

} // namespace AudioClipLaneAccessible
