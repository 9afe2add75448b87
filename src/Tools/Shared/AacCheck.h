#pragma once

struct MediaTrack;

/// The "already AAC" test of the audio convert and trim tools: true only for AAC-LC, the flavour an M4A file
/// written here holds, so such audio is copied without re-encoding. HE-AAC and other flavours are re-encoded.
namespace AacCheck {

/// Whether `track` holds AAC-LC. Any thread.
bool isAAC(const MediaTrack &track);

} // namespace AacCheck
