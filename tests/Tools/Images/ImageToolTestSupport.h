#pragma once

// Small routines shared by the image tool tests of this folder.

#include "Engine/Job.h"
#include "Platform/Core/HelperPrograms.h"

#include <QList>
#include <QString>

#include <functional>

namespace ImageToolTestSupport {

/// Where the tests find the WebP helper program: Debian's `cwebp` in /usr/bin, never the build's own folders.
HelperPrograms systemPrograms();

/// The user message of the ToolError `call` throws, or "(no ToolError)" when it returns normally.
QString toolErrorOf(const std::function<void()> &call);

/// What a job gave and every progress fraction it reported, in order.
struct RecordedRun {
    JobOutput output;
    QList<double> fractions;
};

/// Runs `job` into the existing `stagingFolder` without cancelling, recording its progress (the callback may
/// come from any thread).
RecordedRun runRecordingProgress(const Job &job, const QString &stagingFolder);

} // namespace ImageToolTestSupport
