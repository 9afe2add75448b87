#pragma once

#include "Engine/Job.h"
#include "Platform/Core/CancelToken.h"

#include <QString>

class CompositionTrack;
class MediaAsset;
struct MediaTrack;

/// Fills the MP3 encoder's temporary WAV (already created, private to the user; written in place through
/// `PcmFileWriter`) with 16-bit PCM: a whole track of a file, or the segments of a composition track end to
/// end. Rate and channels follow the shared PCM routine's rules (PcmDecoding::outputSampleRate/
/// outputChannels) for the (first) source track.
/// Blocking; any worker thread. Reports the fraction decoded (nothing while the length is unknown), then 1.0.
/// Throws ToolError "Pellovane couldn't read this audio." (carrying the decoder's error), MediaError with
/// stage write when the file cannot be written, Cancelled when `cancel` fires (what was written stays).
namespace WavDecoding {

void decode(const MediaAsset &asset, const MediaTrack &track, const QString &wavPath,
            const ProgressCallback &progress, const CancelToken &cancel);

void decode(const CompositionTrack &track, const QString &wavPath, const ProgressCallback &progress,
            const CancelToken &cancel);

} // namespace WavDecoding
