#pragma once

#include <QString>

#include <optional>

/// Which engine produced a transcript; stored with captions by its string value.
enum class TranscriptionEngineKind {
    speech,  ///< "speech": the system speech engine
    whisper, ///< "whisper": the offline whisper program
};

QString toString(TranscriptionEngineKind kind);
/// The kind whose string value is exactly `value` (case-sensitive); none for any other string.
std::optional<TranscriptionEngineKind> transcriptionEngineKindFrom(const QString &value);
