#pragma once

#include <QString>
#include <QUrl>
#include <QUuid>

#include <utility>

/// One audio file placed on the replace-audio timeline: where it starts under the video, which part of the
/// file it uses, whether that part repeats until the video ends and whether it fades out. Times in seconds.
/// A plain value held by the replace-audio model and copied into the job.
struct AudioClip {
    QUuid id;
    /// The id of the audio FileItem the clip was made from.
    QUuid audioID;
    QUrl url;
    /// The name shown on the lane.
    QString name;
    /// The file's length as probed; 0 while unknown.
    double sourceDuration = 0;
    double audioStart = 0;
    double trimStart = 0;
    double trimEnd = 0;
    bool loop = false;
    bool fade = false;

    AudioClip() = default;
    /// A clip using the whole file from the video's start, without loop or fade.
    AudioClip(QUuid id, QUuid audioID, QUrl url, QString name, double sourceDuration);

    /// trimEnd − trimStart, at least 0.
    double clipDuration() const;
    /// The used part limited to the audio's real length `audioDuration` (negative counts as 0): start is
    /// trimStart (at least 0, at most that length); end is trimEnd when it lies after start and within the
    /// length, otherwise the length.
    std::pair<double, double> effectiveTrim(double audioDuration) const;

    bool operator==(const AudioClip &) const = default;
};
