#pragma once

#include <QString>

/// One passage retrieved for a question: its text, its page (from 1) and its score, the number of distinct
/// words it shares with the question.
struct RetrievedChunk {
    QString text;
    int page = 1;
    double score = 0;

    friend bool operator==(const RetrievedChunk &, const RetrievedChunk &) = default;
};
