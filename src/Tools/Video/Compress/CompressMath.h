#pragma once

#include <QtGlobal>

/// The size formulas of the compress and convert tools. Bytes are whole bytes, bitrates whole bits per
/// second, durations seconds. Pure; any thread.
namespace CompressMath {

/// The floor of every planned video bitrate (150 kbit/s).
constexpr qint64 minimumVideoBitrate = 150'000;

/// The video bitrate that makes `duration` seconds with audio at `audioBitrate` fit `targetBytes`, keeping
/// 5 % back for the container; at least `minimumVideoBitrate`, which is also the answer for a duration that
/// is not above 0.
qint64 videoBitrate(qint64 targetBytes, double duration, qint64 audioBitrate);

/// The predicted size of `duration` seconds at the two bitrates, with no overhead; 0 for a duration that is
/// not above 0.
qint64 estimatedBytes(qint64 videoBitrate, double duration, qint64 audioBitrate);

/// `value` truncated toward zero to a whole number, limited to the range of qint64 (not a number gives 0).
qint64 truncated(double value);
/// `a + b`, limited to the range of qint64 instead of overflowing (size totals over many files).
qint64 saturatingSum(qint64 a, qint64 b);

} // namespace CompressMath

#include <optional>

namespace CompressMath {

/// The audio bitrate the size plans assume (the compressor writes AAC at this rate).
constexpr qint64 plannedAudioBitrate = 128'000;

/// A source's video bitrate as far as its size tells: its overall bitrate (`byteSize` × 8 ÷ duration,
/// truncated) less `plannedAudioBitrate`, at least `minimumVideoBitrate`; 2,000,000 when the duration is
/// unknown or not above 0.
qint64 sourceVideoBitrate(qint64 byteSize, std::optional<double> durationSeconds);

} // namespace CompressMath
