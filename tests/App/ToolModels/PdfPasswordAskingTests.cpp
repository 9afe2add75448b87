#include "App/Background/BackgroundWork.h"
#include "App/ToolModels/PdfPasswordAsking.h"
#include "Util/PdfUnlockPrompt.h"

#include "Platform/Pdf/PdfDocument.h"
#include "Support/PdfFixtures.h"
#include "Support/TestSandbox.h"

#include <QCoreApplication>
#include <QObject>
#include <QTest>

#include <deque>

namespace {

/// A prompt whose questions and notice stay open until the test answers them, as a user would later.
class HeldPrompt final : public PdfUnlockPrompt {
public:
    void promptPassword(const QUrl &file, bool wasWrong, Answer answer) override
    {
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
    void answer(std::optional<QString> text) { std::exchange(m_question, nullptr)(std::move(text)); }
    void dismiss() { std::exchange(m_notice, nullptr)(); }

    QList<bool> asked; // the `wasWrong` of every question, in order
    QList<QUrl> files;
    QList<QUrl> announced;

private:
    Answer m_question;
    std::function<void()> m_notice;
};

const QString kUser = QStringLiteral("s3cret");
const QString kOwner = QStringLiteral("owner-only");
constexpr int kWait = 10'000;

class PdfPasswordAskingTest : public TestSandbox {
protected:
    void SetUp() override
    {
        TestSandbox::SetUp();
        ASSERT_TRUE(PdfFixtures::writePdf(path(QStringLiteral("plain.pdf")), 2));
        ASSERT_TRUE(PdfFixtures::encrypt(path(QStringLiteral("plain.pdf")), path(QStringLiteral("locked.pdf")), kUser,
                                         kOwner));
    }

    QUrl locked() const { return QUrl::fromLocalFile(path(QStringLiteral("locked.pdf"))); }

    /// Starts asking for `url`; the outcome lands in `m_outcome`, counted in `m_outcomes`.
    void ask(const QUrl &url, QObject *context)
    {
        PdfPasswordAsking::ask(url, m_prompt, context, [this](std::optional<QString> password) {
            ++m_outcomes;
            m_outcome.emplace(std::move(password));
        });
    }

    /// Lets the trials on the look-up pool end and their results arrive, until the prompt shows something or
    /// the outcome is in.
    bool waitForTheNextStep()
    {
        return QTest::qWaitFor([this] { return m_prompt->hasQuestion() || m_prompt->hasNotice() || m_outcome; },
                               kWait);
    }

