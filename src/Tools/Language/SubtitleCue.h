#pragma once

#include <QString>

/// One timed cue of a subtitle file being read: `start` and `end` in seconds from the start of the media.
struct SubtitleCue {
    double start = 0;
    double end = 0;
    QString text;

    friend bool operator==(const SubtitleCue &, const SubtitleCue &) = default;
};
