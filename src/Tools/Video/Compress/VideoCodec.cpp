/*
 * Maps the compress tool's two codecs to their ids, titles, captions and media-layer encoders.
 * Each mapping is a two-way test, so a third codec would silently be treated as HEVC until every
 * one of them is extended.
 */
#include "Tools/Video/Compress/VideoCodec.h"

#include "Tools/Shared/StringValues.h"

namespace Compress {

const QList<VideoCodec> &allCodecs()
{
    static const QList<VideoCodec> cases{VideoCodec::h264, VideoCodec::hevc};
    return cases;
}

QString toString(VideoCodec codec)
{
    return codec == VideoCodec::h264 ? QStringLiteral("h264") : QStringLiteral("hevc");
}

// Looks the value up through toString, so a codec left out of allCodecs is not found.
std::optional<VideoCodec> videoCodecFromString(const QString &value)
{
    return fromStringValue<VideoCodec>(allCodecs(), value, [](VideoCodec candidate) { return toString(candidate); });
}

QString title(VideoCodec codec)
{
    return codec == VideoCodec::h264 ? QStringLiteral("H.264") : QStringLiteral("HEVC");
}

QString caption(VideoCodec codec)
{
    return codec == VideoCodec::h264 ? QStringLiteral("Most compatible \u2014 plays everywhere.")
                                     : QStringLiteral("Smaller files \u2014 needs a recent device.");
}

::VideoCodec mediaCodec(VideoCodec codec)
{
    return codec == VideoCodec::h264 ? ::VideoCodec::h264 : ::VideoCodec::hevc;
}

} // namespace Compress
