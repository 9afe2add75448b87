#pragma once

#include "Platform/Language/LanguageModel.h"

#include <QList>
#include <QString>

#include <functional>
#include <mutex>
#include <optional>

/// A language model for tests: it answers from a script and records every session's instructions and every
/// request in the order they were made. Without a context it sets no limit; with one, its sessions measure
/// prompts with the given tokeniser and refuse a request that does not fit, as a real model does. Thread-safe.
class ScriptedLanguageModel final : public LanguageModel {
public:
    struct Request {
        int session = 0;      ///< the session's number, counted from 1 in the order of the sessions' first requests
        QString instructions; ///< the session's instructions
        QString prompt;       ///< the generator's prompt (without the schema text of a structured request)
        std::optional<QString> schema; ///< the schema's name for a structured request

        friend bool operator==(const Request &, const Request &) = default;
    };

    /// Gives the reply text for a request (JSON for a structured one), or throws to make the request fail.
    using Responder = std::function<QString(const Request &)>;

    explicit ScriptedLanguageModel(Responder responder = {});

    /// Replies with `replies` in order, then with "" once they run out.
    static Responder inOrder(QStringList replies);

    /// Counts the tokens of a text.
    using Tokeniser = std::function<int(const QString &)>;

    /// A rough count, as many vocabularies give: four ASCII characters a token, two tokens for any other
    /// character (a Chinese page takes several times the tokens of an English page of the same length).
    static int roughTokens(const QString &text);

    /// From now on a request's instructions and prompt together may take at most `available` tokens, counted
    /// by `tokeniser`; a longer request throws LanguageModelError (context) and is not recorded. Sessions say
    /// they keep `answerTokens` for an answer (none: no limit); the scripted answers are never cut.
    void setContext(int available, Tokeniser tokeniser, std::optional<int> answerTokens = std::nullopt);

    void setAvailability(LanguageModelAvailability availability);
    /// Answers the requests from now on with `responder`.
    void setResponder(Responder responder);

    LanguageModelAvailability availability() const override;
    std::unique_ptr<LanguageSession> makeSession(const QString &instructions) override;

    QList<Request> requests() const;

private:
    friend class ScriptedSession;
    QString answer(Request request, int &number);
    std::optional<PromptFit> measure(const QString &instructions, const QString &prompt) const;
    std::optional<int> answerTokens() const;

    mutable std::mutex m_mutex;
    Responder m_responder;
    LanguageModelAvailability m_availability;
    QList<Request> m_requests;
    int m_sessions = 0;
    std::optional<int> m_available;
    std::optional<int> m_answerTokens;
    Tokeniser m_tokeniser;
};
