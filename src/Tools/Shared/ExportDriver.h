#pragma once

#include "Engine/Job.h"
#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Core/Error.h"

#include <QString>

#include <exception>

class ExportSession;

/// The one routine by which every composition processor drives a configured export session to its end.
namespace ExportDriver {

/// Runs `session` (configured, not yet started) on the calling worker thread until it ends. The export's
/// own progress fractions go to `progress` as it reports them, unchanged (1.0 once it has completed);
/// `cancel` goes straight to the export. A cancelled export throws `Cancelled`; a failed one throws
/// `ToolError(failureSentence)` carrying the export's error (its file, step and FFmpeg's text).
void run(ExportSession &session, const ProgressCallback &progress, const CancelToken &cancel,
         const QString &failureSentence);

/// The same routine over anything shaped like a session: a `run(cancel, progress)` that reports fractions,
/// returns once complete and throws `Cancelled` or its failure otherwise (the tests drive a scripted one).
template <typename Session>
void drive(Session &session, const ProgressCallback &progress, const CancelToken &cancel,
           const QString &failureSentence)
{
    try {
        session.run(cancel, progress);
    } catch (const Cancelled &) {
        throw;
    } catch (const Error &failure) {
        throw ToolError(failureSentence, failure);
    } catch (const std::exception &failure) {
        throw ToolError(failureSentence, failure);
    }
}

} // namespace ExportDriver
