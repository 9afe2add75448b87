#pragma once

#include <QString>

#include <functional>

class CancelToken;

/// Makes the audio both speech engines recognise: a WAVE file of 32-bit float samples, 16,000 Hz, mono, from
/// the first audio track of any video or audio file the media layer reads (resampled and mixed down there).
namespace AudioExtractor {

struct Extracted {
    /// The file written: always the destination passed in.
    QString path;
    /// The source's duration in seconds; 0 when it is unknown.
    double duration = 0;
};

/// Writes the audio of `source` into a new file at `destination` (never replacing one). `progress` (may be
/// empty) gets the fraction of the source read after each block while the duration is known, then 1.0 at
/// the end of a successful run; nothing after a failure. Blocking; any worker thread; one block in memory.
///
/// Throws ToolError "This clip has no audio to make subtitles from." when the source has no audio track and
/// "Pellovane couldn't read this clip's audio." (with the media layer's detail) when its audio cannot be
/// decoded; MediaError when the source cannot be opened at all or the destination cannot be written;
/// Cancelled when `cancel` fires (checked before each block and once after the last). After a failure nothing
/// is left at `destination`.
Extracted extractWAV(const QString &source, const QString &destination, const std::function<void(double)> &progress,
                     const CancelToken &cancel);

} // namespace AudioExtractor
