#include "App/Intelligence/LanguageModelGateBackend.h"

#include "Tools/Language/IntelligenceAvailability.h"

#include <QMetaObject>
#include <QThreadPool>

LanguageModelGateBackend::LanguageModelGateBackend(const LanguageModel &model, bool modelFileFound,
                                                   QThreadPool &pool, QObject *parent)
    : QObject(parent)
{
    if (!modelFileFound)
        m_answer = IntelligenceAvailability::missingModel();
    pool.start([this, &model] {
        auto answer = IntelligenceAvailability::unavailable(model);
        QMetaObject::invokeMethod(this, [this, answer = std::move(answer)] { store(answer); }, Qt::QueuedConnection);
    });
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

void LanguageModelGateBackend::store(std::optional<IntelligenceGate::Unavailable> answer)
{
    {
        const std::lock_guard lock(m_mutex);
        m_answer = std::move(answer);
        m_hasAnswer = true;
    }
    Q_EMIT answered();
}
