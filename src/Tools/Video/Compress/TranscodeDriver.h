#pragma once

#include "Engine/Job.h"
#include "Platform/Media/Transcoder.h"

#include <QString>

class CancelToken;
class MediaAsset;

/// Drives the media layer's re-encoding pump for the compress and convert tools and turns its failures into
/// each tool's sentences. Stateless; the calling worker thread.
namespace TranscodeDriver {

/// The sentences of one tool, one per step that can fail.
struct Sentences {
    QString setUp;   ///< an encoder or the container refuses the settings
    QString read;    ///< the source cannot be read or decoded
    QString write;   ///< the output file cannot be created or its header written
    QString finish;  ///< writing the output fails on the way or at the end
};

/// Re-encodes `source` into `outputPath` (nothing may exist there). Progress as the pump reports it (at
/// most 0.99, then 1 once the file is complete). Throws ToolError(sentence, the media layer's error) and
/// Cancelled; a failed or cancelled run leaves no output.
void run(const MediaAsset &source, const QString &outputPath, const TranscodeSettings &settings,
         const Sentences &sentences, const ProgressCallback &progress, const CancelToken &cancel);

} // namespace TranscodeDriver
