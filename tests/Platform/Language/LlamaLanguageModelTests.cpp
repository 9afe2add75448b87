#include "Platform/Language/LanguageModelError.h"
#include "Platform/Language/LlamaLanguageModel.h"

#include "Platform/Core/CancelToken.h"
#include "Support/TestSandbox.h"
#include "Support/TinyModelFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// Tests that generate fix the seed, so every run samples the same tokens.
constexpr quint32 kSeed = 20240611;

/// A context of `context` tokens, answers of at most `answer`, one thread and a fixed seed.
LlamaLanguageModel::Limits limits(int context, int answer, quint32 seed = kSeed, SchemaGrammar::Bounds bounds = {})
{
    return {context, answer, 1, seed, bounds};
}

// The vocabulary-only model files scripts/build-llama keeps; the build links them beside the test programs.
QString vocabularyFile(const QString &name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("models/llama-vocab/") + name);
}

class LlamaModel : public TestSandbox {
protected:
    void SetUp() override
    {
        TestSandbox::SetUp();
        if (!LlamaLanguageModel::isBuiltIn())
            GTEST_SKIP() << "this build has no llama.cpp engine (run scripts/build-llama)";
    }

    static LanguageModelAvailability availabilityOf(const std::optional<QString> &path)
    {
        return LlamaLanguageModel([path] { return path; }).availability();
    }
};

TEST_F(LlamaModel, VocabularyFilesLoadAndTokenise)
{
    for (const QString &name : {QStringLiteral("ggml-vocab-llama-spm.gguf"), QStringLiteral("ggml-vocab-phi-3.gguf")}) {
        const QString file = vocabularyFile(name);
        ASSERT_TRUE(QFile::exists(file)) << file.toStdString() << " is missing: run scripts/build-llama";
        EXPECT_TRUE(availabilityOf(file).isAvailable()) << name.toStdString();
        const int few = LlamaLanguageModel::countTokens(file, QStringLiteral("Hello"));
        const int more = LlamaLanguageModel::countTokens(file, QStringLiteral("Hello world, this is a longer sentence."));
        EXPECT_GT(few, 0) << name.toStdString();
        EXPECT_GT(more, few + 3) << name.toStdString();
    }
}

TEST_F(LlamaModel, NoFileNamedMeansNoModel)
{
    for (const std::optional<QString> &path : {std::optional<QString>(), std::optional<QString>(QString())}) {
        const LanguageModelAvailability availability = availabilityOf(path);
        EXPECT_EQ(availability.state, LanguageModelAvailability::State::noModel);
        EXPECT_FALSE(availability.reason.isEmpty());
    }
}

TEST_F(LlamaModel, FilesThatAreNoModelAreNotLoadableWithTheLoadersReason)
{
    const struct {
        QString path;
        QString reason;
    } cases[] = {
        {path(QStringLiteral("missing.gguf")), QStringLiteral("the file does not exist")},
        {writeFile(QStringLiteral("notes.gguf"), "plain text, not a model"), QStringLiteral("the file is not a GGUF model")},
        {root(), QStringLiteral("it is not a file")},
        // The right magic but nothing after it: llama.cpp's own loader says what is wrong.
        {writeFile(QStringLiteral("truncated.gguf"), QByteArray("GGUF\x03\x00\x00\x00", 8)), QString()},
    };
    for (const auto &c : cases) {
        const LanguageModelAvailability availability = availabilityOf(c.path);
        EXPECT_EQ(availability.state, LanguageModelAvailability::State::notLoadable) << c.path.toStdString();
        if (!c.reason.isEmpty()) {
            EXPECT_EQ(availability.reason, c.reason);
        }
        EXPECT_FALSE(availability.reason.isEmpty()) << c.path.toStdString();

        LlamaLanguageModel model([&] { return std::optional<QString>(c.path); });
        try {
            model.makeSession(QStringLiteral("Be brief."));
            ADD_FAILURE() << "a session on " << c.path.toStdString();
        } catch (const LanguageModelError &error) {
            EXPECT_EQ(error.languageStage(), LanguageModelError::Stage::load);
            EXPECT_EQ(error.detail(), availability.reason);
        }
    }
}

