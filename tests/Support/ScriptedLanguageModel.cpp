/*
 * A session checks for cancellation, then that the request fits, and only then passes it to the
 * model's `answer`, which numbers the session, records the request and calls the responder. The
 * sessions keep almost nothing themselves: script, limits and record sit in the model behind one
 * mutex. Each session holds a plain reference to the model, so the model must outlive it.
 */
#include "Support/ScriptedLanguageModel.h"

#include "Platform/Core/CancelToken.h"
#include "Platform/Language/LanguageModelError.h"

#include <memory>

class ScriptedSession final : public LanguageSession {
public:
    ScriptedSession(ScriptedLanguageModel &model, QString instructions)
        : LanguageSession(std::move(instructions)), m_model(model)
    {
    }

    QString respond(const QString &prompt, const CancelToken &cancel) override
    {
        cancel.throwIfCancelled();
        refuseWhenTooLong(prompt);
        return m_model.answer({0, instructions(), prompt, std::nullopt}, m_number);
    }

    std::optional<PromptFit> measure(const QString &prompt) const override
    {
        return m_model.measure(instructions(), prompt);
    }

    std::optional<int> answerTokens() const override { return m_model.answerTokens(); }

protected:
    QString structuredReply(const QString &prompt, const GenerationSchema &schema, const CancelToken &cancel) override
    {
        cancel.throwIfCancelled();
        // The schema text counts towards the limit, so a prompt that fits `respond` may be refused
        // here, yet the recorded request keeps the bare prompt.
        refuseWhenTooLong(schema.promptWithSchema(prompt));
        return m_model.answer({0, instructions(), prompt, schema.name}, m_number);
    }

private:
    // Without a context `measure` gives nothing and any length passes. Throwing here, before
    // `answer`, also means that a refused first request leaves the session unnumbered.
    void refuseWhenTooLong(const QString &prompt) const
    {
        if (const std::optional<PromptFit> fit = measure(prompt); fit && !fit->fits())
            throw LanguageModelError(LanguageModelError::Stage::context, {}, QStringLiteral("fit the request"),
                                     QStringLiteral("the request needs %1 tokens, more than the %2 it may hold")
                                         .arg(fit->needed)
                                         .arg(fit->available));
    }

    ScriptedLanguageModel &m_model;
    int m_number = 0; // given at the first request
};

ScriptedLanguageModel::ScriptedLanguageModel(Responder responder) : m_responder(std::move(responder)) {}

// ASCII is rounded up: five ASCII characters and one Chinese one give (5 + 3) / 4 + 2 = 4. The
// loop sees UTF-16 units, so an emoji stored as a surrogate pair counts four.
int ScriptedLanguageModel::roughTokens(const QString &text)
{
    int ascii = 0;
    int other = 0;
    for (const QChar c : text)
        (c.unicode() < 0x80 ? ascii : other) += 1;
    return (ascii + 3) / 4 + 2 * other;
}

ScriptedLanguageModel::Responder ScriptedLanguageModel::inOrder(QStringList replies)
{
    // `answer` copies the responder for each request, so the copies share one queue through the
    // pointer. The queue needs its own lock because responders run outside the model's.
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
    return std::make_unique<ScriptedSession>(*this, instructions);
}

void ScriptedLanguageModel::setContext(int available, Tokeniser tokeniser, std::optional<int> answerTokens)
{
    const std::lock_guard lock(m_mutex);
    m_available = available;
    m_answerTokens = answerTokens;
    m_tokeniser = std::move(tokeniser);
}

std::optional<int> ScriptedLanguageModel::answerTokens() const
{
    const std::lock_guard lock(m_mutex);
    return m_answerTokens;
}

std::optional<PromptFit> ScriptedLanguageModel::measure(const QString &instructions, const QString &prompt) const
{
    const std::lock_guard lock(m_mutex);
    if (!m_available)
        return std::nullopt;
    // The tokeniser runs with `m_mutex` held, so it must not call back into the model, and it must
    // not be empty once a context is set.
    return PromptFit{m_tokeniser(instructions) + m_tokeniser(prompt), *m_available};
}

QList<ScriptedLanguageModel::Request> ScriptedLanguageModel::requests() const
{
    const std::lock_guard lock(m_mutex);
    return m_requests;
}

QString ScriptedLanguageModel::answer(Request request, int &number)
{
    Responder responder;
    {
        const std::lock_guard lock(m_mutex);
        // Zero marks a session that has not asked yet. If the second session made asks first, it
        // becomes 1 and the other 2.
        if (number == 0)
            number = ++m_sessions;
        request.session = number;
        m_requests.append(request);
        responder = m_responder;
    }
    // Called on a copy with the lock released, so a responder may read `requests()` or replace
    // itself, and a slow one does not hold up other sessions. If it throws, the request stays
    // recorded.
    return responder ? responder(request) : QString();
}
