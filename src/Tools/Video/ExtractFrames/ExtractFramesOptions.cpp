/*
 * Turns the extraction settings into the list of times to grab, and maps the two enums to stored
 * strings, labels and file endings. The extractor and the size estimate both start from
 * `frameTimes`, so they share its limits. The two-way choices give any value but the first the
 * second one's text, so a third enum value needs each of them changed.
 */
#include "Tools/Video/ExtractFrames/ExtractFramesOptions.h"

#include "Tools/Shared/StringValues.h"

#include <algorithm>
#include <cmath>

namespace FrameSelections {

QList<FrameSelection> all()
{
    return {FrameSelection::interval, FrameSelection::count};
}

QString toString(FrameSelection selection)
{
    return selection == FrameSelection::interval ? QStringLiteral("interval") : QStringLiteral("count");
}

std::optional<FrameSelection> fromString(const QString &value)
{
    return fromStringValue<FrameSelection>(all(), value, [](FrameSelection candidate) { return toString(candidate); });
}

QString title(FrameSelection selection)
{
    return selection == FrameSelection::interval ? QStringLiteral("Every few seconds")
                                                 : QStringLiteral("A set number");
}

} // namespace FrameSelections

namespace FrameImageFormats {

QList<FrameImageFormat> all()
{
    return {FrameImageFormat::png, FrameImageFormat::jpeg};
}

QString toString(FrameImageFormat format)
{
    return format == FrameImageFormat::png ? QStringLiteral("png") : QStringLiteral("jpeg");
}

std::optional<FrameImageFormat> fromString(const QString &value)
{
    return fromStringValue<FrameImageFormat>(all(), value, [](FrameImageFormat candidate) { return toString(candidate); });
}

QString title(FrameImageFormat format)
{
    return format == FrameImageFormat::png ? QStringLiteral("PNG") : QStringLiteral("JPEG");
}

QString caption(FrameImageFormat format)
{
    return format == FrameImageFormat::png
        ? QStringLiteral("Lossless — crisp, larger files. Best for editing or transparency.")
        : QStringLiteral("Smaller files, good for lots of frames. Slight quality loss.");
}

QString fileExtension(FrameImageFormat format)
{
    return format == FrameImageFormat::png ? QStringLiteral("png") : QStringLiteral("jpg");
}

double estimatedBytesPerPixel(FrameImageFormat format)
{
    return format == FrameImageFormat::png ? 1.6 : 0.35;
}

} // namespace FrameImageFormats

QList<double> ExtractFramesOptions::frameTimes(double duration) const
{
    QList<double> times;
    // Written as a negation so that a duration that is not a number also gives an empty list.
    if (!(duration > 0))
        return times;
    if (selection == FrameSelection::count) {
        const int n = std::clamp(frameCount, 1, maximumFrames);
        times.reserve(n);
        // The half-slice offset keeps each time off both ends of the video: 4 frames of 10 seconds
        // fall at 1.25, 3.75, 6.25 and 8.75.
        for (int i = 0; i < n; ++i)
            times.append(((i + 0.5) * duration) / n);
        return times;
    }
    // The floor keeps the loop below moving forward when the interval is zero or negative.
    const double step = std::isnan(intervalSeconds) ? 0.05 : std::max(0.05, intervalSeconds);
    // Stopping a millisecond early leaves out the very end: 10 seconds at a step of 1 give 0 to 9,
    // not 10. A video shorter than that still gets the frame at 0.
    const double endLimit = std::max(0.0, duration - 0.001);
    for (double time = 0; time <= endLimit && times.size() < maximumFrames; time += step)
        times.append(time);
    return times;
}

int ExtractFramesOptions::frameCountFor(double duration) const
{
    return int(frameTimes(duration).size());
}
