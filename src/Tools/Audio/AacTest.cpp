/*
 * Compares a track's codec and profile names exactly, so "AAC" in capitals does not match.
 */
#include "Tools/Audio/AacTest.h"

#include "Platform/Media/MediaTrack.h"

namespace AacTest {

bool isAAC(const MediaTrack &track)
{
    return track.codecName == QStringLiteral("aac") && track.profileName == QStringLiteral("LC");
}

} // namespace AacTest
