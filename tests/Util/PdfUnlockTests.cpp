#include "Util/PdfUnlock.h"
#include "Util/PdfUnlockPrompt.h"

#include "Support/PdfFixtures.h"
#include "Support/TestSandbox.h"

#include <QCoreApplication>
#include <QObject>

#include <deque>

namespace {

/// A prompt whose questions and notice stay open until the test answers them, as a user would later.
class HeldPrompt final : public PdfUnlockPrompt {
public:
    void promptPassword(const QUrl &file, bool wasWrong, Answer answer) override
    {
        // A second question would overwrite the callback of the first, which could then never be
        // answered.
        if (m_question)
            ADD_FAILURE() << "asked again before the last question was answered";
        asked.append(wasWrong);
        files.append(file);
        m_question = std::move(answer);
    }

    void announceWrongPassword(const QUrl &file, std::function<void()> dismissed) override
    {
        announced.append(file);
        m_notice = std::move(dismissed);
    }

    bool hasQuestion() const { return bool(m_question); }
    bool hasNotice() const { return bool(m_notice); }
    // The member is emptied before the callback runs, because a wrong password asks the next
    // question from inside that call. Clearing it afterwards would wipe out the new question.
    // There must be an open question, as calling an empty std::function throws.
    void answer(std::optional<QString> text) { std::exchange(m_question, nullptr)(std::move(text)); }
    void dismiss() { std::exchange(m_notice, nullptr)(); }

    QList<bool> asked; // the `wasWrong` of every question, in order
    QList<QUrl> files;
    QList<QUrl> announced;

private:
    // An empty function means that no question is open; the same goes for the notice.
    Answer m_question;
    std::function<void()> m_notice;
};

const QString kUser = QStringLiteral("s3cret");
const QString kOwner = QStringLiteral("owner-only");

class PdfUnlockTest : public TestSandbox {
protected:
    void SetUp() override
    {
        // The base class comes first, since the files below are written to paths in its sandbox.
        TestSandbox::SetUp();
        ASSERT_TRUE(PdfFixtures::writePdf(path(QStringLiteral("plain.pdf")), 2));
        // Reads the plain file just written, so the two steps cannot change places.
        ASSERT_TRUE(PdfFixtures::encrypt(path(QStringLiteral("plain.pdf")), path(QStringLiteral("locked.pdf")), kUser,
                                         kOwner));
    }

    QUrl plain() const { return QUrl::fromLocalFile(path(QStringLiteral("plain.pdf"))); }
    QUrl locked() const { return QUrl::fromLocalFile(path(QStringLiteral("locked.pdf"))); }

    /// Starts opening `url`; the outcome lands in `m_outcome`, counted in `m_outcomes`.
    void open(const QUrl &url, QObject *context)
    {
        PdfUnlock::open(url, m_prompt, context, [this](PdfUnlock::Outcome outcome) {
            ++m_outcomes;
            m_outcome.emplace(std::move(outcome));
        });
    }

    static void drainEvents() { QCoreApplication::processEvents(); }

    std::shared_ptr<HeldPrompt> m_prompt = std::make_shared<HeldPrompt>();
    QObject m_context;
    std::optional<PdfUnlock::Outcome> m_outcome;
    // Counted apart from `m_outcome`, which would hide a second delivery by simply being
    // overwritten.
    int m_outcomes = 0;
};

struct FlowCase {
    const char *name;
    // What the user does at each question in turn: std::nullopt cancels, while an empty QString is
    // a password like any other.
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
    // A copy, since the parameter is const and the answers are used up one by one.
    std::deque<std::optional<QString>> answers = c.answers;
    open(locked(), &m_context);
    // Like a user: answer each question once it is up, close the notice, let the event loop deliver.
    for (int step = 0; step < 8 && !m_outcome; ++step) {
        if (m_prompt->hasQuestion()) {
            ASSERT_FALSE(answers.empty()) << "asked more often than scripted";
            m_prompt->answer(answers.front());
            answers.pop_front();
        } else if (m_prompt->hasNotice()) {
            m_prompt->dismiss();
        } else {
            drainEvents();
        }
    }
    ASSERT_TRUE(m_outcome.has_value());
    EXPECT_EQ(m_outcomes, 1);
    // Answers left over would mean that fewer questions were asked than scripted.
    EXPECT_TRUE(answers.empty());

