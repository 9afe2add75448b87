/*
 * Converts between sizes, durations and bitrates for planning an encode. Products are formed in
 * double and return through one clamping conversion, so huge values end at the range limits.
 * Planned video rates are then raised to the common floor.
 */
#include "Tools/Video/Compress/CompressMath.h"

#include <QtNumeric>

#include <algorithm>
#include <cmath>
#include <limits>

namespace CompressMath {

qint64 saturatingSum(qint64 a, qint64 b)
{
    qint64 sum = 0;
    // Addition overflows only when both operands have the same sign, so the sign of b alone tells
    // which end was passed.
    if (qAddOverflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return sum;
}

qint64 truncated(double value)
{
    // NaN fails both range comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(value))
        return 0;
    // 2^63 is the first double past the range; everything below it converts exactly after truncation.
    constexpr double limit = 9223372036854775808.0;
    if (value >= limit)
        return std::numeric_limits<qint64>::max();
    if (value < -limit)
        return std::numeric_limits<qint64>::min();
    return qint64(std::trunc(value));
}

qint64 videoBitrate(qint64 targetBytes, double duration, qint64 audioBitrate)
{
    // Written as a negation so that NaN is caught as well.
    if (!(duration > 0))
        return minimumVideoBitrate;
    // 10,000,000 bytes over 60 s with 128,000 bit/s audio leave 9,500,000 − 960,000 = 8,540,000
    // bytes, or 1,138,666 bit/s. Audio larger than the target leaves 0, not a negative budget.
    const double budget = std::max(0.0, double(targetBytes) * 0.95 + (double(audioBitrate) * duration) * -0.125);
    return std::max(minimumVideoBitrate, truncated(budget * 8.0 / duration));
}

qint64 estimatedBytes(qint64 videoBitrate, double duration, qint64 audioBitrate)
{
    if (!(duration > 0))
        return 0;
    return truncated((duration * (double(videoBitrate) + double(audioBitrate))) * 0.125);
}

} // namespace CompressMath

namespace CompressMath {

qint64 sourceVideoBitrate(qint64 byteSize, std::optional<double> durationSeconds)
{
    if (!durationSeconds || !(*durationSeconds > 0))
        return 2'000'000;
    const qint64 overall = truncated(double(byteSize) * 8.0 / *durationSeconds);
    // Subtracting from the smallest value would wrap; nothing real comes near it.
    const qint64 video = overall < std::numeric_limits<qint64>::min() + plannedAudioBitrate
                             ? std::numeric_limits<qint64>::min()
                             : overall - plannedAudioBitrate;
    return std::max(minimumVideoBitrate, video);
}

} // namespace CompressMath
