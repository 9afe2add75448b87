#pragma once

#include "Platform/Language/GenerationSchema.h"

#include <QJsonObject>
#include <QString>

#include <limits>
#include <memory>
#include <optional>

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

/// How a request measures up against the model's context, in the model's own tokens: what the request needs
/// (its instructions and chat layout included) and what a request of this session may hold once room for the
/// longest answer is kept.
struct PromptFit {
    int needed = 0;
    int available = 0;

    bool fits() const { return needed <= available; }
    /// The share of the room the request needs: above 1 when it does not fit, infinite when there is no room.
    double share() const
    {
        return available > 0 ? double(needed) / available : std::numeric_limits<double>::infinity();
    }
    friend bool operator==(const PromptFit &, const PromptFit &) = default;
};

/// One conversation with the model under fixed instructions: each request sees the earlier requests and
/// answers of the same session. A session belongs to the one (worker) thread that uses it and blocks it
/// while the model answers. Requests throw LanguageModelError when the model fails or the request does not
/// fit its context, and Cancelled when `cancel` fires; a failed request leaves the history as it was. A request
/// is admitted only when it and the longest answer fit the context together, so an answer is never cut off by a
/// full context; when the history makes it too long, the oldest exchanges are left out (never the instructions).
class LanguageSession {
public:
    virtual ~LanguageSession() = default;

    const QString &instructions() const { return m_instructions; }

    /// The model's free-text answer to `prompt`.
    virtual QString respond(const QString &prompt, const CancelToken &cancel) = 0;

    /// The model's answer as a record of `schema`: the schema is put into the prompt and the JSON of the
    /// reply is read back through `GenerationSchema::decode`, so every property is present.
    QJsonObject respondStructured(const QString &prompt, const GenerationSchema &schema, const CancelToken &cancel);

    /// How `prompt`, sent as the only request after the instructions, measures up against the context; absent
    /// when the backend sets no limit. Throws LanguageModelError when the text cannot be measured.
    virtual std::optional<PromptFit> measure(const QString &prompt) const;
    /// The same for a structured request of `schema`, whose prompt carries the schema.
    std::optional<PromptFit> measureStructured(const QString &prompt, const GenerationSchema &schema) const;
    /// The longest answer a request of this session gets, in the model's tokens; absent when the backend sets
    /// no limit. An answer that needs more is cut off (a structured one then fails to parse).
    virtual std::optional<int> answerTokens() const;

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
