#include "Util/PdfUnlock.h"
#include "Util/PdfUnlockPrompt.h"

#include "Support/PdfFixtures.h"
#include "Support/TestSandbox.h"

#include <deque>

namespace {

/// A prompt that answers from a script and records what it was asked.
class ScriptedPrompt final : public PdfUnlockPrompt {
public:
    explicit ScriptedPrompt(std::deque<std::optional<QString>> answers) : m_answers(std::move(answers)) {}

    std::optional<QString> promptPassword(const QUrl &file, bool wasWrong) override
    {
        asked.append(wasWrong);
        files.append(file);
        if (m_answers.empty()) {
            ADD_FAILURE() << "prompted more often than scripted";
            return std::nullopt;
        }
        std::optional<QString> answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }

    void announceWrongPassword(const QUrl &file) override { announced.append(file); }

    QList<bool> asked; // the `wasWrong` of every prompt, in order
    QList<QUrl> files;
    QList<QUrl> announced;

private:
    std::deque<std::optional<QString>> m_answers;
};

const QString kUser = QStringLiteral("s3cret");
const QString kOwner = QStringLiteral("owner-only");

class PdfUnlockTest : public TestSandbox {
protected:
    void SetUp() override
    {
        TestSandbox::SetUp();
        ASSERT_TRUE(PdfFixtures::writePdf(path(QStringLiteral("plain.pdf")), 2));
        ASSERT_TRUE(PdfFixtures::encrypt(path(QStringLiteral("plain.pdf")), path(QStringLiteral("locked.pdf")), kUser,
                                         kOwner));
    }

    QUrl plain() const { return QUrl::fromLocalFile(path(QStringLiteral("plain.pdf"))); }
    QUrl locked() const { return QUrl::fromLocalFile(path(QStringLiteral("locked.pdf"))); }
};

struct FlowCase {
    const char *name;
    std::deque<std::optional<QString>> answers;
    bool opened;
    std::optional<QString> password; // the password the outcome carries
    QList<bool> asked;
    bool announced;
    friend void PrintTo(const FlowCase &c, std::ostream *os) { *os << c.name; }
};

class PdfUnlockFlow : public PdfUnlockTest, public ::testing::WithParamInterface<FlowCase> {};

TEST_P(PdfUnlockFlow, AsksUpToThreeTimes)
{
    const FlowCase &c = GetParam();
    ScriptedPrompt prompt(c.answers);
    PdfUnlock::Outcome outcome = PdfUnlock::open(locked(), prompt);

    EXPECT_EQ(prompt.asked, c.asked);
    for (const QUrl &file : std::as_const(prompt.files))
        EXPECT_EQ(file, locked());
    EXPECT_EQ(prompt.announced.size(), c.announced ? 1 : 0);
    ASSERT_EQ(outcome.isOpened(), c.opened);
    if (c.opened) {
        EXPECT_EQ(outcome.opened()->password, c.password);
        EXPECT_FALSE(outcome.opened()->document.isLocked());
        EXPECT_EQ(outcome.opened()->document.pageCount(), 2);
    } else {
        EXPECT_TRUE(outcome.isSkipped());
        EXPECT_EQ(outcome.opened(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PdfUnlockFlow,
    ::testing::Values(FlowCase{"RightPassword", {kUser}, true, kUser, {false}, false},
                      FlowCase{"OwnerPassword", {kOwner}, true, kOwner, {false}, false},
                      FlowCase{"WrongThenRight", {QStringLiteral("nope"), kUser}, true, kUser, {false, true}, false},
                      FlowCase{"RightAtTheThirdTry",
                               {QStringLiteral("a"), QStringLiteral("b"), kUser},
                               true,
                               kUser,
                               {false, true, true},
                               false},
                      FlowCase{"ThreeWrong",
                               {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
                               false,
                               std::nullopt,
                               {false, true, true},
                               true},
                      FlowCase{"CancelAtOnce", {std::nullopt}, false, std::nullopt, {false}, false},
                      FlowCase{"CancelOnTheThirdPrompt",
                               {QStringLiteral("a"), QStringLiteral("b"), std::nullopt},
                               false,
                               std::nullopt,
                               {false, true, true},
                               false},
                      // An empty field is tried like any other password; it is wrong for this file.
                      FlowCase{"EmptyPasswordIsTried", {QString(), kUser}, true, kUser, {false, true}, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PdfUnlockTest, UnlockedPdfOpensWithoutAPrompt)
{
    ScriptedPrompt prompt({});
    PdfUnlock::Outcome outcome = PdfUnlock::open(plain(), prompt);
    ASSERT_TRUE(outcome.isOpened());
    EXPECT_EQ(outcome.opened()->password, std::nullopt);
    EXPECT_EQ(outcome.opened()->document.pageCount(), 2);
    EXPECT_TRUE(prompt.asked.isEmpty());
}

TEST_F(PdfUnlockTest, DamagedOrMissingFilesAreUnreadableWithoutAPrompt)
{
    ScriptedPrompt prompt({});
    const QString damaged = writeFile(QStringLiteral("damaged.pdf"), "%PDF-1.7\nthis is not really a PDF\n");
    EXPECT_TRUE(PdfUnlock::open(QUrl::fromLocalFile(damaged), prompt).isUnreadable());
    EXPECT_TRUE(PdfUnlock::open(QUrl::fromLocalFile(path(QStringLiteral("missing.pdf"))), prompt).isUnreadable());
    EXPECT_TRUE(prompt.asked.isEmpty());
    EXPECT_TRUE(prompt.announced.isEmpty());
}

TEST(PdfUnlockPromptTexts, NameTheFileWithTypographicQuotes)
{
    const QUrl file = QUrl::fromLocalFile(QStringLiteral("/tmp/Tax return.pdf"));
    EXPECT_EQ(PdfUnlockPrompt::promptMessage(file), QString::fromUtf8("“Tax return.pdf” is password-protected"));
    EXPECT_EQ(PdfUnlockPrompt::promptInformativeText(false),
              QStringLiteral("Enter its password to continue. Pellovane never stores it."));
    EXPECT_EQ(PdfUnlockPrompt::promptInformativeText(true),
              QString::fromUtf8("That password didn’t match. Try again — Pellovane never stores it."));
    EXPECT_EQ(PdfUnlockPrompt::wrongPasswordMessage(file), QString::fromUtf8("Couldn’t unlock “Tax return.pdf”"));
    EXPECT_EQ(PdfUnlockPrompt::wrongPasswordInformativeText(),
              QString::fromUtf8("The password didn’t match, so this file was skipped. Check it and try again."));
}

} // namespace
