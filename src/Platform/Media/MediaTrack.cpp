/*
 * Derives a track's HDR flag and its times in seconds from optional tags and tick counts; absent
 * values give false, nullopt or 0.
 */
#include "Platform/Media/MediaTrack.h"

bool ColorTags::isHDR() const
{
    return transfer && (*transfer == QLatin1String("arib-std-b67") || *transfer == QLatin1String("smpte2084"));
}

std::optional<double> MediaTrack::durationSeconds() const
{
    if (!durationTicks || timeBase.den == 0)
        return std::nullopt;
    return MediaTime{*durationTicks, timeBase}.seconds();
}

double MediaTrack::startSeconds() const
{
    return startTicks ? MediaTime{*startTicks, timeBase}.seconds() : 0.0;
}
