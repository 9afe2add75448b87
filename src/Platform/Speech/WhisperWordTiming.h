#pragma once

#include <QList>
#include <QString>
#include <QStringList>

/// Turns one transcript segment's text into words with times. The program gives times per segment only, so
/// each word gets a share of the segment proportional to its length in characters (grapheme clusters); the
/// words tile the segment without gaps and the last ends at the segment's end. Stateless; any thread.
namespace WhisperWordTiming {

struct TimedWord {
    QString text;
    double start = 0;
    double end = 0;
    bool operator==(const TimedWord &) const = default;
};

/// The words of `text`: split at spaces; a piece in a script written without spaces (Chinese, Japanese,
/// Thai…) is split again at the language's word boundaries. Punctuation stays attached to the word before it
/// (or, at a piece's start, the word after it). Empty for text of nothing but white space.
QStringList words(const QString &text);

/// `words(text)` spread over [start, end] seconds (an end before the start counts as a span of 0).
QList<TimedWord> interpolate(const QString &text, double start, double end);

} // namespace WhisperWordTiming
