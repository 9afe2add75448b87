#include "Tools/Audio/AacTest.h"

#include "Platform/Core/CancelToken.h"
#include "Platform/Media/AudioCodecProfile.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/MediaTrack.h"

namespace AacTest {

bool isAAC(const QString &path, const MediaTrack &track, const CancelToken &cancel)
{
    if (track.codecName != QStringLiteral("aac"))
        return false;
    try {
        return aacProfile(path, track.index, cancel) == AacProfile::low;
    } catch (const MediaError &) {
        return false;
    }
}

} // namespace AacTest
