#pragma once

#include <QString>

class CancelToken;
struct MediaTrack;

/// The "already AAC" test of the audio convert and trim tools: true only for AAC-LC, the flavour an M4A file
/// written here holds, so such audio is copied without re-encoding. HE-AAC and other flavours are re-encoded.
namespace AacTest {

/// Whether `track` of the file at `path` holds AAC-LC. A file that cannot be probed counts as not AAC.
/// Blocking; any worker thread. Throws Cancelled when `cancel` fires.
bool isAAC(const QString &path, const MediaTrack &track, const CancelToken &cancel);

} // namespace AacTest
