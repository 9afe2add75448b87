/*
 * Works out the size, rate, range and expected bytes of a GIF before anything is written. `plan`
 * first cleans the range, then fixes width and rate, and derives height, frame count and bytes
 * from them in that order. With a size target it repeats the derivation while lowering the rate
 * and then the width, so a change to either must refresh the values that depend on it.
 */
#include "Tools/Video/Gif/GifPlanner.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kFloorFPS = 5;
constexpr int kFloorWidth = 240;
constexpr double kBytesPerMB = 1'000'000;

/// A finite number held inside what the arithmetic below carries; not a number gives `fallback`.
double bounded(double value, double low, double high, double fallback)
{
    return std::isnan(value) ? fallback : std::clamp(value, low, high);
}

} // namespace

double GifPlan::outputDuration() const
{
    return std::max(0.0, end - start);
}

namespace GifPlanner {

int evenDimension(double length)
{
    // The bound keeps the later cast to int in range. 269.5 rounds to 270 and stays, while 271
    // drops to 270.
    const double rounded = std::round(std::abs(bounded(length, -1e9, 1e9, 0)));
    if (rounded < 3)
        return 2;
    const auto whole = static_cast<long long>(rounded);
    return int(whole - whole % 2);
}

int height(int width, QSizeF displaySize)
{
    if (displaySize.width() > 0)
        return evenDimension(double(width) * displaySize.height() / displaySize.width());
    return width;
}

int frameCount(double start, double end, double fps)
{
    // 3.3 seconds at 12 fps are 39.6 frames, rounded to 40; an empty range still gives one.
    const double frames = std::round(std::max(0.0, end - start) * fps);
    return int(bounded(frames, 1, std::numeric_limits<int>::max(), 1));
}

qint64 estimatedBytes(int width, int height, int frames)
{
    // Exact for every real size; a product past 64 bits (no real GIF) is held at the largest estimate.
    const double product = double(width) * double(height) * double(frames);
    // The limit sits a little below the 64-bit maximum, so the integer product below cannot
    // overflow.
    if (product >= 9e18)
        return std::numeric_limits<qint64>::max() / 2;
    return qint64(width) * qint64(height) * qint64(frames) / 2;
}

GifPlan plan(const GifOptions &options, double duration, QSizeF displaySize)
{
    duration = bounded(duration, 0, 1e9, 0);
    GifPlan plan;
    plan.start = bounded(options.rangeStart.value_or(0), 0, 1e9, 0);
    plan.end = std::min(bounded(options.rangeEnd.value_or(duration), -1e9, 1e9, duration), duration);
    // An end at or before the start means the rest of the video.
    if (!(plan.end > plan.start))
        plan.end = duration;

    plan.width = evenDimension(options.baseWidth());
    // Never enlarges the video: a source 321 pixels wide caps the plan at 320.
    if (displaySize.width() > 0)
        plan.width = std::min(plan.width, evenDimension(displaySize.width()));
    const double fps = options.baseFPS();
    plan.fps = std::isfinite(fps) && fps > 0 ? fps : 12;
    plan.height = height(plan.width, displaySize);
    plan.frameCount = frameCount(plan.start, plan.end, plan.fps);
    plan.estimatedBytes = estimatedBytes(plan.width, plan.height, plan.frameCount);
    if (!options.targetSizeEnabled)
        return plan;

    const auto target = qint64(bounded(options.targetMB * kBytesPerMB, 0, 9e18, 0));
    // Rate goes first, keeping the picture size. At 480 × 270, 30 seconds at 12 fps are 23,328,000
    // bytes; a target of 10,000,000 is met only at 5 fps, with 9,720,000.
    while (plan.estimatedBytes > target && plan.fps > kFloorFPS) {
        plan.fps = std::max(kFloorFPS, plan.fps - 1);
        plan.frameCount = frameCount(plan.start, plan.end, plan.fps);
        plan.estimatedBytes = estimatedBytes(plan.width, plan.height, plan.frameCount);
    }
    // Each round takes about a tenth off, 480 to 432 to 388. The plan can stay above the target
    // once both floors are reached.
    while (plan.estimatedBytes > target && plan.width > kFloorWidth) {
        plan.width = std::max(kFloorWidth, evenDimension(plan.width * 0.9));
        plan.height = height(plan.width, displaySize);
        plan.estimatedBytes = estimatedBytes(plan.width, plan.height, plan.frameCount);
    }
    return plan;
}

} // namespace GifPlanner
