#pragma once

#include "Tools/AI/RemoveBackground/RemoveBgBackground.h"

/// The remove-background tool's settings. A plain value owned by its model and copied into every job.
struct RemoveBgOptions {
    RemoveBgBackground background = RemoveBgBackground::transparent;

    bool operator==(const RemoveBgOptions &) const = default;
};
