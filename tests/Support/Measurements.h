#pragma once

#include <QImage>

#include <vector>

/// Plain measurements the tests compare decoded sound and pictures with. Pure functions, any thread.
namespace Measurements {

/// Root mean square of `samples` (one channel at `rate` Hz) between two times in seconds; 0 when the span
/// holds no samples.
double rms(const std::vector<float> &samples, double from, double to, int rate = 44100);

/// The frequency of a steady tone in `samples` between two times, from its rising zero crossings; 0 when
/// the span holds no samples.
double dominantFrequency(const std::vector<float> &samples, double from, double to, int rate = 44100);

/// The mean absolute difference of two pictures per RGB channel value (0 to 255); 255 when their sizes differ.
double meanDifference(const QImage &a, const QImage &b);

} // namespace Measurements
