/*
 * Measures loudness, pitch and picture difference from raw values; both sound functions take their
 * window from span() and share its clipping.
 */
#include "Measurements.h"

#include <algorithm>
#include <cmath>

namespace Measurements {

namespace {

/// The sample indices of [from, to) seconds, clipped to the samples held.
std::pair<size_t, size_t> span(const std::vector<float> &samples, double from, double to, int rate)
{
    // At 44100 Hz, 0.5 to 1 s is [22050, 44100). `from` must not be negative. Only the end is
    // clipped, so begin may lie past it; callers compare the two before subtracting.
    return {size_t(from * rate), std::min(samples.size(), size_t(to * rate))};
}

} // namespace

double rms(const std::vector<float> &samples, double from, double to, int rate)
{
    const auto [begin, end] = span(samples, from, to, rate);
    double sum = 0;
    for (size_t i = begin; i < end; ++i)
        sum += double(samples[i]) * samples[i];
    return end > begin ? std::sqrt(sum / double(end - begin)) : 0.0;
}

double dominantFrequency(const std::vector<float> &samples, double from, double to, int rate)
{
    const auto [begin, end] = span(samples, from, to, rate);
    int crossings = 0;
    for (size_t i = begin + 1; i < end; ++i) {
        // Counting only upward crossings gives one per cycle: 220 in half a second means 440 Hz.
        if (samples[i - 1] < 0 && samples[i] >= 0)
            ++crossings;
    }
    return end > begin ? crossings / (double(end - begin) / rate) : 0.0;
}

double meanDifference(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB888);
    const QImage y = b.convertToFormat(QImage::Format_RGB888);
    if (x.size() != y.size())
        return 255;
    double total = 0;
    for (int row = 0; row < x.height(); ++row) {
        // Rows may end in padding, so each is fetched by itself.
        const uchar *p = x.constScanLine(row);
        const uchar *q = y.constScanLine(row);
        for (int i = 0; i < x.width() * 3; ++i)
            total += std::abs(int(p[i]) - int(q[i]));
    }
    return total / (double(x.width()) * x.height() * 3);
}

} // namespace Measurements