// Answers a short prompt with a real chat model. None ships with the project: point PELLOVANE_TEST_LANGUAGE_MODEL
// at a small GGUF chat model file to run it.
TEST_F(LlamaModel, AnswersAShortPromptWithARealModel)
{
    const QString file = qEnvironmentVariable("PELLOVANE_TEST_LANGUAGE_MODEL");
    if (file.isEmpty())
        GTEST_SKIP() << "no language model file configured: set PELLOVANE_TEST_LANGUAGE_MODEL to a GGUF chat model";
    LlamaLanguageModel model([file] { return std::optional<QString>(file); }, {2048, 64, 0, kSeed, {}});
    ASSERT_TRUE(model.availability().isAvailable()) << model.availability().reason.toStdString();
    const auto session = model.makeSession(QStringLiteral("You answer with one word."));
    const QString answer = session->respond(QStringLiteral("What is the capital of France?"), CancelToken::none());
    EXPECT_TRUE(answer.contains(QStringLiteral("Paris"), Qt::CaseInsensitive)) << answer.toStdString();
}

TEST_F(LlamaModel, ATinyModelGeneratesWithinItsLimits)
{
    const QString file = path(QStringLiteral("tiny.gguf"));
    ASSERT_TRUE(writeTinyModel(file, 512));
    // Room for both exchanges and the second answer: the instructions and each request take about 110 tokens
    // in the chat layout, and an answer of 12 tokens at most a few dozen again as text.
    LlamaLanguageModel model([file] { return std::optional<QString>(file); }, limits(400, 12));
    ASSERT_TRUE(model.availability().isAvailable()) << model.availability().reason.toStdString();

    // Without a chat template of its own the model is prompted in the common layout; each answer ends at
    // the answer limit or the model's end of turn, and the second request carries the first in its history.
    const auto session = model.makeSession(QStringLiteral("Answer briefly."));
    EXPECT_NO_THROW(session->respond(QStringLiteral("Say something."), CancelToken::none()));
    EXPECT_NO_THROW(session->respond(QStringLiteral("And again."), CancelToken::none()));

    CancelToken cancelled;
    cancelled.cancel();
    EXPECT_THROW(session->respond(QStringLiteral("Stop."), cancelled), Cancelled);

    // A prompt longer than the context fails before anything is evaluated, and says so in its detail.
    try {
        model.makeSession({})->respond(QString(500, QLatin1Char('t')), CancelToken::none());
        ADD_FAILURE() << "a prompt longer than the context was answered";
    } catch (const LanguageModelError &error) {
        EXPECT_EQ(error.languageStage(), LanguageModelError::Stage::context);
        EXPECT_TRUE(error.detail().contains(QStringLiteral("exceeds the context window of 400 tokens")))
            << error.detail().toStdString();
    }
}

/// The conversation as llama.cpp lays it out for a model without a chat template of its own.
QString chatLayout(const QStringList &turns)
{
    static const char *roles[] = {"system", "user", "assistant"};
    QString text;
    for (qsizetype i = 0; i < turns.size(); ++i)
        text += QStringLiteral("<|im_start|>%1\n%2<|im_end|>\n").arg(QLatin1String(roles[i == 0 ? 0 : 2 - i % 2]), turns[i]);
    return text + QStringLiteral("<|im_start|>assistant\n");
}

TEST_F(LlamaModel, ARequestIsAdmittedOnlyWithRoomForTheWholeAnswer)
{
    const QString file = path(QStringLiteral("tiny.gguf"));
    ASSERT_TRUE(writeTinyModel(file, 512));
    const QString instructions = QStringLiteral("Answer briefly.");
    const auto tokensOf = [&](const QString &prompt) {
        return LlamaLanguageModel::countTokens(file, chatLayout({instructions, prompt}));
    };
    const QString prompt(60, QLatin1Char('x'));
    const int needed = tokensOf(prompt);
    ASSERT_GT(needed, 60);

    const struct {
        const char *name;
        int context;
        int answer;
        bool admitted;
    } rows[] = {
        {"prompt and answer fill the context exactly", needed + 16, 16, true},
        {"one token short of room for the answer", needed + 15, 16, false},
        {"the prompt fits but an answer of any length would not", needed + 1, 64, false},
        {"plenty of room", 400, 16, true},
    };
    for (const auto &row : rows) {
        LlamaLanguageModel model([file] { return std::optional<QString>(file); }, limits(row.context, row.answer));
        const auto session = model.makeSession(instructions);
        // The room kept is the answer limit while that is at most a quarter of the context.
        const int kept = std::min(row.answer, row.context / 4);
        EXPECT_EQ(session->answerTokens(), kept) << row.name;
        EXPECT_EQ(session->measure(prompt), (PromptFit{needed, row.context - kept})) << row.name;
        try {
            session->respond(prompt, CancelToken::none());
            EXPECT_TRUE(row.admitted) << row.name;
        } catch (const LanguageModelError &error) {
            EXPECT_FALSE(row.admitted) << row.name << ": " << error.detail().toStdString();
            EXPECT_EQ(error.languageStage(), LanguageModelError::Stage::context) << row.name;
        }
    }
}

