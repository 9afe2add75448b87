#pragma once

#include "Engine/Job.h"
#include "Platform/Core/CancelToken.h"
#include "Tools/Audio/Mp3/Mp3Preset.h"

#include <QString>

#include <functional>

/// The part of the MP3 encoder that does not care where the audio comes from: the temporary WAV file, the
/// `lame` run and the mapping of its outcome. Used by `Mp3Encoder`'s entry points only.
namespace Mp3EncoderCore {

/// Writes the audio to encode as a 16-bit PCM WAV file at `wavPath` (the file already exists, empty and
/// private to the user), reporting fractions 0..1. Throws as the PCM routine does.
using DecodeWAV = std::function<void(const QString &wavPath, const ProgressCallback &progress, const CancelToken &cancel)>;

/// Steps after the audio track is known to exist: makes the temporary WAV ("pellovane-mp3-<UUID>.wav" in the
/// temporary folder, 0600), fills it through `decode` (progress 0..0.9), removes an old output, runs `lame`
/// at `helper` and reports 1.0 when it exits with 0. The temporary file is removed on every way out.
/// Throws ToolError when `lame` fails, Cancelled when `cancel` fires (then `lame` is terminated), and Error
/// (the temporary file), MediaError with stage write (filling it) or std::runtime_error (starting `lame`)
/// for failures of the system.
void run(const QString &helper, const DecodeWAV &decode, const QString &outputPath, Mp3Preset preset,
         const ProgressCallback &progress, const CancelToken &cancel);

/// The full argument list `lame` gets: "--quiet", the preset's arguments, the WAV path, the MP3 path.
QStringList arguments(Mp3Preset preset, const QString &wavPath, const QString &outputPath);

} // namespace Mp3EncoderCore
