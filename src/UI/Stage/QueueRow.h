#pragma once

#include "Engine/Job.h"
#include "Model/FileItem.h"

#include <optional>

/// One file of a batch as a queue shows it: the file, its job's state and the expected output size. The
/// row's identity is the file's `id`.
struct QueueRow {
    FileItem file;
    JobState state;
    std::optional<qint64> afterEstimate;
    bool operator==(const QueueRow &) const = default;
};
