/*
 * Places rendered captions on the frame and feeds them to an export as a time-dependent overlay.
 * The composition step checks the track and picture size, has every caption rendered up front, and
 * stores the layers in a callback that selects the ones showing at a given time. The burn-in opens
 * the source, builds that composition before it touches the output path, and then runs an export
 * session with it.
 */
#include "Tools/Video/Subtitles/SubtitleBurnIn.h"

#include "Engine/JobFiles.h"
#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Media/ExportSession.h"
#include "Platform/Media/MediaAsset.h"
#include "Tools/Shared/SourceMedia.h"
#include "Tools/Video/Color/VideoColor.h"
#include "Tools/Video/Subtitles/CaptionImage.h"

#include <algorithm>
#include <cmath>

namespace {

/// Captions wrap at this share of the frame's width…
constexpr double textWidthLimit = 0.9;
/// …and keep this share of its height from the edge they sit at.
constexpr double edgeMargin = 0.06;
/// The overlay lasts at least this long, so that a clip of unknown length still gets its fades.
constexpr double shortestOverlay = 0.1;

// Shared by composition and burnIn, so a missing video track is reported in the same words
// whichever of them finds it.
QString noVideoSentence()
{
    return QStringLiteral("This file has no video to add subtitles to.");
}

} // namespace

// Each caption is rendered independently and skipped if it yields no image, so the result can be
// shorter than the caption list and indexes into the two need not match.
QList<SubtitleBurnIn::CaptionLayer> SubtitleBurnIn::buildOverlay(QSize renderSize, const QList<Caption> &captions,
                                                                 const SubtitleStyle &style, double duration)
{
    const double width = renderSize.width();
    const double height = renderSize.height();
    // A medium caption on a 1080-pixel-high frame gets 0.06 × 1080 = 64.8, rounded to 65.
    const double fontSize = CaptionFontSizes::points(style.fontSize, height);
    QList<CaptionLayer> layers;
    for (const Caption &caption : captions) {
        const std::optional<QImage> image =
            CaptionImage::render(caption.text, fontSize, style.backgroundBox, textWidthLimit * width);
        if (!image)
            continue;
        // Rounded to a whole pixel, so the bitmap is not resampled sideways: an image 373 wide in
        // a 1920 frame gives 773.5 and lands at 774.
        const double x = std::round((width - image->width()) * 0.5);
        // The margin is measured to the edge of the image, padding included. For a 100-pixel-high
        // image in a 1080 frame, y is 64.8 at the top and 1080 - 64.8 - 100 = 915.2 at the bottom.
        const double y = style.position == CaptionPosition::top ? edgeMargin * height
                                                                : height - edgeMargin * height - image->height();
        layers << CaptionLayer{*image, QRectF(QPointF(x, y), QSizeF(image->size())),
                               CaptionFade::of(caption.start, caption.end, duration)};
    }
    return layers;
}

QList<VideoOverlay> SubtitleBurnIn::overlaysAt(const QList<CaptionLayer> &layers, double seconds)
{
    QList<VideoOverlay> showing;
    for (const CaptionLayer &layer : layers) {
        // Fully faded layers are left out, so the list is empty between captions; those that
        // remain keep their order.
        const double opacity = layer.fade.opacityAt(seconds);
        if (opacity > 0)
            showing << VideoOverlay{layer.image, layer.frame, opacity};
    }
    return showing;
}

VideoComposition SubtitleBurnIn::composition(const MediaAsset &asset, double duration, const QList<Caption> &captions,
                                             const SubtitleStyle &style)
{
    const std::optional<MediaTrack> video = asset.firstTrack(TrackKind::video);
    if (!video)
        throw ToolError(noVideoSentence());
    // Supplies the render size that the checks and the caption layout below depend on, so it has
    // to come first.
    VideoComposition composition = VideoColor::toneMapComposition(asset);
    if (!VideoColor::info(*video).isHDR())
        composition.color = ColorTags{}; // an SDR picture is drawn as it is, with no colour tags added
    if (composition.renderSize.width() <= 0 || composition.renderSize.height() <= 0)
        throw ToolError(QStringLiteral("Pellovane couldn't read this clip's size."));
    // Rendered once here; the export only reads them, from its own thread.
    const QList<CaptionLayer> layers =
        buildOverlay(composition.renderSize, captions, style, std::max(duration, shortestOverlay));
    // The callback captures its own copy of the list, so the layers outlive this call; QList and
    // QImage share their data implicitly, so no pixels are duplicated.
    composition.timedOverlays = [layers](const MediaTime &time) { return overlaysAt(layers, time.seconds()); };
    return composition;
}

void SubtitleBurnIn::burnIn(const QString &sourcePath, const QString &outputPath, const QList<Caption> &captions,
                            const SubtitleStyle &style, const ProgressCallback &progress,
                            const CancelToken &cancel) const
{
    const SourceMedia::Video source =
        SourceMedia::openVideo(sourcePath, noVideoSentence(), SourceMedia::unreadableVideo(), cancel);
    // Built before the old output is removed, so a source without a video track or a usable size
    // leaves an existing file at outputPath in place.
    const VideoComposition video = composition(source.asset, source.duration.seconds(), captions, style);
    JobFiles::removeExisting(outputPath);
    std::unique_ptr<ExportSession> session = ExportSession::create(sourcePath, ExportPreset::highestQuality);
    if (!session)
        throw ToolError(QStringLiteral("Couldn't set up the subtitle burn-in."));
    session->setOutputPath(outputPath);
    session->setOutputFileType(MediaFileType::mp4);
    session->setVideoComposition(video);
    SourceMedia::runExport(*session, progress, cancel, QStringLiteral("Couldn't finish the subtitled video."),
                           SourceMedia::unreadableVideo());
}
