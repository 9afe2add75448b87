#include "Support/ScriptedLanguageModel.h"

#include "Platform/Core/CancelToken.h"

#include <memory>

class ScriptedSession final : public LanguageSession {
public:
    ScriptedSession(ScriptedLanguageModel &model, int number, QString instructions)
        : LanguageSession(std::move(instructions)), m_model(model), m_number(number)
    {
    }

    QString respond(const QString &prompt, const CancelToken &cancel) override
    {
        cancel.throwIfCancelled();
        return m_model.answer({m_number, instructions(), prompt, std::nullopt});
    }

protected:
    QString structuredReply(const QString &prompt, const GenerationSchema &schema, const CancelToken &cancel) override
    {
        cancel.throwIfCancelled();
        return m_model.answer({m_number, instructions(), prompt, schema.name});
    }

private:
    ScriptedLanguageModel &m_model;
    int m_number;
};

ScriptedLanguageModel::ScriptedLanguageModel(Responder responder) : m_responder(std::move(responder)) {}

ScriptedLanguageModel::Responder ScriptedLanguageModel::inOrder(QStringList replies)
{
    auto queue = std::make_shared<QStringList>(std::move(replies));
    auto mutex = std::make_shared<std::mutex>();
    return [queue, mutex](const Request &) {
        const std::lock_guard lock(*mutex);
        return queue->isEmpty() ? QString() : queue->takeFirst();
    };
}

void ScriptedLanguageModel::setAvailability(LanguageModelAvailability availability)
{
    const std::lock_guard lock(m_mutex);
    m_availability = std::move(availability);
}

void ScriptedLanguageModel::setResponder(Responder responder)
{
    const std::lock_guard lock(m_mutex);
    m_responder = std::move(responder);
}

LanguageModelAvailability ScriptedLanguageModel::availability() const
{
    const std::lock_guard lock(m_mutex);
    return m_availability;
}

std::unique_ptr<LanguageSession> ScriptedLanguageModel::makeSession(const QString &instructions)
{
    const std::lock_guard lock(m_mutex);
    return std::make_unique<ScriptedSession>(*this, ++m_sessions, instructions);
}

QList<ScriptedLanguageModel::Request> ScriptedLanguageModel::requests() const
{
    const std::lock_guard lock(m_mutex);
    return m_requests;
}

QString ScriptedLanguageModel::answer(Request request)
{
    Responder responder;
    {
        const std::lock_guard lock(m_mutex);
        m_requests.append(request);
        responder = m_responder;
    }
    return responder ? responder(request) : QString();
}
