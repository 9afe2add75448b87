#pragma once

#include "Platform/Language/GenerationSchema.h"

#include <QJsonObject>
#include <QString>

#include <memory>

class CancelToken;

/// Whether the language model can answer now and, when it cannot, why. `reason` is the loader's or our own
/// text for a log or a detail line, never a sentence for the user; empty when the model is available.
struct LanguageModelAvailability {
    enum class State {
        available,
        noModel,     ///< no model file is configured or found
        notLoadable, ///< a model file is named but cannot be loaded (missing, not a model, damaged)
        noEngine,    ///< this build carries no language-model engine
    };

    State state = State::available;
    QString reason;

    bool isAvailable() const { return state == State::available; }
    friend bool operator==(const LanguageModelAvailability &, const LanguageModelAvailability &) = default;
};

/// One conversation with the model under fixed instructions: each request sees the earlier requests and
/// answers of the same session. A session belongs to the one (worker) thread that uses it and blocks it
/// while the model answers. Requests throw LanguageModelError when the model fails or the request does not
/// fit its context, and Cancelled when `cancel` fires; a failed request leaves the history as it was.
class LanguageSession {
public:
    virtual ~LanguageSession() = default;

    const QString &instructions() const { return m_instructions; }

    /// The model's free-text answer to `prompt`.
    virtual QString respond(const QString &prompt, const CancelToken &cancel) = 0;

    /// The model's answer as a record of `schema`: the schema is put into the prompt and the JSON of the
    /// reply is read back through `GenerationSchema::decode`, so every property is present.
    QJsonObject respondStructured(const QString &prompt, const GenerationSchema &schema, const CancelToken &cancel);

protected:
    explicit LanguageSession(QString instructions) : m_instructions(std::move(instructions)) {}

    /// The raw text of a structured request. By default a free-text request of `schema.promptWithSchema(prompt)`;
    /// a backend may also constrain its output to the schema here.
    virtual QString structuredReply(const QString &prompt, const GenerationSchema &schema, const CancelToken &cancel);

private:
    QString m_instructions;
};

/// The one language model the tools use. `availability` asks afresh on every call (a model file added or
/// removed counts at the next call) and may be called from any thread; it never throws. `makeSession` opens a
/// new session; it throws LanguageModelError when the model cannot be loaded. A model object may serve
/// several sessions on several threads at once.
class LanguageModel {
public:
    virtual ~LanguageModel() = default;

    virtual LanguageModelAvailability availability() const = 0;
    virtual std::unique_ptr<LanguageSession> makeSession(const QString &instructions) = 0;
};