    std::shared_ptr<HeldPrompt> m_prompt = std::make_shared<HeldPrompt>();
    QObject m_context;
    std::optional<std::optional<QString>> m_outcome;
    int m_outcomes = 0;
};

struct FlowCase {
    const char *name;
    std::deque<std::optional<QString>> answers;
    std::optional<QString> password; // the password handed over; nothing: skipped
    QList<bool> asked;
    bool announced;
    friend void PrintTo(const FlowCase &c, std::ostream *os) { *os << c.name; }
};

class PdfPasswordAskingFlow : public PdfPasswordAskingTest, public ::testing::WithParamInterface<FlowCase> {};

TEST_P(PdfPasswordAskingFlow, AsksUpToThreeTimes)
{
    const FlowCase &c = GetParam();
    std::deque<std::optional<QString>> answers = c.answers;
    ask(locked(), &m_context);
    // Like a user: answer each question once it is up, close the notice, let the trials end.
    for (int step = 0; step < 8 && !m_outcome; ++step) {
        ASSERT_TRUE(waitForTheNextStep());
        if (m_prompt->hasQuestion()) {
            ASSERT_FALSE(answers.empty()) << "asked more often than scripted";
            m_prompt->answer(answers.front());
            answers.pop_front();
        } else if (m_prompt->hasNotice()) {
            m_prompt->dismiss();
        }
    }
    ASSERT_TRUE(m_outcome.has_value());
    QCoreApplication::processEvents();
    EXPECT_EQ(m_outcomes, 1);
    EXPECT_TRUE(answers.empty());

    EXPECT_EQ(m_prompt->asked, c.asked);
    for (const QUrl &file : std::as_const(m_prompt->files))
        EXPECT_EQ(file, locked());
    EXPECT_EQ(m_prompt->announced.size(), c.announced ? 1 : 0);
    EXPECT_EQ(*m_outcome, c.password);
    if (c.password) {
        // The password handed over really opens the file.
        PdfDocument document = PdfDocument::open(locked().toLocalFile());
        EXPECT_TRUE(document.unlock(**m_outcome));
        EXPECT_EQ(document.pageCount(), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PdfPasswordAskingFlow,
    ::testing::Values(FlowCase{"RightPassword", {kUser}, kUser, {false}, false},
                      FlowCase{"OwnerPassword", {kOwner}, kOwner, {false}, false},
                      FlowCase{"WrongThenRight", {QStringLiteral("nope"), kUser}, kUser, {false, true}, false},
                      FlowCase{"RightAtTheThirdTry",
                               {QStringLiteral("a"), QStringLiteral("b"), kUser},
                               kUser,
                               {false, true, true},
                               false},
                      FlowCase{"ThreeWrong",
                               {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
                               std::nullopt,
                               {false, true, true},
                               true},
                      FlowCase{"CancelAtOnce", {std::nullopt}, std::nullopt, {false}, false},
                      FlowCase{"CancelOnTheThirdPrompt",
                               {QStringLiteral("a"), QStringLiteral("b"), std::nullopt},
                               std::nullopt,
                               {false, true, true},
                               false},
                      // An empty field is tried like any other password; it is wrong for this file.
                      FlowCase{"EmptyPasswordIsTried", {QString(), kUser}, kUser, {false, true}, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PdfPasswordAskingTest, EachStepWaitsForTheUserWithoutBlocking)
{
    ask(locked(), &m_context);
    ASSERT_TRUE(m_prompt->hasQuestion()); // ask() returned with the question up
    m_prompt->answer(QStringLiteral("nope"));
    EXPECT_FALSE(m_prompt->hasQuestion()); // the password is being tried on the pool
    ASSERT_TRUE(waitForTheNextStep());
    ASSERT_TRUE(m_prompt->hasQuestion());
    EXPECT_FALSE(m_outcome.has_value());
    m_prompt->answer(QStringLiteral("still nope"));
    ASSERT_TRUE(waitForTheNextStep());
    m_prompt->answer(QStringLiteral("never"));
    ASSERT_TRUE(waitForTheNextStep());
    ASSERT_TRUE(m_prompt->hasNotice());
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_outcome.has_value()); // skipped only once the notice is closed
    m_prompt->dismiss();
    EXPECT_FALSE(m_outcome.has_value()); // and then from the event loop, not from inside the callback
    QCoreApplication::processEvents();
    ASSERT_TRUE(m_outcome.has_value());
    EXPECT_EQ(*m_outcome, std::nullopt);
}

TEST_F(PdfPasswordAskingTest, NoOutcomeAndNoFurtherQuestionOnceTheContextIsGone)
{
    {
        QObject context;
        ask(locked(), &context);
        ASSERT_TRUE(m_prompt->hasQuestion());
    }
    m_prompt->answer(QStringLiteral("wrong"));
    {
        QObject context;
        ask(locked(), &context);
        m_prompt->answer(kUser); // right, but nobody waits for it any more
    }
    // The second trial ends; what it posts is delivered next.
    BackgroundWork::lane(BackgroundWork::Lane::light).waitForDone();
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_prompt->hasQuestion());
    EXPECT_EQ(m_outcomes, 0);
    EXPECT_EQ(m_prompt->asked.size(), 2);
}

TEST_F(PdfPasswordAskingTest, AFileThatBecameUnreadableIsSkippedWithoutAnotherQuestion)
{
    const QString damaged = writeFile(QStringLiteral("damaged.pdf"), "%PDF-1.7\nthis is not really a PDF\n");
    for (const QUrl &url : {QUrl::fromLocalFile(damaged), QUrl::fromLocalFile(path(QStringLiteral("missing.pdf")))}) {
        m_outcome.reset();
        ask(url, &m_context);
        ASSERT_TRUE(m_prompt->hasQuestion());
        m_prompt->answer(kUser);
        ASSERT_TRUE(waitForTheNextStep());
        ASSERT_TRUE(m_outcome.has_value()) << url.toString().toStdString();
        EXPECT_EQ(*m_outcome, std::nullopt) << url.toString().toStdString();
    }
    EXPECT_EQ(m_outcomes, 2);
    EXPECT_EQ(m_prompt->asked, (QList<bool>{false, false}));
    EXPECT_TRUE(m_prompt->announced.isEmpty());
}

} // namespace
