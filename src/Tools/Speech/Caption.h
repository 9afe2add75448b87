#pragma once

#include <QString>
#include <QStringList>
#include <QUuid>

/// One subtitle on screen: shown from `start` to `end` (seconds of the media), one line of text or two
/// joined by one line feed. Identified by `id` in lists and editing; equality compares all four fields.
struct Caption {
    QUuid id;
    double start = 0;
    double end = 0;
    QString text;

    double duration() const { return end - start; }
    /// `text` split at every line feed, empty pieces kept.
    QStringList lines() const;
    /// The lines joined with single spaces: the caption on one line.
    QString flattened() const;

    friend bool operator==(const Caption &, const Caption &) = default;
};
