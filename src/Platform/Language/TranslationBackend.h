#pragma once

#include "Platform/Language/LanguageModel.h"

#include <QHash>
#include <QList>
#include <QString>

class CancelToken;

/// One text to translate, named by an id its caller chooses (unique within a batch).
struct TranslationSegment {
    QString id;
    QString text;

    friend bool operator==(const TranslationSegment &, const TranslationSegment &) = default;
};

/// The language to translate into: its BCP 47 code ("pt-BR") and its English name ("Portuguese (Brazil)").
struct TranslationTarget {
    QString code;
    QString name;
};

/// The engine that translates documents, a small batch of texts at a time, from whatever language each text
/// is in. Both calls block the calling worker thread; one backend may serve several threads at once.
class TranslationBackend {
public:
    /// The most segments one `translate` call takes.
    static constexpr int kMaxBatch = 12;

    virtual ~TranslationBackend() = default;

    /// Gets the engine ready, so that the first batch does not pay for it. Throws LanguageModelError when the
    /// engine cannot be used, Cancelled when `cancel` fires.
    virtual void prepare(const CancelToken &cancel) = 0;

    /// The translations of `segments` (at most `kMaxBatch`) into `target`, by id. The answer holds only ids
    /// of the batch and only non-empty texts: a segment the engine left out or returned empty is missing, and
    /// its caller keeps the source. Throws LanguageModelError when the engine fails or its answer cannot be
    /// read, std::invalid_argument for more than `kMaxBatch` segments or repeated ids, Cancelled.
    virtual QHash<QString, QString> translate(const QList<TranslationSegment> &segments,
                                              const TranslationTarget &target, const CancelToken &cancel) = 0;

    /// How a `translate` call with `segments` (at most `kMaxBatch`) measures up against the engine's context,
    /// in its own tokens: the worse of the request and its answer, which holds a translation of every text.
    /// Absent when the engine sets no limit (by default). Throws LanguageModelError when it cannot measure.
    virtual std::optional<PromptFit> measure(const QList<TranslationSegment> &segments,
                                             const TranslationTarget &target) const
    {
        Q_UNUSED(segments)
        Q_UNUSED(target)
        return std::nullopt;
    }
};
