#pragma once

#include "Engine/Job.h"
#include "Platform/Core/HelperPrograms.h"
#include "Tools/Video/ExtractAudio/ExtractAudioOptions.h"

#include <QString>

class CancelToken;

/// Writes the sound of a video into an audio file: M4A (AAC-LC copied as stored, anything else encoded as
/// AAC-LC), WAV (16-bit at the source's rate, one or two channels) or MP3 (through `Mp3Encoder`). No state
/// but where the MP3 helper is found; any worker thread, several at once.
class VideoAudioExtractor {
public:
    explicit VideoAudioExtractor(HelperPrograms programs) : m_programs(std::move(programs)) {}

    /// Writes `to` from the first audio track of `source` (an old file at `to` is replaced).
    /// Throws ToolError "This video has no audio to extract." (nothing is written or removed), "Pellovane
    /// couldn't read this video." (the file cannot be opened), "Pellovane couldn't read this video's audio."
    /// (its sound cannot be read), "Couldn't set up the audio export.", "Couldn't finish the audio file." and
    /// the MP3 encoder's sentences; Cancelled; MediaError (stage write) or FileSystemError unchanged when the
    /// output cannot be written or an old one removed.
    void extract(const QString &source, const QString &to, ExtractAudioFormat format, Mp3Preset mp3Preset,
                 const ProgressCallback &progress, const CancelToken &cancel) const;

private:
    HelperPrograms m_programs;
};
