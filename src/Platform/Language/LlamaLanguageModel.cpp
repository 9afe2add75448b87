/*
 * Runs a GGUF model through llama.cpp and offers it as chat sessions. The model object loads the
 * weights at the first session and shares them by shared_ptr, so a session keeps working after the
 * model object has released or replaced them. A request copies the history, drops old exchanges
 * until it fits, renders it with the chat template, tokenizes it and samples an answer in a
 * context of its own. Only a successful request replaces the session's history. One mutex guards
 * the shared weights and the load count.
 */
#include "Platform/Language/LlamaLanguageModel.h"

#include "Platform/Core/CancelToken.h"
#include "Platform/Language/GenerationSchema.h"
#include "Platform/Language/Internal/LlamaHandles.h"
#include "Platform/Language/LanguageLogging.h"
#include "Platform/Language/LanguageModelError.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// The share of the context kept for an answer: a quarter keeps the full answer limit of a large context and
// leaves a model trained on a short one (2,048 tokens and less) room for the request.
constexpr int kAnswerShareDivisor = 4;

// The loader's complaints on the thread that is loading, so a failed load can say why.
thread_local QStringList *loaderMessages = nullptr;

// Receives llama.cpp's log lines on whichever thread writes them. Warnings and errors are also
// collected when that same thread has a LoaderMessages alive; other threads see a null pointer.
void logToQt(ggml_log_level level, const char *text, void *)
{
    const QString line = QString::fromUtf8(text).trimmed();
    if (line.isEmpty())
        return;
    if (loaderMessages && (level == GGML_LOG_LEVEL_ERROR || level == GGML_LOG_LEVEL_WARN))
        loaderMessages->append(line);
    qCDebug(lcLanguage).noquote() << line;
}

void ensureBackend()
{
    static std::once_flag once;
    // The handler is installed before the backend starts, so the start's own messages already go
    // through Qt. call_once makes threads that arrive together wait until both steps are done.
    std::call_once(once, [] {
        llama_log_set(logToQt, nullptr);
        llama_backend_init();
    });
}

/// Collects what llama.cpp reports as errors while it lives, on this thread.
class LoaderMessages {
public:
    // Remembers the collector that was active before, so nested ones restore it in reverse order.
    // Copying is deleted because the thread's pointer refers to this object's own list.
    LoaderMessages() : m_previous(loaderMessages) { loaderMessages = &m_messages; }
    ~LoaderMessages() { loaderMessages = m_previous; }
    LoaderMessages(const LoaderMessages &) = delete;
    LoaderMessages &operator=(const LoaderMessages &) = delete;

    QString text() const { return m_messages.join(QStringLiteral("; ")); }

private:
    QStringList m_messages;
    QStringList *m_previous;
};

[[noreturn]] void failLoad(const QString &path, const QString &detail)
{
    throw LanguageModelError(LanguageModelError::Stage::load, path, QStringLiteral("load the language model"), detail);
}

