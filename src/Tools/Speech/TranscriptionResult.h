#pragma once

#include "Tools/Speech/TranscribedWord.h"

#include <QList>
#include <QString>

#include <optional>

/// What an engine recognised: the words in time order (possibly none) and, when the engine names it, the
/// language it heard as a display name in the user's locale.
struct TranscriptionResult {
    QList<TranscribedWord> words;
    std::optional<QString> languageLabel;
};
