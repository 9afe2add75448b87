#pragma once

#include <QList>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <optional>

/// Which frames a film strip of a given size shows: one frame per slot (a slot is 1.2 × the height wide,
/// at least 24 points), 1 to 24 frames, each taken from the middle of its equal slice of the video and made
/// at most twice the slot size in pixels. Pure; any thread.
struct FilmstripPlan {
    static constexpr int maxFrames = 24;

    int count = 0;
    QList<double> times;  ///< seconds, one per frame, in order
    QSize requestPixels;  ///< the box every frame fits in
    QString loadKey;      ///< "<path>@<whole width>": equal keys show equal frames

    /// The task key of a strip of `size` over `path`: "<path>@<whole width>x<whole height>".
    static QString taskKey(const QString &path, QSizeF size);

    /// The plan for a strip of `size` points over `duration` seconds of the file at `path`; nothing when the
    /// strip is 2 points or less either way, the duration is not above 0 (or not a number), or `fileExists`
    /// is false.
    static std::optional<FilmstripPlan> make(const QString &path, double duration, QSizeF size, bool fileExists);
};