// The cheap checks come first, so that common mistakes get a precise reason instead of the
// loader's. With `vocabularyOnly` the weights are not loaded, which is enough for testing a file
// or counting tokens.
LlamaModelPtr loadModel(const QString &path, bool vocabularyOnly)
{
    const QFileInfo info(path);
    if (!info.exists())
        failLoad(path, QStringLiteral("the file does not exist"));
    if (!info.isFile())
        failLoad(path, QStringLiteral("it is not a file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        failLoad(path, file.errorString());
    // A file shorter than four bytes fails this comparison too.
    if (file.read(4) != QByteArrayLiteral("GGUF"))
        failLoad(path, QStringLiteral("the file is not a GGUF model"));
    file.close();

    ensureBackend();
    llama_model_params params = llama_model_default_params();
    params.vocab_only = vocabularyOnly;
    // Keeps all layers on the CPU.
    params.n_gpu_layers = 0;
    // Must exist before the load starts and on the same thread, or the reasons for a failure would
    // be lost.
    LoaderMessages messages;
    LlamaModelPtr model(llama_model_load_from_file(QFile::encodeName(path).constData(), params));
    if (!model) {
        const QString reason = messages.text();
        failLoad(path, reason.isEmpty() ? QStringLiteral("llama.cpp could not load the file") : reason);
    }
    return model;
}

std::vector<llama_token> tokenize(const llama_vocab *vocab, const QByteArray &text)
{
    // A first guess of one token per byte plus a few for special tokens, which normally makes the
    // second call unnecessary.
    std::vector<llama_token> tokens(static_cast<size_t>(text.size()) + 8);
    // The two flags add the special tokens the vocabulary asks for and read the chat layout's role
    // markers as control tokens instead of plain text. Measuring and asking share this function,
    // so their counts agree.
    int count = llama_tokenize(vocab, text.constData(), static_cast<int32_t>(text.size()), tokens.data(),
                               static_cast<int32_t>(tokens.size()), true, true);
    // A negative count is the size needed: -12 means 12 tokens, so the buffer is resized and the
    // call repeated. INT32_MIN means the count itself overflowed and cannot be retried.
    if (count < 0 && count != INT32_MIN) {
        tokens.resize(static_cast<size_t>(-count));
        count = llama_tokenize(vocab, text.constData(), static_cast<int32_t>(text.size()), tokens.data(),
                               static_cast<int32_t>(tokens.size()), true, true);
    }
    if (count < 0)
        throw LanguageModelError(LanguageModelError::Stage::context, {}, QStringLiteral("tokenize the prompt"),
                                 QStringLiteral("the text is too long to tokenize"));
    tokens.resize(static_cast<size_t>(count));
    return tokens;
}

// The weights together with the path they came from, which is compared with the configured path to
// decide whether a new load is due.
struct LoadedModel {
    QString path;
    LlamaModelPtr model;
};

struct Turn {
    QByteArray role;
    QByteArray content;
};

/// What one request made of the session: the conversation it was answered in, and the answer.
struct Exchange {
    std::vector<Turn> turns;
    std::string answer;
    bool finished = false; ///< the model ended its turn itself, before the answer limit
};

// Holds the conversation as a list of turns: the instructions first, if any, then request and
// answer in pairs. The requests work on copies of that list, and sharing ownership of the model
// keeps its weights alive as long as the session.
class LlamaSession final : public LanguageSession {
public:
    LlamaSession(std::shared_ptr<const LoadedModel> loaded, QString instructions, LlamaLanguageModel::Limits limits)
        : LanguageSession(std::move(instructions)), m_loaded(std::move(loaded)), m_limits(limits)
    {
        // Reads the text back from the base class because the parameter of the same name has
        // already been moved from. Empty instructions add no turn, which firstExchange relies on.
        if (!this->instructions().isEmpty())
            m_history.push_back({QByteArrayLiteral("system"), this->instructions().toUtf8()});
    }

    QString respond(const QString &prompt, const CancelToken &cancel) override
    {
        Exchange exchange = ask(prompt, nullptr, cancel);
        if (!exchange.finished)
            qCInfo(lcLanguage).noquote() << "An answer reached the limit of" << answerLimit() << "tokens";
        // Assigned last, so a throw in ask leaves the history untouched. An answer cut at the
        // limit is still returned and remembered here, unlike in structuredReply.
        m_history = std::move(exchange.turns);
        return QString::fromStdString(exchange.answer);
    }

    std::optional<PromptFit> measure(const QString &prompt) const override
    {
        // Keeps only the instructions from the history, since admit can drop every older exchange.
        // A request that fits by this measure is therefore one that admit accepts.
        std::vector<Turn> turns(m_history.begin(), m_history.begin() + firstExchange());
        turns.push_back({QByteArrayLiteral("user"), prompt.toUtf8()});
        const int needed = static_cast<int>(tokenize(vocabulary(), format(turns)).size());
        return PromptFit{needed, contextTokens() - answerLimit()};
    }

    std::optional<int> answerTokens() const override { return answerLimit(); }

protected:
    QString structuredReply(const QString &prompt, const GenerationSchema &schema, const CancelToken &cancel) override
    {
        const QByteArray grammar = SchemaGrammar::gbnf(schema, m_limits.structuredBounds);
        // The schema goes in twice: as text that tells the model what to write, and as a grammar
        // that limits which tokens it can choose.
        Exchange exchange = ask(schema.promptWithSchema(prompt), &grammar, cancel);
        // Under the grammar the answer can only stop early by running into the answer limit.
        if (!exchange.finished)
            fail(LanguageModelError::Stage::parse, QStringLiteral("read a structured answer"),
                 QStringLiteral("the answer reached its limit of %1 tokens before the record was complete")
                     .arg(answerLimit()));
        m_history = std::move(exchange.turns);
        return QString::fromStdString(exchange.answer);
    }

private:
    [[noreturn]] void fail(LanguageModelError::Stage stage, const QString &operation, const QString &detail) const
    {
        throw LanguageModelError(stage, m_loaded->path, operation, detail);
    }

    const llama_vocab *vocabulary() const { return llama_model_get_vocab(m_loaded->model.get()); }

    int contextTokens() const
    {
        const int trained = llama_model_n_ctx_train(m_loaded->model.get());
        // A model trained on 2048 tokens caps a configured 8192 at 2048. When the model states no
        // length, the configured limit stands.
        return trained > 0 ? std::min(m_limits.contextTokens, trained) : m_limits.contextTokens;
    }

    /// The room kept for the answer: the answer limit, but never more than a share of the context.
    int answerLimit() const
    {
        // With a context of 4096 and a limit of 2048 tokens, the quarter wins and 1024 are kept.
        // At least one token is kept even for a tiny context.
        return std::max(1, std::min(m_limits.maxAnswerTokens, contextTokens() / kAnswerShareDivisor));
    }

    /// Where the exchanges of the history begin: after the instructions, which always stay.
    size_t firstExchange() const { return instructions().isEmpty() ? 0 : 1; }

    // Works on a copy of the history and changes nothing in the session; the caller decides
    // whether to store the returned turns.
    Exchange ask(const QString &prompt, const QByteArray *grammar, const CancelToken &cancel) const
    {
        cancel.throwIfCancelled();
        Exchange exchange{m_history, {}, false};
        exchange.turns.push_back({QByteArrayLiteral("user"), prompt.toUtf8()});
        // May shorten `exchange.turns`. Once the caller stores them, the dropped exchanges are
        // gone from the session for good.
        const std::vector<llama_token> tokens = admit(exchange.turns);
        exchange.finished = generate(tokens, grammar, exchange.answer, cancel);
        exchange.turns.push_back({QByteArrayLiteral("assistant"), QByteArray::fromStdString(exchange.answer)});
        return exchange;
    }

    /// The tokens of `turns` once they leave room for the longest answer: the oldest exchanges (a request and
    /// its answer) are left out while they do not. Throws LanguageModelError (context) when the instructions
    /// and the new request alone leave no such room.
    std::vector<llama_token> admit(std::vector<Turn> &turns) const
    {
        const int context = contextTokens();
        const int answer = answerLimit();
        const size_t first = firstExchange();
        int dropped = 0;
        for (;;) {
            // The whole conversation is rendered and tokenized anew after each drop, because the
            // template and the tokenizer give no exact count for a single turn.
            std::vector<llama_token> tokens = tokenize(vocabulary(), format(turns));
            const int needed = static_cast<int>(tokens.size());
            // With a context of 2048 and 512 kept for the answer, 1536 tokens are the most a
            // request may need; at 1900 the oldest exchange goes and the rest is counted again.
            if (needed + answer <= context) {
                if (dropped > 0)
                    qCInfo(lcLanguage).noquote() << "Left the" << dropped
                                                 << "oldest exchanges out of a request to fit the context";
                return tokens;
            }
            // Only the new request is left after the instructions, so nothing more can be dropped.
            if (turns.size() - first <= 1)
                fail(LanguageModelError::Stage::context, QStringLiteral("fit the request into the context"),
                     QStringLiteral("the request needs %1 tokens and room for an answer of %2 tokens, which exceeds "
                                    "the context window of %3 tokens")
                         .arg(needed)
                         .arg(answer)
                         .arg(context));
            // An exchange is the request and the answer after it; the new request is last and never left out.
            const auto begin = turns.begin() + static_cast<std::ptrdiff_t>(first);
            // The second bound protects the last turn. With instructions, two exchanges and a new
            // request there are 6 turns, so min(2, 4) removes one full pair.
            turns.erase(begin, begin + std::min<std::ptrdiff_t>(2, static_cast<std::ptrdiff_t>(turns.size() - first - 1)));
            ++dropped;
        }
    }

    QByteArray format(const std::vector<Turn> &turns) const
    {
        std::vector<llama_chat_message> chat;
        chat.reserve(turns.size());
        // The chat messages only point into the byte arrays of `turns`, which therefore must stay
        // unchanged until the template has been applied.
        for (const Turn &turn : turns)
            chat.push_back({turn.role.constData(), turn.content.constData()});
        // No template in the file: llama.cpp falls back to the common ChatML layout.
        const char *chatTemplate = llama_model_chat_template(m_loaded->model.get(), nullptr);
        // The first call has no buffer and only returns the length; the second fills a buffer of
        // that size. The `true` opens an assistant turn at the end, so the model continues with
        // its answer.
        const int32_t needed = llama_chat_apply_template(chatTemplate, chat.data(), chat.size(), true, nullptr, 0);
        if (needed < 0)
            fail(LanguageModelError::Stage::generate, QStringLiteral("format the conversation"),
                 QStringLiteral("the model's chat template is not one llama.cpp can apply"));
        QByteArray formatted(needed, Qt::Uninitialized);
        llama_chat_apply_template(chatTemplate, chat.data(), chat.size(), true, formatted.data(), needed);
        return formatted;
    }

    // Makes a new chain for each answer, so a grammar starts at its root and a fixed seed starts
    // its sequence again. The chain owns the samplers added to it and frees them.
    LlamaSamplerPtr sampler(const QByteArray *grammar) const
    {
        LlamaSamplerPtr chain(llama_sampler_chain_init(llama_sampler_chain_default_params()));
        // The grammar comes first, so the samplers after it only ever choose among the tokens it allows.
        if (grammar) {
            llama_sampler *constrained = llama_sampler_init_grammar(vocabulary(), grammar->constData(), "root");
            if (!constrained)
                fail(LanguageModelError::Stage::generate, QStringLiteral("constrain the answer"),
                     QStringLiteral("llama.cpp did not accept the grammar of the structured answer"));
            llama_sampler_chain_add(chain.get(), constrained);
        }
        // Tokens less than 0.05 times as likely as the best one are removed, then the temperature
        // sharpens the rest. The last sampler must be the one that draws a token; without a
        // configured seed it uses a random one.
        llama_sampler_chain_add(chain.get(), llama_sampler_init_min_p(0.05f, 1));
        llama_sampler_chain_add(chain.get(), llama_sampler_init_temp(0.7f));
        llama_sampler_chain_add(chain.get(), llama_sampler_init_dist(m_limits.seed.value_or(LLAMA_DEFAULT_SEED)));
        return chain;
    }

    /// Evaluates `tokens` and appends the answer to `answer`; true when the model ended its turn itself.
    bool generate(const std::vector<llama_token> &tokens, const QByteArray *grammar, std::string &answer,
                  const CancelToken &cancel) const
    {
        llama_model *model = m_loaded->model.get();
        const llama_vocab *vocab = vocabulary();
        const int context = contextTokens();

        llama_context_params params = llama_context_default_params();
        params.n_ctx = static_cast<uint32_t>(context);
        params.n_batch = 512;
        // The automatic count lies between 1 and 8: 16 cores give 8, and an unknown count,
        // reported as 0, gives 1.
        const int threads = m_limits.threads > 0
                                ? m_limits.threads
                                : static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
        params.n_threads = threads;
        params.n_threads_batch = threads;
        // Lets a cancellation stop a computation that is already running, not just the loop
        // between tokens. The pointer stays valid because the context ends before this method
        // returns.
        params.abort_callback = [](void *data) { return static_cast<const CancelToken *>(data)->isCancelled(); };
        params.abort_callback_data = const_cast<CancelToken *>(&cancel);
        // Each request gets a fresh context, so nothing of an earlier evaluation is reused and the
        // full conversation is evaluated again.
        LlamaContextPtr llama(llama_init_from_model(model, params));
        if (!llama)
            fail(LanguageModelError::Stage::generate, QStringLiteral("make a context"),
                 QStringLiteral("llama.cpp could not make a context of %1 tokens").arg(context));

        // Copied because llama_batch_get_one takes a pointer to non-const tokens.
        std::vector<llama_token> prompt = tokens;
        // A single decode may not exceed n_batch tokens: 1300 tokens go in as 512, 512 and 276.
        // The context carries the position from one batch to the next.
        for (size_t start = 0; start < prompt.size(); start += params.n_batch) {
            const auto count = static_cast<int32_t>(std::min<size_t>(params.n_batch, prompt.size() - start));
            decode(llama.get(), llama_batch_get_one(prompt.data() + start, count), cancel);
        }

        const LlamaSamplerPtr chain = sampler(grammar);
        // Admission left room for the whole answer, so the context never fills before the answer limit.
        const int answerLength = answerLimit();
        for (int produced = 0; produced < answerLength; ++produced) {
            cancel.throwIfCancelled();
            // Index -1 picks the output of the last token evaluated. The call also tells the chain
            // which token was chosen, which moves the grammar forward.
            llama_token token = llama_sampler_sample(chain.get(), llama.get(), -1);
            if (llama_vocab_is_eog(vocab, token))
                return true;
            char piece[256];
            const int32_t length = llama_token_to_piece(vocab, token, piece, sizeof piece, 0, false);
            // A negative length is the size the piece needs, so it is fetched again into a string
            // of exactly that size.
            if (length < 0) {
                std::string longer(static_cast<size_t>(-length), '\0');
                llama_token_to_piece(vocab, token, longer.data(), -length, 0, false);
                answer += longer;
            } else {
                // Collected as raw bytes, since one token can end in the middle of a UTF-8
                // character. Converting to QString waits until the answer is whole.
                answer.append(piece, static_cast<size_t>(length));
            }
            // Feeds the chosen token back, which produces the output the next round samples from.
            decode(llama.get(), llama_batch_get_one(&token, 1), cancel);
        }
        // A cancellation that came during the last token must not pass as an answer that reached
        // its limit.
        cancel.throwIfCancelled();
        return false;
    }

    void decode(llama_context *context, llama_batch batch, const CancelToken &cancel) const
    {
        const int32_t result = llama_decode(context, batch);
        if (result == 0)
            return;
        // An aborted computation also returns a nonzero result, so cancellation is tested first
        // and surfaces as such instead of as a model failure.
        cancel.throwIfCancelled();
        fail(LanguageModelError::Stage::generate, QStringLiteral("evaluate the model"),
             QStringLiteral("llama_decode returned %1").arg(result));
    }

    std::shared_ptr<const LoadedModel> m_loaded;
    LlamaLanguageModel::Limits m_limits;
    std::vector<Turn> m_history;
};

} // namespace

struct LlamaLanguageModel::Private {
    PathSource modelPath;
    Limits limits;
    mutable std::mutex mutex; // guards `loaded` and `loads`, and makes two first sessions load the file once
    std::shared_ptr<const LoadedModel> loaded;
    int loads = 0;

    // Returns a copy of the pointer, so the caller can use the model without the lock even if it
    // is released meanwhile.
    std::shared_ptr<const LoadedModel> current()
    {
        const std::lock_guard lock(mutex);
        return loaded;
    }
};

LlamaLanguageModel::LlamaLanguageModel(PathSource modelPath, Limits limits)
    : d(std::make_unique<Private>())
{
    d->modelPath = std::move(modelPath);
    d->limits = limits;
}

LlamaLanguageModel::~LlamaLanguageModel() = default;

bool LlamaLanguageModel::isBuiltIn()
{
    return true;
}

LanguageModelAvailability LlamaLanguageModel::availability() const
{
    const std::optional<QString> path = d->modelPath();
    if (!path || path->isEmpty())
        return {LanguageModelAvailability::State::noModel, QStringLiteral("no language model file is configured or found")};
    // Weights already in memory for this path answer at once, without opening the file.
    if (const auto loaded = d->current(); loaded && loaded->path == *path)
        return {};
    try {
        // A trial load of the vocabulary whose result is freed at once. It changes neither the
        // shared weights nor the load count.
        loadModel(*path, true);
        return {};
    } catch (const LanguageModelError &error) {
        qCInfo(lcLanguage).noquote() << "The language model is not loadable:" << error.what();
        return {LanguageModelAvailability::State::notLoadable, error.detail()};
    }
}

std::unique_ptr<LanguageSession> LlamaLanguageModel::makeSession(const QString &instructions)
{
    const std::optional<QString> path = d->modelPath();
    if (!path || path->isEmpty())
        failLoad({}, QStringLiteral("no language model file is configured or found"));
    std::shared_ptr<const LoadedModel> loaded;
    {
        // Held during the whole load, so a second caller waits and then finds the model ready.
        // Calls that need this mutex wait as well.
        const std::lock_guard lock(d->mutex);
        if (!d->loaded || d->loaded->path != *path) {
            d->loaded.reset(); // free the previous model's memory before the next one is read
            // If the load throws, `loaded` stays empty and the next session tries again. Sessions
            // still open on the previous model keep their own reference, and its memory with them.
            d->loaded = std::make_shared<LoadedModel>(LoadedModel{*path, loadModel(*path, false)});
            ++d->loads;
            qCInfo(lcLanguage).noquote() << "Loaded the language model" << *path;
        }
        loaded = d->loaded;
    }
    return std::make_unique<LlamaSession>(std::move(loaded), instructions, d->limits);
}

void LlamaLanguageModel::releaseWeights()
{
    std::shared_ptr<const LoadedModel> released;
    {
        const std::lock_guard lock(d->mutex);
        // Swapping under the lock only takes the pointer, so freeing large weights does not hold
        // up other callers. The next makeSession loads the file again.
        released.swap(d->loaded);
    }
    // Freed here, outside the lock, unless an open session still holds them.
    if (released)
        qCInfo(lcLanguage).noquote() << "Released the language model" << released->path;
}

bool LlamaLanguageModel::hasWeights() const
{
    const std::lock_guard lock(d->mutex);
    // Tells only what this object holds: after releaseWeights it is false even while an open
    // session still keeps the weights in memory.
    return d->loaded != nullptr;
}

int LlamaLanguageModel::weightLoads() const
{
    const std::lock_guard lock(d->mutex);
    return d->loads;
}

int LlamaLanguageModel::countTokens(const QString &path, const QString &text)
{
    // Reads the vocabulary from the file on every call and shares nothing with a loaded model. The
    // count includes the special tokens the vocabulary adds, but no chat layout.
    const LlamaModelPtr model = loadModel(path, true);
    return static_cast<int>(tokenize(llama_model_get_vocab(model.get()), text.toUtf8()).size());
}
