/*
 * Runs the summary, chat and translation models on the built-in llama.cpp engine with a tiny
 * generated model file, from start to end. Each test makes one resident model, passes it to the
 * tools with the fixture's thread pool, and waits in the event loop until the run is over. The
 * checks look at how the run ended and how many times the weights were loaded, not at the wording
 * of an answer. The model file must be in the Models folder before a test body starts, so the
 * fixture writes it first.
 */
#include "App/AI/ChatPdfModel.h"
#include "App/AI/SummarizeModel.h"
#include "App/AI/TranslateModel.h"
#include "App/AppServices.h"

#include "Platform/Language/LlamaLanguageModel.h"
#include "Support/PdfFixtures.h"
#include "Support/TestSandbox.h"
#include "Support/TinyModelFile.h"
#include "Tools/Language/LanguageModelLocation.h"

#include <QDir>
#include <QSettings>
#include <QThreadPool>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;

/// The application's resident language model over a tiny generated model in the user's Models folder, with
/// short answers on one thread so a run stays quick beside other work. The model answers nonsense, so a run
/// ends with a text or with a sentence; what matters is that it ends, and how often the weights are read.
class RealModel : public TestSandbox {
protected:
    void SetUp() override
    {
        TestSandbox::SetUp();
        // A skip here keeps the test body from running, but TearDown still runs, so it must cope
        // with a folder that was never made.
        if (!LlamaLanguageModel::isBuiltIn())
            GTEST_SKIP() << "this build has no llama.cpp engine (run scripts/build-llama)";
        const QString folder = LanguageModelLocation::defaultModelsFolder();
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(writeTinyModel(folder + QStringLiteral("/tiny.gguf"), 1024));
    }
    void TearDown() override
    {
        // Removing a folder that does not exist does nothing, which covers a skipped SetUp.
        QDir(LanguageModelLocation::defaultModelsFolder()).removeRecursively();
        TestSandbox::TearDown();
    }

    // Waits up to 180 seconds while handling events, so that what the pool's threads post to this
    // thread can arrive. It returns false at the time limit, and the callers assert on that.
    static bool ended(const std::function<bool()> &done) { return QTest::qWaitFor(done, 180'000); }

    FileItem document(const QString &name, const QByteArray &text) const
    {
        return FileItem(QUuid::createUuid(), QUrl::fromLocalFile(writeFile(name, text)), FileKind::document,
                        text.size());
    }

    static constexpr LlamaLanguageModel::Limits kLimits{1024, 16, 1, 7, {}};

    // Initialised while the fixture is constructed, so path() has to work before SetUp has run.
    QSettings settings{path(QStringLiteral("settings.ini")), QSettings::IniFormat};
    // A member, so it outlives the models that a test body declares as locals and that hand it
    // their work.
    QThreadPool pool;
};

TEST_F(RealModel, ASummaryThenAChatAnswerLoadTheModelOnce)
{
    // At start-up a model file meets the requirement of the language tools and of translation alike.
    {
        AppServices services(settings);
        EXPECT_TRUE(services.requirements().isSatisfied(ToolRequirement::languageModel));
        EXPECT_TRUE(services.requirements().isSatisfied(ToolRequirement::translationEngine));
    }
    // One resident model serves both tools below; the load count checked at the end only means
    // something because they share it.
    ResidentLanguageModel model(&LanguageModelLocation::current, ResidentLanguageModel::defaultIdleRelease(),
                                kLimits);
    const LanguageServices language{&model, &pool};
    SummarizeModel summary(language, outputPolicy());
    summary.start({document(QStringLiteral("Report.txt"), "Sales grew in every region this quarter.")});
    ASSERT_TRUE(ended([&] { return !summary.isRunning(); }));
    EXPECT_TRUE(summary.isDone() || !summary.phase().message().isEmpty());

    const QString pdf = path(QStringLiteral("plans.pdf"));
    PdfFixtures::writeDocument(pdf, PdfFixtures::textPages({QStringLiteral("The office opened in April.")}));
    ChatPdfModel chat(language, ChatHistory(path(QStringLiteral("ChatPDF"))));
    chat.load(FileItem(QUuid::createUuid(), QUrl::fromLocalFile(pdf), FileKind::pdf, 100));
    // Also stops waiting when indexing ends without the chat becoming ready, so a failure shows at
    // the checks below and not as a timeout.
    ASSERT_TRUE(ended([&] { return chat.canSend() || chat.status().kind() != ChatPdfModel::Status::Kind::indexing; }));
    chat.setDraft(QStringLiteral("When did the office open?"));
    chat.ask();
    ASSERT_TRUE(ended([&] { return !chat.thinking(); }));
    // The question and its reply. This has to be an assertion that stops the test, since last()
    // needs a list that is not empty.
    ASSERT_EQ(chat.messages().size(), 2);
    EXPECT_FALSE(chat.messages().last().text.isEmpty());

    EXPECT_EQ(model.weightLoads(), 1);
    EXPECT_TRUE(model.hasWeights());
}

TEST_F(RealModel, AfterTheIdleWaitTheWeightsAreReleasedAndTheNextRunReadsThemAgain)
{
    ResidentLanguageModel model(&LanguageModelLocation::current, 50ms, kLimits);
    // Listens before the run starts, because with a 50 ms idle time the release can come while the
    // test is still waiting for the summary.
    QSignalSpy released(&model, &ResidentLanguageModel::weightsReleased);
    SummarizeModel summary(LanguageServices{&model, &pool}, outputPolicy());
    const FileItem report = document(QStringLiteral("Report.txt"), "Sales grew in every region this quarter.");
    summary.start({report});
    ASSERT_TRUE(ended([&] { return !summary.isRunning(); }));
    // wait() only notices a signal sent after it is called. If the release already came during the
    // wait above, this one times out and the recorded count of 1 lets the test go on.
    ASSERT_TRUE(released.wait(10'000) || released.size() == 1);
    EXPECT_FALSE(model.hasWeights());

    summary.start({report});
    ASSERT_TRUE(ended([&] { return !summary.isRunning(); }));
    // One load for each run: the first read was given up on release, so the second run had to read
    // again.
    EXPECT_EQ(model.weightLoads(), 2);
}

TEST_F(RealModel, ATranslationBatchEndsWithATextOrASentence)
{
    ResidentLanguageModel model(&LanguageModelLocation::current, ResidentLanguageModel::defaultIdleRelease(),
                                kLimits);
    TranslateModel translate(ToolServices{outputPolicy(), LanguageServices{&model, &pool}}, nullptr);
    translate.setOptions({TranslateLanguage::spanish, TranslateOutputFormat::txt});
    translate.start({document(QStringLiteral("Notes.md"), "Good morning, everyone.\n\nThe meeting starts at ten.")});
    // Finished covers a failed file as well as a translated one, so the state of the single item
    // is examined next.
    ASSERT_TRUE(ended([&] { return translate.isFinished(); }));
    const JobState state = translate.items().first().state;
    EXPECT_TRUE(state.isDone() || !state.message().isEmpty()) << state.message().toStdString();
    EXPECT_FALSE(translate.isRunning());
}

} // namespace
