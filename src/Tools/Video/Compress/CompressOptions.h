#pragma once

#include "Tools/Video/Compress/CompressPreset.h"
#include "Tools/Video/Compress/CustomAim.h"
#include "Tools/Video/Compress/VideoCodec.h"

#include <optional>

/// The settings of one compress batch. Plain value; equality compares every field.
struct CompressOptions {
    CompressPreset preset = CompressPreset::whatsApp;
    /// What `custom` aims at; the other presets ignore it.
    CustomAim customAim = CustomAim::size;
    /// The size target in megabytes (1,000,000 bytes) for custom size.
    double customTargetMB = 25.0;
    /// The share of the source's video bitrate kept for custom quality.
    double quality = 0.6;
    Compress::VideoCodec codec = Compress::VideoCodec::h264;

    /// The size the output is planned to fit in bytes; none when the options aim at quality. A custom size
    /// that is not a number or not above 0 gives 0 (the plan then falls to its floor).
    std::optional<qint64> targetBytes() const;

    bool operator==(const CompressOptions &) const = default;
};