    EXPECT_EQ(m_prompt->asked, c.asked);
    // std::as_const keeps the range-for from detaching the QList.
    for (const QUrl &file : std::as_const(m_prompt->files))
        EXPECT_EQ(file, locked());
    EXPECT_EQ(m_prompt->announced.size(), c.announced ? 1 : 0);
    // An assertion, because opened() is null for a skipped file and is dereferenced below.
    ASSERT_EQ(m_outcome->isOpened(), c.opened);
    if (c.opened) {
        EXPECT_EQ(m_outcome->opened()->password, c.password);
        EXPECT_FALSE(m_outcome->opened()->document.isLocked());
        EXPECT_EQ(m_outcome->opened()->document.pageCount(), 2);
    } else {
        EXPECT_TRUE(m_outcome->isSkipped());
        EXPECT_EQ(m_outcome->opened(), nullptr);
    }
}

// The outcome carries the password that worked, be it the user's or the owner's. The `asked` flags
// start with false and are true for each repeat. Only three wrong passwords bring up the notice;
// cancelling skips the file silently, even at the third question.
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

TEST_F(PdfUnlockTest, EachStepWaitsForTheUserWithoutBlocking)
{
    open(locked(), &m_context);
    ASSERT_TRUE(m_prompt->hasQuestion()); // open() returned with the question up
    m_prompt->answer(QStringLiteral("nope"));
    // The next question is already up, although no events were processed in between.
    ASSERT_TRUE(m_prompt->hasQuestion());
    drainEvents();
    EXPECT_FALSE(m_outcome.has_value());
    m_prompt->answer(QStringLiteral("still nope"));
    // The third wrong answer brings up the notice in place of a fourth question.
    m_prompt->answer(QStringLiteral("never"));
    ASSERT_TRUE(m_prompt->hasNotice());
    drainEvents();
    EXPECT_FALSE(m_outcome.has_value()); // skipped only once the notice is closed
    m_prompt->dismiss();
    EXPECT_FALSE(m_outcome.has_value()); // and then from the event loop, not from inside the callback
    drainEvents();
    ASSERT_TRUE(m_outcome.has_value());
    EXPECT_TRUE(m_outcome->isSkipped());
}

TEST_F(PdfUnlockTest, NoOutcomeAndNoFurtherQuestionOnceTheContextIsGone)
{
    {
        QObject context;
        open(locked(), &context);
        // The prompt outlives the context and still holds the callback, so the late answer below
        // is possible at all.
        ASSERT_TRUE(m_prompt->hasQuestion());
    }
    m_prompt->answer(QStringLiteral("wrong"));
    // A wrong password would normally ask again at once; with the context gone it must not.
    EXPECT_FALSE(m_prompt->hasQuestion());
    {
        QObject context;
        open(plain(), &context); // an unlocked file's outcome is queued too
    }
    drainEvents();
    EXPECT_EQ(m_outcomes, 0);
    // The one question is that for the locked file, asked before its context went away.
    EXPECT_EQ(m_prompt->asked.size(), 1);
}

TEST_F(PdfUnlockTest, UnlockedPdfOpensWithoutAPrompt)
{
    open(plain(), &m_context);
    // Even without a question the outcome is not delivered inside open(), so callers see the same
    // order for every file.
    EXPECT_FALSE(m_outcome.has_value());
    drainEvents();
    ASSERT_TRUE(m_outcome.has_value());
    ASSERT_TRUE(m_outcome->isOpened());
    // No password was needed, which is told apart from an empty one.
    EXPECT_EQ(m_outcome->opened()->password, std::nullopt);
    EXPECT_EQ(m_outcome->opened()->document.pageCount(), 2);
    EXPECT_TRUE(m_prompt->asked.isEmpty());
}

TEST_F(PdfUnlockTest, DamagedOrMissingFilesAreUnreadableWithoutAPrompt)
{
    // The header is that of a PDF, but no document follows.
    const QString damaged = writeFile(QStringLiteral("damaged.pdf"), "%PDF-1.7\nthis is not really a PDF\n");
    for (const QUrl &url : {QUrl::fromLocalFile(damaged), QUrl::fromLocalFile(path(QStringLiteral("missing.pdf")))}) {
        // Without this, the second file could pass on the outcome of the first.
        m_outcome.reset();
        open(url, &m_context);
        drainEvents();
        ASSERT_TRUE(m_outcome.has_value()) << url.toString().toStdString();
        EXPECT_TRUE(m_outcome->isUnreadable()) << url.toString().toStdString();
    }
    EXPECT_EQ(m_outcomes, 2);
    EXPECT_TRUE(m_prompt->asked.isEmpty());
    // Being unreadable is an outcome of its own: the user is neither asked nor shown the notice
    // about a wrong password.
    EXPECT_TRUE(m_prompt->announced.isEmpty());
}

// The texts come from static functions, so no prompt object is needed to check them.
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
