/*
 * Compares codec and profile names exactly; both must match for a stream copy.
 */
#include "Tools/Shared/AacCheck.h"

#include "Platform/Media/MediaTrack.h"

namespace AacCheck {

bool isAAC(const MediaTrack &track)
{
    return track.codecName == QStringLiteral("aac") && track.profileName == QStringLiteral("LC");
}

} // namespace AacCheck
