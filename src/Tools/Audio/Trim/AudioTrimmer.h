#pragma once

#include "Engine/Job.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Core/HelperPrograms.h"
#include "Tools/Audio/Mp3/Mp3Preset.h"
#include "Tools/Audio/Trim/AudioTrimFormat.h"
#include "Tools/Video/Trim/TrimOptions.h"

#include <QList>
#include <QString>

struct MediaTimeRange;

/// Joins the kept ranges of a file's first audio track end to end and writes them as M4A or MP3. No state but
/// where the MP3 helper is found: one trim per call, any worker thread.
class AudioTrimmer {
public:
    explicit AudioTrimmer(HelperPrograms programs) : m_programs(std::move(programs)) {}

    /// Writes `to` (an old file there is replaced) from `keptRanges` (sorted, not overlapping, in seconds).
    /// M4A: the pieces are copied when the source audio is AAC-LC, else encoded as AAC-LC. MP3: only the kept
    /// audio is decoded and encoded through `Mp3Encoder`.
    /// Throws ToolError "Choose at least one part of the audio to keep.", "Pellovane couldn't read this
    /// audio." (the source cannot be opened or read; the media layer's error as its cause), "This file has no
    /// audio to trim.", "Couldn't set up the trim.", "Couldn't finish the trimmed audio." and the MP3
    /// encoder's sentences; Cancelled when `cancel` fires; FileSystemError unchanged when an old output cannot
    /// be removed.
    void trim(const QString &source, const QString &to, const QList<TimeRange> &keptRanges, AudioTrimFormat format,
              Mp3Preset mp3Preset, const ProgressCallback &progress, const CancelToken &cancel) const;

private:
    /// A kept range as a composition time range: both ends rounded to 1/600 second.
    static MediaTimeRange cmRange(const TimeRange &range);

    HelperPrograms m_programs;
};
