#include "Platform/Language/LanguageModelError.h"
#include "Platform/Language/LlamaLanguageModel.h"

#include "Platform/Core/CancelToken.h"
#include "Support/TestSandbox.h"
#include "Support/TinyModelFile.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

namespace {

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
    LlamaLanguageModel model([file] { return std::optional<QString>(file); }, {2048, 64});
    ASSERT_TRUE(model.availability().isAvailable()) << model.availability().reason.toStdString();
    const auto session = model.makeSession(QStringLiteral("You answer with one word."));
    const QString answer = session->respond(QStringLiteral("What is the capital of France?"), CancelToken::none());
    EXPECT_TRUE(answer.contains(QStringLiteral("Paris"), Qt::CaseInsensitive)) << answer.toStdString();
}

TEST_F(LlamaModel, ATinyModelGeneratesWithinItsLimits)
{
    const QString file = path(QStringLiteral("tiny.gguf"));
    ASSERT_TRUE(writeTinyModel(file, 256));
    LlamaLanguageModel model([file] { return std::optional<QString>(file); }, {200, 12, 1});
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
        model.makeSession({})->respond(QString(400, QLatin1Char('t')), CancelToken::none());
        ADD_FAILURE() << "a prompt longer than the context was answered";
    } catch (const LanguageModelError &error) {
        EXPECT_EQ(error.languageStage(), LanguageModelError::Stage::context);
        EXPECT_TRUE(error.detail().contains(QStringLiteral("exceeds the context window of 200 tokens")))
            << error.detail().toStdString();
    }
}

TEST_F(LlamaModel, ReleasedWeightsStayWithOpenSessionsAndLoadAgainForTheNext)
{
    const QString file = path(QStringLiteral("tiny.gguf"));
    ASSERT_TRUE(writeTinyModel(file, 256));
    LlamaLanguageModel model([file] { return std::optional<QString>(file); }, {200, 4, 1});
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
