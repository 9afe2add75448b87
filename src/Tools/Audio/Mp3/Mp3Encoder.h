#pragma once

#include "Engine/Job.h"
#include "Platform/Core/CancelToken.h"
#include "Tools/Audio/Mp3/Mp3Preset.h"

#include <QString>
#include <QStringList>

#include <optional>

class Composition;
class MediaAsset;

/// Makes MP3 files with the `lame` program: the first audio track is decoded into a temporary 16-bit WAV file
/// ("pellovane-mp3-<UUID>.wav" in the temporary folder, private to the user), `lame` encodes it with the
/// preset's arguments, and the temporary file is removed however the call ends.
///
/// Threads: `encode` blocks a worker thread; several calls may run at once (each has its own temporary file
/// and process). The overrides are for tests and are read without locking: set them before work starts.
namespace Mp3Encoder {

/// A program used as `lame` without any check; none by default.
std::optional<QString> overrideHelperURL();
void setOverrideHelperURL(const std::optional<QString> &path);

/// Replaces the folders searched for `lame` (the application's "helpers" folder, then /usr/bin); for tests
/// that stand in for a machine without it.
void setHelperFoldersOverride(const std::optional<QStringList> &folders);

/// The override when set; else the first executable `lame` in the helper folders; else nothing.
std::optional<QString> helperURL();

/// Encodes the first audio track of `asset` into the MP3 file `outputPath` (an old file there is replaced).
/// Progress: 0 to 0.9 while decoding, nothing while `lame` runs, then 1.0.
/// Throws ToolError "MP3 needs Pellovane's LAME helper, which isn't installed yet." (before anything else
/// happens), "This file has no audio to convert.", the decoding sentences, or "Pellovane couldn't write the
/// MP3 file." (detail: the program's error output); Cancelled when `cancel` fires (`lame` is terminated);
/// system errors unchanged.
void encode(const MediaAsset &asset, const QString &outputPath, Mp3Preset preset, const ProgressCallback &progress,
            const CancelToken &cancel);

/// The same for the first audio track of a composition: only its segments, end to end, are encoded.
void encode(const Composition &composition, const QString &outputPath, Mp3Preset preset,
            const ProgressCallback &progress, const CancelToken &cancel);

} // namespace Mp3Encoder