/// A model trained on a context of `trained` tokens under the application's own limits: the context it gets
/// and the room it keeps for an answer.
struct TrainedContext {
    const char *name;
    int trained;
    int context;
    int answer;
};

class LlamaTrainedContext : public LlamaModel, public ::testing::WithParamInterface<TrainedContext> {};

TEST_P(LlamaTrainedContext, AShortRequestIsAnsweredWithTheApplicationsLimits)
{
    const TrainedContext &c = GetParam();
    const QString file = path(QStringLiteral("tiny.gguf"));
    ASSERT_TRUE(writeTinyModel(file, c.trained));
    LlamaLanguageModel::Limits limits = LlamaLanguageModel::defaultLimits();
    limits.threads = 1;
    limits.seed = kSeed;
    LlamaLanguageModel model([file] { return std::optional<QString>(file); }, limits);

    const auto session = model.makeSession(QStringLiteral("Answer briefly."));
    EXPECT_EQ(session->answerTokens(), c.answer);
    const std::optional<PromptFit> fit = session->measure(QStringLiteral("Say something."));
    ASSERT_TRUE(fit.has_value());
    EXPECT_EQ(fit->available, c.context - c.answer);
    EXPECT_TRUE(fit->fits()) << fit->needed;
    try {
        session->respond(QStringLiteral("Say something."), CancelToken::none());
    } catch (const LanguageModelError &error) {
        ADD_FAILURE() << "a short request was refused: " << error.detail().toStdString();
    }

    // What the answer's room leaves is still the most a request may take.
    try {
        model.makeSession({})->respond(QString(c.context - c.answer, QLatin1Char('t')), CancelToken::none());
        ADD_FAILURE() << "a request longer than the rest of the context was answered";
    } catch (const LanguageModelError &error) {
        EXPECT_EQ(error.languageStage(), LanguageModelError::Stage::context);
        EXPECT_TRUE(error.detail().contains(QStringLiteral("room for an answer of %1 tokens").arg(c.answer)))
            << error.detail().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    SmallModels, LlamaTrainedContext,
    ::testing::Values(TrainedContext{"trainedOn2048", 2048, 2048, 512}, TrainedContext{"trainedOn512", 512, 512, 128},
                      // A model trained on more than the limit keeps the whole answer limit.
                      TrainedContext{"trainedOn16384", 16384, 8192, 2048}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(LlamaModel, TheOldestExchangesMakeRoomButNeverTheInstructions)
{
    const QString file = path(QStringLiteral("tiny.gguf"));
    ASSERT_TRUE(writeTinyModel(file, 512));
    const QString instructions = QStringLiteral("Answer briefly.");
    const QString prompt(60, QLatin1Char('x'));
    const int alone = LlamaLanguageModel::countTokens(file, chatLayout({instructions, prompt}));
    // Room for the instructions, one such request and its answer, but never for two exchanges.
    const int answer = 24;
    LlamaLanguageModel model([file] { return std::optional<QString>(file); }, limits(alone + answer + 10, answer));
    const auto session = model.makeSession(instructions);
    QStringList answers;
    for (int i = 0; i < 3; ++i) {
        try {
            answers.append(session->respond(prompt, CancelToken::none()));
        } catch (const LanguageModelError &error) {
            ADD_FAILURE() << "request " << i + 1 << ": " << error.detail().toStdString();
        }
    }
    EXPECT_EQ(answers.size(), 3);
    // With the earlier exchanges left out each request is the first one again: the same answer every time.
    EXPECT_EQ(answers.count(answers.value(0)), 3) << answers.join(QStringLiteral(" | ")).toStdString();

    // Instructions that leave no room are never dropped to make some.
    const auto wordy = model.makeSession(QString(alone + answer, QLatin1Char('x')));
    try {
        wordy->respond(QStringLiteral("Hi"), CancelToken::none());
        ADD_FAILURE() << "the instructions were dropped";
    } catch (const LanguageModelError &error) {
        EXPECT_EQ(error.languageStage(), LanguageModelError::Stage::context);
    }
}

TEST_F(LlamaModel, AFixedSeedGivesTheSameAnswersOnEveryRun)
{
    const QString file = path(QStringLiteral("tiny.gguf"));
    ASSERT_TRUE(writeTinyModel(file, 512));
    const auto conversation = [&](quint32 seed) {
        LlamaLanguageModel model([file] { return std::optional<QString>(file); }, limits(512, 24, seed));
        const auto session = model.makeSession(QStringLiteral("Answer briefly."));
        return QStringList{session->respond(QStringLiteral("Say something."), CancelToken::none()),
                           session->respond(QStringLiteral("And again."), CancelToken::none())};
    };
    const QStringList first = conversation(kSeed);
    EXPECT_EQ(conversation(kSeed), first);
    EXPECT_EQ(conversation(kSeed), first);
    // The seed is what decides: another one gives other tokens (the tiny model's choices are nearly uniform).
    EXPECT_NE(conversation(kSeed + 1), first);
}

TEST_F(LlamaModel, StructuredAnswersAlwaysParseUnderTheirGrammar)
{
    const QString file = path(QStringLiteral("tiny.gguf"));
    ASSERT_TRUE(writeTinyModel(file, 4096));
    // The tiny model writes at random, so only bounded strings and lists end it within its answer's length: 13
    // strings of up to 8 characters (each at most a six-character escape) and their keys stay well inside the
    // 1024 tokens a context of 4096 keeps for it.
    const auto property = [](const char *name, SchemaProperty::Type type, std::vector<SchemaProperty> items = {}) {
        return SchemaProperty{QString::fromUtf8(name), QStringLiteral("Some text."), type, std::move(items)};
    };
    const GenerationSchema schema{
        QStringLiteral("Notes"),
        {property("summary", SchemaProperty::Type::string),
         property("quoted \"key\" \\ é", SchemaProperty::Type::stringList),
         property("items", SchemaProperty::Type::objectList,
                  {property("task", SchemaProperty::Type::string), property("owner", SchemaProperty::Type::string)}),
         property("open", SchemaProperty::Type::stringList)}};
    QStringList keys;
    for (const SchemaProperty &p : schema.properties)
        keys.append(p.name);
    std::sort(keys.begin(), keys.end());

    for (quint32 seed = 1; seed <= 25; ++seed) {
        LlamaLanguageModel model([file] { return std::optional<QString>(file); }, limits(4096, 1200, seed, {8, 3}));
        try {
            const QJsonObject record =
                model.makeSession(QStringLiteral("Fill in the record."))
                    ->respondStructured(QStringLiteral("Take notes."), schema, CancelToken::none());
            EXPECT_EQ(record.keys(), keys) << "seed " << seed;
            EXPECT_LE(record.value(QStringLiteral("summary")).toString().toUcs4().size(), 8) << "seed " << seed;
            EXPECT_LE(record.value(QStringLiteral("items")).toArray().size(), 3) << "seed " << seed;
        } catch (const LanguageModelError &error) {
            ADD_FAILURE() << "seed " << seed << ": " << error.detail().toStdString();
        }
    }
}

TEST_F(LlamaModel, ReleasedWeightsStayWithOpenSessionsAndLoadAgainForTheNext)
{
    const QString file = path(QStringLiteral("tiny.gguf"));
    ASSERT_TRUE(writeTinyModel(file, 256));
    LlamaLanguageModel model([file] { return std::optional<QString>(file); }, limits(200, 4));
    EXPECT_FALSE(model.hasWeights());
    const auto first = model.makeSession({});
    const auto second = model.makeSession({});
    EXPECT_EQ(model.weightLoads(), 1);

    model.releaseWeights();
    EXPECT_FALSE(model.hasWeights());
    // The open session still answers from the copy it holds.
    EXPECT_NO_THROW(first->respond(QStringLiteral("Still there?"), CancelToken::none()));
    EXPECT_EQ(model.weightLoads(), 1);

    const auto third = model.makeSession({});
    EXPECT_TRUE(model.hasWeights());
    EXPECT_EQ(model.weightLoads(), 2);
    EXPECT_NO_THROW(third->respond(QStringLiteral("And now?"), CancelToken::none()));
}

TEST_F(LlamaModel, AVocabularyOnlyFileCannotAnswerAndSaysWhy)
{
    const QString file = vocabularyFile(QStringLiteral("ggml-vocab-phi-3.gguf"));
    LlamaLanguageModel model([file] { return std::optional<QString>(file); });
    EXPECT_THROW(model.makeSession(QStringLiteral("Be brief."))->respond(QStringLiteral("Hi"), CancelToken::none()),
                 LanguageModelError);
}

} // namespace
