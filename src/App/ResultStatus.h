#pragma once

#include <QString>

#include <optional>

class JobRunner;

/// What the top bar says after the selected tool's batch: a headline ("Compressed", "2 of 3 done") and
/// an optional second line ("in 1:05", "1 needs attention"). A plain value.
struct ResultStatus {
    QString title;
    std::optional<QString> detail;

    bool operator==(const ResultStatus &) const = default;
};

namespace ResultStatuses {

/// The status of a finished batch of two or more items ("2 of 3 done" with the time taken, or how many
/// failed); nothing otherwise. GUI thread, like the runner.
std::optional<ResultStatus> batchStatus(const JobRunner &runner);

/// The status of a finished one-item batch whose item is done: `title` with the time taken; nothing
/// otherwise. GUI thread.
std::optional<ResultStatus> singleStatus(const JobRunner &runner, const QString &title);

} // namespace ResultStatuses
