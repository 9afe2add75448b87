#pragma once

#include "Engine/Job.h"
#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"

#include <QString>

#include <chrono>

class ExportSession;

/// The one routine by which every composition processor drives a configured export session to its end.
namespace ExportDriver {

/// How often the session's progress is sampled and the cancel token looked at.
inline constexpr std::chrono::milliseconds pollInterval{100};

/// Starts `session` (configured, not yet started) and blocks until it ends. While it runs, the session's own
/// progress fraction goes to `progress` every 100 ms, unchanged (the first report at once); when `cancel`
/// fires the export is cancelled. On success 1.0 is reported and the call returns. A cancelled export throws
/// `Cancelled`; any other end throws `ToolError(failureSentence, the session's error text)`. Worker thread.
void run(ExportSession &session, const ProgressCallback &progress, const CancelToken &cancel,
         const QString &failureSentence);

/// The same routine over anything shaped like a session (the tests drive it with a scripted one).
template <typename Session>
void drive(Session &session, const ProgressCallback &progress, const CancelToken &cancel,
           const QString &failureSentence)
{
    session.exportAsynchronously();
    for (;;) {
        if (progress)
            progress(double(session.progress()));
        // Looked at after the report, so a cancellation made while reporting stops the export at once.
        if (cancel.isCancelled())
            session.cancelExport();
        if (session.waitUntilFinished(pollInterval))
            break;
    }
    switch (session.status()) {
    case Session::Status::cancelled:
        throw Cancelled();
    case Session::Status::completed:
        if (progress)
            progress(1.0);
        return;
    default:
        throw ToolError(failureSentence, session.error());
    }
}

} // namespace ExportDriver
