#pragma once

#include "Engine/Job.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Core/HelperPrograms.h"
#include "Tools/Audio/Convert/AudioConvertOptions.h"

#include <QString>

/// Turns the sound of one file into an M4A, MP3, WAV or AIFF file. No state but where the MP3 helper is
/// found: one conversion per call, any worker thread, several at once.
class AudioConverter {
public:
    explicit AudioConverter(HelperPrograms programs) : m_programs(std::move(programs)) {}

    /// Writes `to` from the first audio track of `source` (an old file at `to` is replaced).
    /// M4A: stream copy when the audio is AAC-LC, else AAC-LC encoding; audio only. WAV and AIFF: 16-bit PCM
    /// at the source's rate, one or two channels. MP3: through `Mp3Encoder`.
    /// Throws ToolError "Pellovane couldn't read this audio." (the source cannot be opened or read; the media
    /// layer's error as its cause), "This file has no audio to convert.", "Couldn't set up the audio export.",
    /// "Couldn't finish the audio file." and the sentences of the MP3 encoder; Cancelled when `cancel` fires;
    /// MediaError (stage write) or FileSystemError unchanged when the output cannot be written or an old one
    /// cannot be removed.
    void convert(const QString &source, const QString &to, AudioConvertFormat format, Mp3Preset mp3Preset,
                 const ProgressCallback &progress, const CancelToken &cancel) const;

private:
    HelperPrograms m_programs;
};
