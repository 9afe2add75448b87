#pragma once

#include "Platform/Language/LanguageModel.h"

#include <QList>
#include <QString>

#include <functional>
#include <mutex>
#include <optional>

/// A language model for tests: it answers from a script and records every session's instructions and every
/// request in the order they were made. Thread-safe.
class ScriptedLanguageModel final : public LanguageModel {
public:
    struct Request {
        int session = 0;      ///< the session's number, counted from 1 in the order sessions were made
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

    void setAvailability(LanguageModelAvailability availability);
    /// Answers the requests from now on with `responder`.
    void setResponder(Responder responder);

    LanguageModelAvailability availability() const override;
    std::unique_ptr<LanguageSession> makeSession(const QString &instructions) override;

    QList<Request> requests() const;

private:
    friend class ScriptedSession;
    QString answer(Request request);

    mutable std::mutex m_mutex;
    Responder m_responder;
    LanguageModelAvailability m_availability;
    QList<Request> m_requests;
    int m_sessions = 0;
};
