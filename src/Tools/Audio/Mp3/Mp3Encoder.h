#pragma once

#include "Engine/Job.h"
#include "Platform/Core/CancelToken.h"
#include "Tools/Audio/Mp3/Mp3Preset.h"

#include <QString>

#include <optional>

class Composition;
class HelperPrograms;
class MediaAsset;

/// Makes MP3 files with the `lame` program: the first audio track is decoded into a temporary 16-bit WAV file
/// ("pellovane-mp3-<UUID>.wav" in the temporary folder, private to the user), `lame` encodes it with the
/// preset's arguments, and the temporary file is removed however the call ends.
///
/// Threads: `encode` blocks a worker thread; several calls may run at once (each has its own temporary file
/// and process). Where `lame` is found comes from the `HelperPrograms` the caller hands in.
namespace Mp3Encoder {

/// The name the encoder program is found under.
QString programName();

/// The encoder program among `programs` (its override, else the first executable `lame` in its folders);
/// nothing when there is none.
std::optional<QString> helperURL(const HelperPrograms &programs);

/// Encodes the first audio track of `asset` into the MP3 file `outputPath` (an old file there is replaced)
/// with the `lame` of `programs`. Progress: 0 to 0.9 while decoding, nothing while `lame` runs, then 1.0.
/// Throws ToolError "MP3 needs Pellovane's LAME helper, which isn't installed yet." (before anything else
/// happens), "This file has no audio to convert.", the decoding sentences, or "Pellovane couldn't write the
/// MP3 file." (detail: the program's error output); Cancelled when `cancel` fires (`lame` is terminated);
/// system errors unchanged.
void encode(const MediaAsset &asset, const QString &outputPath, Mp3Preset preset, const HelperPrograms &programs,
            const ProgressCallback &progress, const CancelToken &cancel);

/// The same for the first audio track of a composition: only its segments, end to end, are encoded.
void encode(const Composition &composition, const QString &outputPath, Mp3Preset preset,
            const HelperPrograms &programs, const ProgressCallback &progress, const CancelToken &cancel);

} // namespace Mp3Encoder
