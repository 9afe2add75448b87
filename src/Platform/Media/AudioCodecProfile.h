#pragma once

#include <QString>

class CancelToken;

/// Which flavour of AAC an audio track holds. Plain enumeration; any thread.
enum class AacProfile {
    notAac,    ///< the track is not AAC at all
    low,       ///< AAC-LC, the profile an M4A file written here holds
    other,     ///< HE-AAC, HE-AACv2, LD, ELD, Main, or an AAC profile the file does not state
};

/// The AAC profile of track `trackIndex` (a stream index from MediaAsset) of the file at `path`, as the
/// decoder's probe of the first frames reports it (in-band SBR makes HE-AAC even when the container says
/// LC). Blocking; any worker thread. Throws MediaError (stage open) when the file cannot be opened or probed,
/// Cancelled when `cancel` fires.
AacProfile aacProfile(const QString &path, int trackIndex, const CancelToken &cancel);
