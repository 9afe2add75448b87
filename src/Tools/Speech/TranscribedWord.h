#pragma once

#include <QString>

/// One recognised word and when it is spoken, in seconds from the start of the media. `text` is kept as the
/// engine delivered it (punctuation and surrounding spaces included); nothing here trims it.
struct TranscribedWord {
    QString text;
    double start = 0;
    double end = 0;

    TranscribedWord() = default;
    TranscribedWord(QString text, double start, double end) : text(std::move(text)), start(start), end(end) {}

    friend bool operator==(const TranscribedWord &, const TranscribedWord &) = default;
};
