#pragma once

#include <QtGlobal>

#include <cstdint>
#include <optional>

/// An exact fraction, FFmpeg's `AVRational` without the header: time bases, frame rates, aspect ratios.
/// A zero denominator means "unknown".
struct Rational {
    int num = 0;
    int den = 1;

    bool isValid() const { return den != 0 && num != 0; }
    double toDouble() const { return den == 0 ? 0.0 : double(num) / double(den); }
    bool operator==(const Rational &) const = default;
};

/// A point in media time: `value` ticks of `timeBase` seconds each. Times stay exact inside the media layer
/// (stream ticks); tools convert to seconds at the edge with `seconds()`. Plain value; any thread.
struct MediaTime {
    std::int64_t value = 0;
    Rational timeBase{1, 1};

    /// `seconds` as ticks of `timeBase`, rounded to the nearest tick.
    static MediaTime fromSeconds(double seconds, Rational timeBase);

    double seconds() const;
    /// The same instant in ticks of `timeBase`, rounded to the nearest tick (exact integer arithmetic).
    MediaTime rescaled(Rational timeBase) const;

    /// Exact comparison across time bases.
    friend int compare(const MediaTime &a, const MediaTime &b);
    friend bool operator<(const MediaTime &a, const MediaTime &b) { return compare(a, b) < 0; }
    friend bool operator<=(const MediaTime &a, const MediaTime &b) { return compare(a, b) <= 0; }
    friend bool operator>(const MediaTime &a, const MediaTime &b) { return compare(a, b) > 0; }
    friend bool operator>=(const MediaTime &a, const MediaTime &b) { return compare(a, b) >= 0; }
    /// Same tick count in the same time base (use `compare` for the same instant in different bases).
    bool operator==(const MediaTime &) const = default;
};

/// A half-open span [start, start + duration) of media time; both in the same time base.
struct MediaTimeRange {
    MediaTime start;
    MediaTime duration;

    MediaTime end() const { return MediaTime{start.value + duration.value, start.timeBase}; }
    bool operator==(const MediaTimeRange &) const = default;
};
