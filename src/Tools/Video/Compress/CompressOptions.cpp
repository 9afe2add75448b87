/*
 * Derives the byte target from the preset's fixed size or, for custom, from the entered megabytes
 * unless quality is the aim.
 */
#include "Tools/Video/Compress/CompressOptions.h"

#include "Tools/Video/Compress/CompressMath.h"

#include <algorithm>

std::optional<qint64> CompressOptions::targetBytes() const
{
    if (preset != CompressPreset::custom)
        return CompressPresets::fixedTargetBytes(preset);
    if (customAim == CustomAim::quality)
        return std::nullopt;
    return std::max<qint64>(0, CompressMath::truncated(customTargetMB * 1'000'000.0));
}
