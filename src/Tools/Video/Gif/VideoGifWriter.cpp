/*
 * Opens the source, takes its first video track and drives one GifEncoder through three steps in a
 * fixed order: create, append frames, finish. The frame size is settled before the encoder exists,
 * from the plan and the track's upright size. A MediaError from any of the three steps is caught
 * there and thrown again as a ToolError with the original error as its cause.
 */
#include "Tools/Video/Gif/VideoGifWriter.h"

#include "Engine/JobFiles.h"
#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Media/GifEncoder.h"
#include "Platform/Media/MediaError.h"
#include "Tools/Shared/SourceMedia.h"

#include <QSizeF>

#include <algorithm>

namespace VideoGifWriter {
namespace {

/// The upright size the video shows at (pixel aspect applied, sides swapped for a quarter turn).
QSizeF uprightSize(const MediaTrack &track)
{
    // The pixel aspect belongs to the stored width, so it is applied before the sides are swapped.
    // A 1440 × 1080 track with 4:3 pixels becomes 1920 × 1080, and with a quarter turn 1080 ×
    // 1920.
    QSizeF size(track.codedSize);
    const Rational aspect = track.sampleAspectRatio;
    if (aspect.isValid() && aspect.num > 0)
        size.setWidth(size.width() * aspect.toDouble());
    if (track.rotationDegrees == 90 || track.rotationDegrees == 270)
        size.transpose();
    return size;
}

/// The frame size: the plan's width, capped at the video's own width, and the height of the video's aspect.
QSize frameSize(const GifPlan &plan, const MediaTrack &track)
{
    const QSizeF upright = uprightSize(track);
    // Without two positive sides there is no aspect to follow, so the plan's own size is used as
    // it is.
    if (upright.width() <= 0 || upright.height() <= 0)
        return QSize(plan.width, plan.height);
    // The height is worked out from the capped width, not the planned one, so a narrow video keeps
    // its aspect as well.
    const int width = std::min(plan.width, GifPlanner::evenDimension(upright.width()));
    return QSize(width, GifPlanner::height(width, upright));
}

} // namespace

void write(const QString &sourcePath, const QString &destination, const GifPlan &plan,
           const ProgressCallback &progress, const CancelToken &cancel, Destination mode)
{
    const MediaAsset asset = SourceMedia::open(sourcePath, SourceMedia::unreadableVideo(), cancel);
    const std::optional<MediaTrack> track = asset.firstTrack(TrackKind::video);
    if (!track)
        throw ToolError(QStringLiteral("This file has no video to turn into a GIF."));
    // Done only once the source is known to hold a video, so a source that fails before this point
    // leaves the old file in place.
    if (mode == Destination::replace)
        JobFiles::removeExisting(destination);

    const auto target = mode == Destination::replace ? GifEncoder::Target::newFile
                                                     : GifEncoder::Target::existingEmptyFile;
    // Optional so that the encoder can be built inside the try block and still be used by the
    // later steps.
    std::optional<GifEncoder> encoder;
    try {
        encoder.emplace(destination, frameSize(plan, *track), plan.fps, target);
    } catch (const MediaError &error) {
        throw ToolError(QStringLiteral("Couldn't create the GIF."), error);
    }

    const QString noFrames = QStringLiteral("Couldn't read any frames from this clip.");
    const QString unfinished = QStringLiteral("Couldn't finish the GIF.");
    int appended = 0;
    try {
        // A plan with a frame count of 0 or less still asks for one frame.
        appended = encoder->appendFrames(sourcePath, plan.start, std::max(1, plan.frameCount), progress, cancel);
    } catch (const MediaError &error) {
        // Failures while opening or reading concern the clip; those of any other stage concern the
        // GIF being written, and get the other sentence.
        const bool reading = error.mediaStage() == MediaError::Stage::open
            || error.mediaStage() == MediaError::Stage::read;
        throw ToolError(reading ? noFrames : unfinished, error);
    }
    // Ending without an error but with no frame is a failure too; this one has no cause to attach.
    if (appended == 0)
        throw ToolError(noFrames);
    try {
        encoder->finish();
    } catch (const MediaError &error) {
        throw ToolError(unfinished, error);
    }
    // The callback may be empty. Completion is reported only after finish has returned.
    if (progress)
        progress(1.0);
}

} // namespace VideoGifWriter
