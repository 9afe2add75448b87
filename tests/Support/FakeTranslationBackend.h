#pragma once

#include "Platform/Language/TranslationBackend.h"

#include <QList>
#include <QSemaphore>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>

/// A translation engine for tests: it "translates" each text with a script (by default the target's code in
/// brackets before the text), records every batch, and can fail a batch or hold it until the test lets it
/// go. Thread-safe.
class FakeTranslationBackend final : public TranslationBackend {
public:
    /// The translation of one text; throw to fail the whole batch.
    using Script = std::function<QString(const QString &text, const TranslationTarget &target)>;

    explicit FakeTranslationBackend(Script script = {});

    /// Makes `prepare` throw `error` (a LanguageModelError, say) instead of getting ready.
    void failPreparing(std::exception_ptr error);
    /// Makes each batch wait on `gate` before it answers.
    void holdBatchesOn(std::shared_ptr<QSemaphore> gate);

    void prepare(const CancelToken &cancel) override;
    QHash<QString, QString> translate(const QList<TranslationSegment> &segments, const TranslationTarget &target,
                                      const CancelToken &cancel) override;

    /// The batches asked for, in order.
    QList<QList<TranslationSegment>> batches() const;

private:
    mutable std::mutex m_mutex;
    Script m_script;
    std::exception_ptr m_prepareError;
    std::shared_ptr<QSemaphore> m_gate;
    QList<QList<TranslationSegment>> m_batches;
};
