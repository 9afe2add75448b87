/*
 * Answers translation requests from a script function and keeps a record of each batch. Tests set
 * up a preparation error or a gate, possibly while another thread is translating, so one mutex
 * guards those and the record. The script is set only in the constructor and is called without the
 * lock.
 */
#include "Support/FakeTranslationBackend.h"

#include "Platform/Core/CancelToken.h"

// An empty script selects the default: "Hello" for a target with code "de" becomes "[de] Hello".
FakeTranslationBackend::FakeTranslationBackend(Script script)
    : m_script(script ? std::move(script) : [](const QString &text, const TranslationTarget &target) {
          return QStringLiteral("[%1] %2").arg(target.code, text);
      })
{
}

void FakeTranslationBackend::failPreparing(std::exception_ptr error)
{
    const std::lock_guard lock(m_mutex);
    m_prepareError = std::move(error);
}

void FakeTranslationBackend::holdBatchesOn(std::shared_ptr<QSemaphore> gate)
{
    const std::lock_guard lock(m_mutex);
    m_gate = std::move(gate);
}

void FakeTranslationBackend::prepare(const CancelToken &cancel)
{
    cancel.throwIfCancelled();
    const std::lock_guard lock(m_mutex);
    // The error is kept, so each later call throws it again until failPreparing replaces it.
    if (m_prepareError)
        std::rethrow_exception(m_prepareError);
}

QHash<QString, QString> FakeTranslationBackend::translate(const QList<TranslationSegment> &segments,
                                                          const TranslationTarget &target, const CancelToken &cancel)
{
    std::shared_ptr<QSemaphore> gate;
    {
        const std::lock_guard lock(m_mutex);
        // Recorded before waiting, so a test can see through batches() that a held batch has
        // arrived.
        m_batches.append(segments);
        gate = m_gate;
    }
    // Waits outside the lock; otherwise batches() and the setters would block as well. Each batch
    // uses up one permit, and cancelling doesn't end the wait: the test must release the
    // semaphore, after which the check below throws.
    if (gate)
        gate->acquire();
    cancel.throwIfCancelled();
    QHash<QString, QString> translated;
    for (const TranslationSegment &segment : segments)
        translated.insert(segment.id, m_script(segment.text, target));
    return translated;
}

QList<QList<TranslationSegment>> FakeTranslationBackend::batches() const
{
    const std::lock_guard lock(m_mutex);
    return m_batches;
}
