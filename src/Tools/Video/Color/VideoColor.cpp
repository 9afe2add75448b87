/*
 * Reads a track's colour tags and builds a composition that redraws a video upright with Rec. 709
 * output, smaller if asked. The builder finds the first video track, works out its composition
 * identity, covers the duration with one layer, and finally shrinks frame and transform together.
 * It does not look at the source's tags, so SDR and HDR assets get the same structure.
 */
#include "Tools/Video/Color/VideoColor.h"

#include "Platform/Media/EvenSize.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/ToneMap.h"

#include <algorithm>
#include <cmath>

namespace VideoColor {

bool Info::isHDR() const
{
    return ColorTags{colorPrimaries, transferFunction, yCbCrMatrix, std::nullopt}.isHDR();
}

Info info(const MediaTrack &track)
{
    if (track.kind != TrackKind::video)
        return {};
    return Info{track.color.primaries, track.color.transfer, track.color.matrix};
}

int evenDimension(int value)
{
    return EvenSize::evenDimension(value);
}

QSize renderSize(QSize natural, std::optional<int> maxLongSide)
{
    if (!maxLongSide || *maxLongSide <= 0)
        return natural;
    const int longSide = std::max(natural.width(), natural.height());
    if (longSide <= *maxLongSide)
        return natural;
    // With a limit of 500, 1920 × 1080 becomes 500 × 281.25, rounded to 281 and then made even as
    // 280.
    const double factor = double(*maxLongSide) / double(longSide);
    return QSize(evenDimension(int(std::floor(natural.width() * factor + 0.5))),
                 evenDimension(int(std::floor(natural.height() * factor + 0.5))));
}

VideoComposition toneMapComposition(const MediaAsset &asset, std::optional<int> maxLongSide)
{
    const std::optional<MediaTrack> video = asset.firstTrack(TrackKind::video);
    if (!video)
        throw MediaError(MediaError::Stage::read, asset.path(), QStringLiteral("build video composition"),
                         QStringLiteral("no video track"));

    // Composition track identities follow the file's video and audio tracks in order, from 1 (as an export
    // of the asset lays them out).
    int trackID = 0;
    for (const MediaTrack &track : asset.tracks()) {
        // One audio track ahead of the video gives the video identity 2; subtitles and attached
        // pictures take no number.
        if ((track.kind == TrackKind::video || track.kind == TrackKind::audio) && !track.isAttachedPicture)
            ++trackID;
        if (track.index == video->index)
            break;
    }

    VideoComposition composition;
    composition.renderSize = video->displaySize;
    const Rational rate = video->frameRate;
    // A frame lasts the inverse of the rate: 30000/1001 gives 1001/30000 s. A rate that is invalid
    // or not above 0 falls back to 1/30 s.
    composition.frameDuration = rate.isValid() && rate.num > 0 ? Rational{rate.den, rate.num} : Rational{1, 30};

    VideoLayerInstruction layer;
    layer.trackID = trackID;
    layer.transforms << TimedTransform{
        MediaTime{0, compositionTimeBase},
        transformForRotation(video->rotationDegrees, video->mirrored, video->codedSize)};
    VideoInstruction instruction;
    const MediaTime duration = asset.duration().value_or(MediaTime{0, compositionTimeBase});
    instruction.timeRange = MediaTimeRange{MediaTime{0, compositionTimeBase}, duration.rescaled(compositionTimeBase)};
    instruction.layers << layer;
    composition.instructions << instruction;
    composition.color = ToneMap::rec709();

    const QSize natural = composition.renderSize;
    const QSize scaled = renderSize(natural, maxLongSide);
    // The empty test keeps a zero width or height out of the divisions below.
    if (scaled != natural && !natural.isEmpty()) {
        // The picture shrinks with the frame; otherwise only its top-left corner would be rendered.
        const QTransform fit = QTransform::fromScale(double(scaled.width()) / natural.width(),
                                                     double(scaled.height()) / natural.height());
        // QTransform products apply the left side first, so the picture is turned upright before
        // it is scaled. The two axes have separate factors because rounding to even sides can
        // change the aspect ratio slightly.
        for (TimedTransform &timed : composition.instructions.first().layers.first().transforms)
            timed.transform = timed.transform * fit;
        composition.renderSize = scaled;
    }
    return composition;
}

} // namespace VideoColor
