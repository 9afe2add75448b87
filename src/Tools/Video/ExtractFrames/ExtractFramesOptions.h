#pragma once

#include <QList>
#include <QString>

#include <optional>

/// How frame times are chosen: one every few seconds from the start, or a number spread over the video.
/// Stable string values "interval" and "count".
enum class FrameSelection { interval, count };

/// The image format of extracted frames. Stable string values "png" and "jpeg" (files end in ".jpg").
enum class FrameImageFormat { png, jpeg };

namespace FrameSelections {
QList<FrameSelection> all();
QString toString(FrameSelection selection);
std::optional<FrameSelection> fromString(const QString &value);
QString title(FrameSelection selection);
} // namespace FrameSelections

namespace FrameImageFormats {
QList<FrameImageFormat> all();
QString toString(FrameImageFormat format);
std::optional<FrameImageFormat> fromString(const QString &value);
QString title(FrameImageFormat format);
QString caption(FrameImageFormat format);
/// "png" or "jpg".
QString fileExtension(FrameImageFormat format);
/// Expected bytes per pixel of a written frame (size estimates).
double estimatedBytesPerPixel(FrameImageFormat format);
} // namespace FrameImageFormats

/// The extract-frames tool's settings, owned by its model; a plain value that takes any numbers and applies
/// its limits where they are used. Pure; any thread.
struct ExtractFramesOptions {
    /// Most frames one video gives.
    static constexpr int maximumFrames = 2000;

    FrameSelection selection = FrameSelection::interval;
    double intervalSeconds = 1.0; ///< below 0.05 (or not a number) acts as 0.05
    int frameCount = 12;          ///< acts as 1 to `maximumFrames`
    FrameImageFormat format = FrameImageFormat::png;
    double jpegQuality = 0.9; ///< 0 to 1, clamped when written

    /// The frame times in seconds for a video of `duration` seconds, ascending; empty when the duration is
    /// not above 0. Interval: 0, step, 2 × step … (a running sum) up to `duration` − 0.001. Count: the middle
    /// of each of n equal slices.
    QList<double> frameTimes(double duration) const;
    /// The number of `frameTimes(duration)`.
    int frameCountFor(double duration) const;

    bool operator==(const ExtractFramesOptions &) const = default;
};
