#pragma once

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

/// Whether the marked ranges are what the output keeps or what it cuts out.
enum class TrimMode { keep, remove };

namespace TrimModes {
/// Both modes in picker order.
QList<TrimMode> all();
/// "keep", "remove".
QString toString(TrimMode mode);
std::optional<TrimMode> fromString(const QString &value);
/// "Keep", "Remove".
QString title(TrimMode mode);
QString caption(TrimMode mode);
} // namespace TrimModes

/// One marked range in seconds from the clip's start. Enforces nothing: `start` may follow `end` and either may
/// lie outside the clip; `TrimOptions::merge` cleans that up. Equal when id, start and end are equal.
struct TrimSegment {
    QUuid id = QUuid::createUuid();
    double start = 0;
    double end = 0;

    bool operator==(const TrimSegment &) const = default;
};

/// A range pair in seconds. Lists of them returned below are sorted by start and do not overlap.
struct TimeRange {
    double start = 0;
    double end = 0;

    double length() const { return end - start; }
    bool operator==(const TimeRange &) const = default;
};

/// The settings of one trim: the mode and the marked ranges in the order the user made them. A plain value;
/// every function is pure and cheap (screens call them on every edit, jobs once when they start).
struct TrimOptions {
    /// Ranges closer than this (seconds) are joined; shorter ones are dropped.
    static constexpr double tolerance = 0.001;

    TrimMode mode = TrimMode::keep;
    QList<TrimSegment> segments;

    /// Clamps each segment to [0, duration], drops those not longer than the tolerance (reversed ones too),
    /// sorts by start (stable) and joins pairs that overlap, touch or lie within the tolerance.
    static QList<TimeRange> merge(const QList<TrimSegment> &segments, double duration);
    /// The gaps longer than the tolerance between `ranges` (as `merge` returns them) inside [0, duration].
    static QList<TimeRange> complement(const QList<TimeRange> &ranges, double duration);

    /// What the output consists of, in source order: the merged ranges (keep) or their complement (remove);
    /// empty when `duration` is not above 0.
    QList<TimeRange> keptRanges(double duration) const;
    /// Total length of `keptRanges(duration)`, summed in list order.
    double outputDuration(double duration) const;
    /// These options with the whole clip as their one segment (under a new id), when they have no segment and
    /// `duration` is above 0; nothing otherwise. How a trim screen starts on a new file.
    std::optional<TrimOptions> seededWithWholeClip(double duration) const;

    bool operator==(const TrimOptions &) const = default;
};
