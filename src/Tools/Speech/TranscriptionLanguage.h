#pragma once

#include <QList>
#include <QString>

#include <optional>

/// A language to recognise, as the pickers offer it. `localeIdentifier` none means the engine detects the
/// spoken language; `id` and `label` never reach an engine's recognition. Equal over all three fields.
struct TranscriptionLanguage {
    QString id;
    QString label;
    std::optional<QString> localeIdentifier;

    friend bool operator==(const TranscriptionLanguage &, const TranscriptionLanguage &) = default;

    /// The fixed list of choices, "Auto-detect" first; nothing adds to it or reorders it.
    static const QList<TranscriptionLanguage> &common();
};
