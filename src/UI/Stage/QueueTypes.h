#pragma once

#include "Engine/Job.h"
#include "Model/FileItem.h"

#include <QString>

#include <optional>

/// One total at the top of a queue card ("Before", "Saved", …). Its label is its identity within a card.
struct QueueFigure {
    QString label;
    QString value;
    std::optional<QString> note;
    bool accent = false;
    bool operator==(const QueueFigure &) const = default;
};

/// One file of a batch as the queue card shows it: the file, its job's state and the expected output size.
struct QueueRow {
    FileItem file;
    JobState state;
    std::optional<qint64> afterEstimate;
    bool operator==(const QueueRow &) const = default;
};
