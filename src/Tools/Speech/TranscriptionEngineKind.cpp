/*
 * Converts engine kinds to their string values and back, with one set of strings serving both
 * directions.
 */
#include "Tools/Speech/TranscriptionEngineKind.h"

QString toString(TranscriptionEngineKind kind)
{
    switch (kind) {
    case TranscriptionEngineKind::speech:
        return QStringLiteral("speech");
    case TranscriptionEngineKind::whisper:
        return QStringLiteral("whisper");
    }
    return {};
}

std::optional<TranscriptionEngineKind> transcriptionEngineKindFrom(const QString &value)
{
    // A new kind must join this list, or its string is not recognised.
    for (TranscriptionEngineKind kind : {TranscriptionEngineKind::speech, TranscriptionEngineKind::whisper}) {
        if (value == toString(kind))
            return kind;
    }
    return std::nullopt;
}
