/*
 * Writes a narrowed copy of a plan into a temporary file owned by the preview, without reporting
 * progress.
 */
#include "Tools/Video/Gif/GifPreview.h"

#include "Tools/Video/Gif/VideoGifWriter.h"

GifPreview::GifPreview(const QString &sourcePath, const GifPlan &plan, const CancelToken &cancel)
    : m_file(QStringLiteral("pellovane-gif-preview-"), QStringLiteral(".gif"))
{
    // A throw from here on destroys m_file, which removes the file.
    VideoGifWriter::write(sourcePath, m_file.path(), narrowed(plan), {}, cancel,
                          VideoGifWriter::Destination::privateEmpty);
}

GifPlan GifPreview::narrowed(const GifPlan &plan)
{
    if (plan.width <= maximumWidth)
        return plan;
    GifPlan narrow = plan;
    narrow.width = maximumWidth;
    // Scales the plan's height, not the video's: 480 × 270 becomes 360 × 202, as 202.5 rounds to
    // 203 and then down to even. Rate, range and frame count stay the same.
    narrow.height = GifPlanner::evenDimension(double(plan.height) * maximumWidth / plan.width);
    narrow.estimatedBytes = GifPlanner::estimatedBytes(narrow.width, narrow.height, narrow.frameCount);
    return narrow;
}
