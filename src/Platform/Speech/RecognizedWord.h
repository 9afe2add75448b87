#pragma once

#include <QString>

/// One word the recogniser heard, as plain text without pronunciation marks, and when it is spoken: seconds
/// from the first sample handed to the recogniser, `end` after the word's last frame.
struct RecognizedWord {
    QString text;
    double start = 0;
    double end = 0;

    friend bool operator==(const RecognizedWord &, const RecognizedWord &) = default;
};
