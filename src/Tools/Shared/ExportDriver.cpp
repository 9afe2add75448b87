#include "Tools/Shared/ExportDriver.h"

#include "Platform/Media/ExportSession.h"

namespace ExportDriver {

namespace {

/// ExportSession seen through the shape `drive` expects.
struct SessionAdapter {
    using Status = ExportStatus;
    ExportSession &session;

    void exportAsynchronously() { session.exportAsynchronously(); }
    void cancelExport() { session.cancelExport(); }
    float progress() const { return session.progress(); }
    bool waitUntilFinished(std::chrono::milliseconds timeout) const { return session.waitUntilFinished(timeout); }
    ExportStatus status() const { return session.status(); }
    std::optional<QString> error() const { return session.error(); }
};

} // namespace

void run(ExportSession &session, const ProgressCallback &progress, const CancelToken &cancel,
         const QString &failureSentence)
{
    SessionAdapter adapter{session};
    drive(adapter, progress, cancel, failureSentence);
}

} // namespace ExportDriver
