#pragma once

#include "Tools/Video/Gif/GifOptions.h"

#include <QSizeF>
#include <QtGlobal>

/// A GIF as it will be written: even size, rate, stretch of the video, frame count and expected bytes.
struct GifPlan {
    int width = 2;
    int height = 2;
    double fps = 12;
    double start = 0;
    double end = 0;
    int frameCount = 1;
    qint64 estimatedBytes = 0;

    /// `end` − `start`, never below 0.
    double outputDuration() const;
    bool operator==(const GifPlan &) const = default;
};

/// Turns GIF options, a duration and a display size into a plan, lowering the frame rate (down to 5) and then
/// the width (down to 240) until an optional size target fits. Pure arithmetic; any thread.
namespace GifPlanner {

/// `displaySize` is the video's upright pixel size; a width of 0 or less means unknown (no cap, square
/// frames). A rate that is not a positive number counts as the default 12 frames a second.
GifPlan plan(const GifOptions &options, double duration, QSizeF displaySize);

/// A length made even: its magnitude rounded (halves away from zero); 2 below 3, else rounded down to even.
int evenDimension(double length);
/// The even height that goes with `width` at the display aspect; `width` itself when the size is unknown.
int height(int width, QSizeF displaySize);
/// (end − start, at least 0) × fps rounded, at least 1.
int frameCount(double start, double end, double fps);
/// Half a byte per pixel per frame.
qint64 estimatedBytes(int width, int height, int frames);

} // namespace GifPlanner
