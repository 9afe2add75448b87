#pragma once

#include "Tools/Speech/TranscriptionEngineKind.h"
#include "Tools/Speech/TranscriptionLanguage.h"
#include "Tools/Speech/TranscriptionPhase.h"
#include "Tools/Speech/TranscriptionResult.h"

#include <QString>

#include <functional>

class CancelToken;

/// Reports a transcription's progress. Engines call it from any thread; callers move the reports to the GUI
/// thread themselves.
using TranscriptionPhaseHandler = std::function<void(const TranscriptionPhase &)>;

/// One speech engine. A transcriber keeps no state between calls, so one object serves any number of calls,
/// from any thread.
///
/// `transcribe` blocks the calling (worker) thread until the words of the media file at `path` are known. The
/// first report is `preparing` with no fraction, the last before a successful return `transcribing(1.0)`;
/// nothing is reported after a failure. It throws `ToolError` for every expected failure, `Cancelled` when
/// `cancel` fires (a quiet stop), and passes other errors through; a failed call returns no partial result.
class Transcriber {
public:
    virtual ~Transcriber() = default;

    virtual TranscriptionEngineKind engineKind() const = 0;

    virtual TranscriptionResult transcribe(const QString &path, const TranscriptionLanguage &language,
                                           const CancelToken &cancel,
                                           const TranscriptionPhaseHandler &onPhase) const = 0;
};
