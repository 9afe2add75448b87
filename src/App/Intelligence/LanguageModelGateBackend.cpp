/*
 * Holds the latest answer about the language model behind a mutex, so readers on any thread get a
 * copy without waiting for a check. The constructor looks for the file itself, then `recheck` does
 * the full check on the pool and hands the result to `store`, which emits `answered`.
 */
#include "App/Intelligence/LanguageModelGateBackend.h"

#include "Tools/Language/IntelligenceAvailability.h"

LanguageModelGateBackend::LanguageModelGateBackend(const LanguageModel &model, std::function<bool()> findModelFile,
                                                   QThreadPool &pool, QObject *parent)
    : QObject(parent), m_model(model), m_findModelFile(std::move(findModelFile)), m_checks(pool)
{
    // One quick look now, so the first screens already know whether a file is there.
    m_found = m_findModelFile();
    // When a file is found the answer stays empty, which reads as available until the first check
    // reports; `hasAnswer` tells the two apart.
    if (!m_found)
        m_answer = IntelligenceAvailability::missingModel();
    recheck();
}

std::optional<IntelligenceGate::Unavailable> LanguageModelGateBackend::unavailable() const
{
    const std::lock_guard lock(m_mutex);
    return m_answer;
}

bool LanguageModelGateBackend::hasAnswer() const
{
    const std::lock_guard lock(m_mutex);
    return m_hasAnswer;
}

bool LanguageModelGateBackend::modelFileFound() const
{
    const std::lock_guard lock(m_mutex);
    return m_found;
}

void LanguageModelGateBackend::recheck()
{
    // The worker gets its own copy of the finder and a reference to the model, never `this`.
    m_checks.run<Answer>(
        [&model = m_model, findModelFile = m_findModelFile](const CancelToken &) {
            const bool found = findModelFile();
            return Answer{found, found ? IntelligenceAvailability::unavailable(model)
                                       : std::optional(IntelligenceAvailability::missingModel())};
        },
        [this](Answer answer) { store(answer.found, std::move(answer.unavailable)); });
}

void LanguageModelGateBackend::store(bool found, std::optional<IntelligenceGate::Unavailable> answer)
{
    {
        const std::lock_guard lock(m_mutex);
        // The first answer counts as a change even when it equals the provisional one.
        const bool changed = !m_hasAnswer || m_found != found || m_answer != answer;
        m_found = found;
        m_answer = std::move(answer);
        m_hasAnswer = true;
        if (!changed)
            return;
    }
    // Emitted after the lock is released, because a directly connected slot that calls
    // `unavailable` would otherwise deadlock on the mutex.
    Q_EMIT answered();
}
