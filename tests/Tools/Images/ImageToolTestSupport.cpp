/*
 * Gives the image tool tests a fixed helper folder, turns a thrown ToolError into text they can
 * compare, and runs a job while collecting its progress.
 */
#include "ImageToolTestSupport.h"

#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Support/ProgressLog.h"

#include <QUrl>

namespace ImageToolTestSupport {

HelperPrograms systemPrograms()
{
    return HelperPrograms(QStringList{QStringLiteral("/usr/bin")});
}

QString toolErrorOf(const std::function<void()> &call)
{
    // An exception of another type passes through and fails the calling test.
    try {
        call();
    } catch (const ToolError &error) {
        return error.userMessage();
    }
    return QStringLiteral("(no ToolError)");
}

RecordedRun runRecordingProgress(const Job &job, const QString &stagingFolder)
{
    ProgressLog log;
    JobOutput output = job.run(QUrl::fromLocalFile(stagingFolder), log.sink(), CancelToken::none());
    return {std::move(output), log.values};
}

} // namespace ImageToolTestSupport
