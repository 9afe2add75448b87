#pragma once

#include "UI/Stage/QueueRow.h"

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

