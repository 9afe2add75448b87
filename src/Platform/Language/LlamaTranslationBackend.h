#pragma once

#include "Platform/Language/TranslationBackend.h"

class LanguageModel;
struct GenerationSchema;

/// Translation with the local language model: one structured request per batch, in a session of its own,
/// whose answer has one string property per segment id. The instructions name the target and accept texts
/// in any language, so a batch may mix languages. The model's answer is untrusted: it is read only through
/// the batch's ids. The model (not owned) must outlive the backend. Any thread.
class LlamaTranslationBackend final : public TranslationBackend {
public:
    explicit LlamaTranslationBackend(LanguageModel &model);

    /// Loads the model's weights by opening a session. Throws LanguageModelError (load) with the model's own
    /// reason when it is not available.
    void prepare(const CancelToken &cancel) override;

    QHash<QString, QString> translate(const QList<TranslationSegment> &segments, const TranslationTarget &target,
                                      const CancelToken &cancel) override;

    /// The batch's structured request as the model measures it, and its answer, counted as the object of texts
    /// the request carries (a translation takes about as many tokens as its source) against the room the
    /// model keeps for an answer.
    std::optional<PromptFit> measure(const QList<TranslationSegment> &segments,
                                     const TranslationTarget &target) const override;

    /// The session's instructions for `target`.
    static QString instructions(const TranslationTarget &target);
    /// The answer's shape for `segments`: one required string per id, in batch order.
    static GenerationSchema schema(const QList<TranslationSegment> &segments, const TranslationTarget &target);
    /// The request: the texts as one JSON object from id to text, after a line naming the target.
    static QString prompt(const QList<TranslationSegment> &segments, const TranslationTarget &target);

private:
    LanguageModel &m_model;
};
