#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

/// The JSON transcript the whisper program writes ("-oj"): its segments with their times and the language it
/// recognised. Keys other than those read here are ignored. A plain value; any thread.
struct WhisperTranscript {
    struct Segment {
        qint64 fromMilliseconds = 0;
        qint64 toMilliseconds = 0;
        QString text;
        bool operator==(const Segment &) const = default;
    };

    QList<Segment> segments;
    /// "result.language" ("en", "de"), absent when the transcript names none.
    std::optional<QString> language;

    /// Reads the transcript at `path`. Throws Error (stage "read") when the file cannot be read or is not a
    /// transcript: not JSON, no "transcription" list, or a segment without whole-number "offsets.from" and
    /// "offsets.to" or without a "text".
    static WhisperTranscript read(const QString &path);
    /// The same for bytes already read; `path` only names the source in an error.
    static WhisperTranscript parse(const QByteArray &json, const QString &path);
};
