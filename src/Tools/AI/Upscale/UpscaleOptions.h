#pragma once

#include "Tools/AI/Upscale/UpscaleFactor.h"

/// The upscale tool's settings. A plain value owned by its model and copied into every job.
struct UpscaleOptions {
    UpscaleFactor factor = UpscaleFactor::x2;

    bool operator==(const UpscaleOptions &) const = default;
};
