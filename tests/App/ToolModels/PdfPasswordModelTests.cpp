/*
 * Runs the password tool's model in remove mode on a sandbox holding one plain PDF and two locked
 * with different passwords. Each test scripts the prompt's answers, starts the model, waits for
 * the lock check to end and then looks at which files were asked about and which jobs the runner
 * received. The model keeps a raw pointer to the prompt, so a prompt has to be installed before
 * the start that uses it.
 */
#include "App/ToolModels/PdfPasswordModel.h"

#include "PdfModelTestSupport.h"
#include "Support/ExternalTools.h"
#include "Support/PdfFixtures.h"
#include "Support/TestSandbox.h"

#include <QDir>
#include <QTest>

using namespace PdfModelTestSupport;

namespace {

const QString kFirstPassword = QStringLiteral("first-secret");
const QString kSecondPassword = QStringLiteral("second-secret");

/// The lock check every PDF model runs before its batch, seen through the password tool in remove mode,
/// whose output shows which password reached which job.
class PdfLockCheckTest : public TestSandbox {
protected:
    void SetUp() override
    {
        TestSandbox::SetUp();
        ASSERT_TRUE(PdfFixtures::writePdf(path(QStringLiteral("plain.pdf")), 2));
        ASSERT_TRUE(PdfFixtures::encrypt(path(QStringLiteral("plain.pdf")), path(QStringLiteral("first.pdf")),
                                         kFirstPassword, kFirstPassword));
        ASSERT_TRUE(PdfFixtures::encrypt(path(QStringLiteral("plain.pdf")), path(QStringLiteral("second.pdf")),
                                         kSecondPassword, kSecondPassword));
        first = item(path(QStringLiteral("first.pdf")));
        second = item(path(QStringLiteral("second.pdf")));
        plain = item(path(QStringLiteral("plain.pdf")));
        model.setOptions(PdfPasswordOptions{PdfPasswordMode::remove});
    }

    /// Starts `files` and waits until the lock check is over.
    void startAndPrepare(const QList<FileItem> &files)
    {
        model.start(files, std::nullopt);
        // The lock check ends asynchronously, so the event loop has to turn here. A timeout only
        // returns from this helper; the calling test goes on to its own checks.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !model.isPreparing(); }));
        QCoreApplication::processEvents();
    }

    PdfPasswordModel model;
    FileItem first;
    FileItem second;
    FileItem plain;
};

TEST_F(PdfLockCheckTest, ACancelledFirstPromptLeavesOnlyTheSecondFileWithItsPassword)
{
    // Answers are used up in order: nothing for `first`, the right password for `second`. A
    // question about `plain` would take the second answer and shift the script.
    ScriptedPrompt prompt({std::nullopt, kSecondPassword});
    model.setUnlockPrompt(&prompt);
    BatchWatch watch(*model.runner());

    startAndPrepare({first, plain, second});

    EXPECT_EQ(prompt.askedFiles, (QList<QUrl>{first.url, second.url})) << "only locked files, in file order";
    ASSERT_TRUE(watch.firstBatch);
    ASSERT_EQ(watch.firstBatch->size(), 2);
    EXPECT_EQ(watch.firstBatch->at(0).source, plain);
    EXPECT_EQ(watch.firstBatch->at(1).source, second);
    ASSERT_TRUE(waitUntilFinished(*model.runner()));
    const QList<FileResult> results = model.runner()->results();
    ASSERT_EQ(results.size(), 2) << "both jobs succeed only when the second got its password";
    for (const FileResult &result : results) {
        const QString output = result.outputURL.toLocalFile();
        EXPECT_TRUE(PdfFixtures::qpdfCheck(output)) << "opens without a password";
        // `qpdf --is-encrypted` exits with 0 for an encrypted file, so any other code passes here.
        // The check above rules out a damaged output.
        EXPECT_NE(ExternalTools::run(QStringLiteral("qpdf"), {QStringLiteral("--is-encrypted"), output}).exitCode, 0);
    }
}

TEST_F(PdfLockCheckTest, NoBatchStartsWhenEveryLockedFileIsLeftOut)
{
    struct Case {
        const char *name;
        bool withPrompt;
    };
    for (const Case &c : {Case{"all prompts cancelled", true}, Case{"no prompt installed", false}}) {
        SCOPED_TRACE(c.name);
        ScriptedPrompt prompt;
        // The model outlives each pass while the prompt does not, so every pass replaces the
        // pointer left by the one before.
        model.setUnlockPrompt(c.withPrompt ? &prompt : nullptr);
        BatchWatch watch(*model.runner());

        startAndPrepare({first, second});

        EXPECT_EQ(prompt.askedFiles.size(), c.withPrompt ? 2 : 0);
        EXPECT_EQ(watch.batches, 0);
        EXPECT_TRUE(model.runner()->items().isEmpty());
    }
}

TEST_F(PdfLockCheckTest, AWrongPasswordThreeTimesSkipsTheFileAndASecondStartAsksAgain)
{
    // The first start uses up the three wrong answers; the right one is left for the second start.
    ScriptedPrompt prompt({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), kFirstPassword});
    model.setUnlockPrompt(&prompt);

    startAndPrepare({first});
    EXPECT_EQ(prompt.askedFiles.size(), 3);
    EXPECT_TRUE(model.runner()->items().isEmpty());

    startAndPrepare({first});
    EXPECT_EQ(prompt.askedFiles.size(), 4) << "no password is remembered between starts";
    ASSERT_EQ(model.runner()->items().size(), 1);
}

} // namespace
