/*
 * Converts media times between seconds and ticks and compares them across time bases, leaving tick
 * conversion and comparison to FFmpeg's integer arithmetic.
 */
#include "Platform/Media/MediaTime.h"

extern "C" {
#include <libavutil/mathematics.h>
}

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
AVRational av(Rational r)
{
    return AVRational{r.num, r.den};
}
} // namespace

MediaTime MediaTime::fromSeconds(double seconds, Rational timeBase)
{
    if (!std::isfinite(seconds) || timeBase.num == 0 || timeBase.den == 0)
        return MediaTime{0, timeBase};
    // 1.5 s at 1/90000 gives 135000 ticks.
    const double ticks = std::round(seconds * double(timeBase.den) / double(timeBase.num));
    // Half the range, since the full maximum rounds up to 2^63 as a double, which no int64 holds.
    const double limit = double(std::numeric_limits<std::int64_t>::max() / 2);
    return MediaTime{std::int64_t(std::clamp(ticks, -limit, limit)), timeBase};
}

double MediaTime::seconds() const
{
    if (timeBase.den == 0)
        return 0;
    return double(value) * double(timeBase.num) / double(timeBase.den);
}

MediaTime MediaTime::rescaled(Rational target) const
{
    // Without a usable base the tick count is kept and only relabelled.
    if (target == timeBase || timeBase.den == 0 || target.num == 0)
        return MediaTime{value, target};
    // PASS_MINMAX keeps INT64_MIN, FFmpeg's "no timestamp" value, unchanged.
    return MediaTime{av_rescale_q_rnd(value, av(timeBase), av(target),
                                      AVRounding(AV_ROUND_NEAR_INF | AV_ROUND_PASS_MINMAX)),
                     target};
}

int compare(const MediaTime &a, const MediaTime &b)
{
    return av_compare_ts(a.value, av(a.timeBase), b.value, av(b.timeBase));
}
