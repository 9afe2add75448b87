/*
 * Opens a media file as an asset and gathers the duration, display size and codec label of its
 * first video track. Exceptions end here: cancellation quietly, other standard ones with a log
 * line, both as an empty result. The label comes from the track alone, so codecName needs no open
 * file.
 */
#include "Util/MediaProbe.h"

#include "Platform/Core/Error.h"
#include "Platform/Core/Logging.h"
#include "Platform/Media/MediaAsset.h"

#include <limits>

namespace MediaProbe {

QString codecName(const MediaTrack &track)
{
    // A non-zero tag decides alone: an unlisted one ends as "Video" without a look at the codec
    // name below.
    if (track.codecTag != 0) {
        const QString tag = track.codecTagText;
        if (tag == QLatin1String("avc1"))
            return QStringLiteral("H.264");
        if (tag == QLatin1String("hvc1") || tag == QLatin1String("muxa"))
            return QStringLiteral("HEVC");
        if (tag == QLatin1String("ap4h") || tag == QLatin1String("apcn"))
            return QStringLiteral("ProRes");
        if (tag == QLatin1String("mp4v"))
            return QStringLiteral("MPEG-4");
        return QStringLiteral("Video");
    }
    if (track.codecName == QLatin1String("h264"))
        return QStringLiteral("H.264");
    if (track.codecName == QLatin1String("hevc"))
        return QStringLiteral("HEVC");
    if (track.codecName == QLatin1String("prores"))
        return QStringLiteral("ProRes");
    if (track.codecName == QLatin1String("mpeg4"))
        return QStringLiteral("MPEG-4");
    return QStringLiteral("Video");
}

std::optional<Info> probe(const QUrl &url, const CancelToken &cancel)
{
    if (!url.isLocalFile() || cancel.isCancelled())
        return std::nullopt;
    try {
        const MediaAsset asset = MediaAsset::open(url.toLocalFile(), cancel);
        Info info;
        // NaN keeps an unknown length apart from 0 seconds; two such results never compare equal.
        info.duration = asset.durationSeconds().value_or(std::numeric_limits<double>::quiet_NaN());
        if (const std::optional<MediaTrack> video = asset.firstTrack(TrackKind::video)) {
            // An empty display size leaves pixelSize absent although the codec is still set.
            if (!video->displaySize.isEmpty())
                info.pixelSize = QSizeF(video->displaySize);
            info.codec = codecName(*video);
        }
        return info;
    } catch (const Cancelled &) {
        // Cancelling is not a failure, so nothing is logged.
        return std::nullopt;
    } catch (const std::exception &) {
        qCWarning(lcMedia).noquote() << "No facts for" << url.toLocalFile() << "|"
                                     << Error::describe(std::current_exception());
        return std::nullopt;
    }
}

} // namespace MediaProbe
