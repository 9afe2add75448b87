#pragma once

#include "Platform/Language/LanguageModel.h"
#include "Platform/Language/SchemaGrammar.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

/// The language model on llama.cpp, running a GGUF chat model file on the processor. `modelPath` names the
/// file to use and is asked on every availability check and session (none: no model is configured). The
/// loaded model is kept and shared by all sessions until another file is named. Prompts are formatted with
/// the model's own chat template; every request gets a fresh context of at most `Limits::contextTokens`
/// holding the session's history. The room kept for an answer is `maxAnswerTokens`, but at most a quarter of
/// that context, so a model trained on a short context (2,048 tokens, say) still takes requests. A request is
/// admitted only when it and an answer of that length fit the context together: the oldest exchanges of the
/// history are left out while they do not, and a request that does not fit even alone fails before anything
/// is evaluated. Generation stops at the model's end of turn or at the answer's length. Structured answers are
/// sampled under the grammar of their schema, so they are always the JSON asked for, unless the answer's
/// length ends them first (a parse error then). The weights are read when the first session needs them, on
/// that session's thread, and kept until `releaseWeights` or another file is named; a session keeps the
/// weights it was made with until it ends. Any thread; sessions on several threads may run at once.
class LlamaLanguageModel final : public LanguageModel {
public:
    /// How much one request may hold: the context's size in tokens (the model's own trained context when that
    /// is smaller) and the longest answer (a quarter of the context when that is smaller); how many processor
    /// threads it computes on (0: one per core, at most 8); the sampling seed (absent: a new random seed for
    /// every request; set: the same request on the same model always gets the same answer); and the bounds of
    /// a structured answer's strings and lists (open by default: the answer limit ends them).
    struct Limits {
        int contextTokens = 8192;
        int maxAnswerTokens = 2048;
        int threads = 0;
        std::optional<quint32> seed;
        SchemaGrammar::Bounds structuredBounds;
    };
    static constexpr Limits defaultLimits() { return {}; }

    using PathSource = std::function<std::optional<QString>()>;

    explicit LlamaLanguageModel(PathSource modelPath, Limits limits = defaultLimits());
    ~LlamaLanguageModel() override;

    /// Available when the named file loads as a model (its vocabulary is read; the weights only when a
    /// session needs them); `notLoadable` with the loader's reason otherwise.
    LanguageModelAvailability availability() const override;
    /// Throws LanguageModelError (load) when no file is named or it cannot be loaded.
    std::unique_ptr<LanguageSession> makeSession(const QString &instructions) override;

    /// The number of tokens the vocabulary of the file at `path` gives `text` (special tokens added as the
    /// model does). Throws LanguageModelError (load) when the file cannot be loaded.
    static int countTokens(const QString &path, const QString &text);

    /// Drops the model's hold on the loaded weights: they are freed once the last open session ends, and the
    /// next session reads the file again. Nothing happens when none are loaded.
    void releaseWeights();
    /// Whether weights are loaded and held for the next session.
    bool hasWeights() const;
    /// How many times weights were read from a file since this object was made.
    int weightLoads() const;

    /// Whether this build carries the llama.cpp engine.
    static bool isBuiltIn();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
