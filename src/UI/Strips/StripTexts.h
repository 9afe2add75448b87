#pragma once

#include "Engine/JobRunner.h"

#include <QString>
#include <QUrl>

#include <optional>

/// The rules and texts of the job strip's faces, as pure functions of the runner's state. Any thread.
namespace StripTexts {

/// Which face a job strip shows.
enum class Face { idle, working, batchRunning, batchDone };

/// Finished → done (whatever the count); running with 2 or more items → batch; running → working; else idle.
Face face(bool isFinished, bool isRunning, qsizetype itemCount);

/// "13%": the fraction × 100 rounded half away from zero; anything not finite counts as 0, and the fraction
/// is held to 0…1.
QString percent(double fraction);

/// Items running whose fraction reached 1: their output waits in staging for the end of the batch.
int stagedCount(const QList<JobRunner::Item> &items);
/// "3 of 10 done": finished items (done or failed) plus staged ones, of all items.
QString batchCount(const QList<JobRunner::Item> &items);
/// Whether some item is still being worked on: running below a fraction of 1 (a staged output is done).
bool hasFileInWork(const QList<JobRunner::Item> &items);
/// "Pausing after this file" while paused with a file in work, else `batchCount`. Staged outputs are not
/// in work, so a paused batch whose files all returned reads its count.
QString batchStatus(const QList<JobRunner::Item> &items, bool isPaused);
/// "Remove failed file" for one failure, "Remove failed files" for more.
QString removeFailedTitle(int failureCount);

/// The folder the first result went to, or nothing without results.
std::optional<QString> resultsFolder(const QList<FileResult> &results);
/// How the results folder reads: "Downloads/Pellovane" without one; inside `home` (compared as a path, so
/// "/home/al" is no prefix of "/home/alice/…") the part after it; elsewhere from "/Downloads/" on when the
/// path holds it, else the whole path; never with a leading or trailing "/".
QString folderText(const std::optional<QString> &folder, const QString &home);

} // namespace StripTexts
