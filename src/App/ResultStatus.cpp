/*
 * Turns a runner's counts and elapsed time into the top bar's two lines. The two public functions
 * divide the cases by item count, so at most one of them has a status for a given runner, and an
 * unfinished or empty run has none.
 */
#include "App/ResultStatus.h"

#include "Engine/JobRunner.h"
#include "Util/Format.h"

namespace {

std::optional<QString> elapsedDetail(const JobRunner &runner)
{
    const std::optional<double> elapsed = runner.elapsed();
    if (!elapsed)
        return std::nullopt;
    // A runner without an elapsed time leaves the status with its headline alone.
    return QStringLiteral("in ") + Format::duration(*elapsed);
}

} // namespace

namespace ResultStatuses {

std::optional<ResultStatus> batchStatus(const JobRunner &runner)
{
    const qsizetype total = runner.items().size();
    if (!runner.isFinished() || total < 2)
        return std::nullopt;
    ResultStatus status;
    // With three items of which one failed, this gives "2 of 3 done" and "1 needs attention"; the
    // time taken is shown only when nothing failed.
    status.title = QStringLiteral("%1 of %2 done").arg(runner.successCount()).arg(total);
    const int failures = runner.failureCount();
    if (failures == 0)
        status.detail = elapsedDetail(runner);
    else
        status.detail = QStringLiteral("%1 %2 attention")
                            .arg(failures)
                            .arg(failures == 1 ? QStringLiteral("needs") : QStringLiteral("need"));
    return status;
}

std::optional<ResultStatus> singleStatus(const JobRunner &runner, const QString &title)
{
    // A lone item that failed gets no status here.
    if (!runner.isFinished() || runner.items().size() != 1 || runner.successCount() != 1)
        return std::nullopt;
    return ResultStatus{title, elapsedDetail(runner)};
}

} // namespace ResultStatuses
