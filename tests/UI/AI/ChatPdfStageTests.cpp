// The chat with a PDF in the window: a question from a chip is answered by the scripted model, its citation
// links to its page and the page shows bars on the cited sentence; model output never becomes HTML or a
// link the desktop opens; Stop keeps the question; the history comes back (owner-only) and bars follow a
// rotated page.

#include "DocumentAIScreensFixture.h"

#include "Model/ToolIds.h"
#include "UI/AI/ChatPdfStage.h"
#include "UI/AI/MessageBubble.h"
#include "UI/Stage/ChatPagePanel.h"

#include "App/AI/ChatPdfModel.h"
#include "Tools/Language/ChatHistory.h"

#include "Support/PdfFixtures.h"

#include <QFileInfo>
#include <QPlainTextEdit>
#include <QSemaphore>
#include <QTextBlock>
#include <QTextBrowser>

namespace {

// Runs the chat with a PDF in the window, from the question through the scripted answer to the
// link and the bars on the cited page. The tests share a three-page document whose second page
// holds this sentence, so an answer that cites page 2 has text there to mark. A chat can be asked
// only once its status is ready, so the PDF is listed and awaited first. Where a test needs to see
// the state between question and answer, a semaphore holds the answer back until the test releases
// it.
const QString kSentence = QStringLiteral("The key dates: the deadline is 5 March 2025.");

class ChatPdfScreen : public DocumentAIScreensTest {
protected:
    /// Three pages; the second holds the sentence, rotated by `rotate` when given.
    QString threePages(std::optional<int> rotate = std::nullopt)
    {
        const QString file = path(QStringLiteral("report.pdf"));
        PdfFixtures::Document document({PdfFixtures::Page(QStringLiteral("An introduction to the plan."), QSizeF(420, 200)),
                                        PdfFixtures::Page(kSentence, QSizeF(420, 200), rotate),
                                        PdfFixtures::Page(QStringLiteral("Thanks for reading."), QSizeF(420, 200))});
        // EXPECT, not ASSERT, because an ASSERT can only stand in a function that returns nothing.
        EXPECT_TRUE(PdfFixtures::writeDocument(file, document));
        return file;
    }

    /// Opens the chat on `pdf` and waits until it can be asked.
    void openChat(const QString &pdf)
    {
        open(QStringLiteral("ai.chatPdf"));
        add({pdf});
        // A timeout here ends only this helper; the calling test goes on and fails at its own next
        // check.
        ASSERT_TRUE(QTest::qWaitFor([&] { return model->toolModel<ChatPdfModel>(ToolIds::aiChatPdf)->status().kind() == ChatPdfModel::Status::Kind::ready; }, 20000));
        settle();
    }

    /// The answer bubbles now in the conversation.
    QList<MessageBubble *> answers() const
    {
        // Questions and answers are both message bubbles; only a bubble with an answer view counts
        // here.
        QList<MessageBubble *> found;
        for (MessageBubble *bubble : window->findChildren<MessageBubble *>())
            if (bubble->answerView())
                found << bubble;
        return found;
    }

    // Collects the links from the formatting of the laid-out document, so text that merely looks
    // like a link is not listed.
    static QStringList anchors(QTextBrowser *view)
    {
        QStringList links;
        for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isAnchor())
                    links << it.fragment().charFormat().anchorHref();
        return links;
    }

    // Null until the stage has built a panel, so the waits test the pointer before they use it.
    ChatPagePanel *panel() const { return window->findChild<ChatPagePanel *>(); }
};

TEST_F(ChatPdfScreen, AChipIsAnsweredWithALinkedCitationAndTheCitedSentenceMarkedOnItsPage)
{
    const QString pdf = threePages();
    // The semaphore starts at zero, so the responder blocks until release() and the thinking state
    // lasts long enough to check. It is shared by value because the responder can outlive this
    // function's own variables. The responder must run off the window's thread, or the test could
    // never reach the release.
    auto gate = std::make_shared<QSemaphore>();
    language.setResponder([gate](const ScriptedLanguageModel::Request &) {
        gate->acquire();
        return QStringLiteral("It is due 5 March [P 2].");
    });
    // Indexing may be over before the test can look, so each status is recorded as it is
    // signalled. The connection is made before the PDF is listed for the same reason.
    QList<ChatPdfModel::Status::Kind> statuses;
    QObject::connect(model->toolModel<ChatPdfModel>(ToolIds::aiChatPdf), &ChatPdfModel::statusChanged, window.get(),
                     [&] { statuses << model->toolModel<ChatPdfModel>(ToolIds::aiChatPdf)->status().kind(); });
    open(QStringLiteral("ai.chatPdf"));
    add({pdf});
    // While it indexes, the column says so.
    if (model->toolModel<ChatPdfModel>(ToolIds::aiChatPdf)->status().kind() == ChatPdfModel::Status::Kind::indexing) {
        EXPECT_EQ(label(QStringLiteral("chatPdf.statusTitle")), QStringLiteral("Reading the document…"));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->toolModel<ChatPdfModel>(ToolIds::aiChatPdf)->status().kind() == ChatPdfModel::Status::Kind::ready; }, 20000));
    EXPECT_TRUE(statuses.contains(ChatPdfModel::Status::Kind::indexing));
    settle();

    auto *chip = shown<QAbstractButton>(QStringLiteral("chatPdf.suggestion"));
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(chip->text(), QStringLiteral("What are the key dates?"));
    ASSERT_TRUE(chip->isEnabled());
    chip->click();
    settle();
    EXPECT_TRUE(model->toolModel<ChatPdfModel>(ToolIds::aiChatPdf)->thinking());
    EXPECT_EQ(label(QStringLiteral("chatPdf.thinking")), QStringLiteral("Looking through the document…"));
    EXPECT_NE(shown<QAbstractButton>(QStringLiteral("chatPdf.stop")), nullptr);
    // Released only after the thinking text and the Stop button were seen; from here the answer
    // can arrive.
    gate->release();

    ASSERT_TRUE(QTest::qWaitFor([&] { return answers().size() == 1; }, 20000));
    MessageBubble *answer = answers().first();
    // The model wrote "[P 2]" and the view shows "[p. 2]". The comparison is exact, down to the
    // two spaces in front of the bracket.
    EXPECT_EQ(answer->answerView()->toPlainText(), QStringLiteral("It is due 5 March  [p. 2]."));
    EXPECT_EQ(anchors(answer->answerView()), QStringList{QStringLiteral("pellovane-page://2")});
    EXPECT_TRUE(spoken(answer->answerView()).contains(QStringLiteral("[p. 2]")));

    // The panel follows the answer to page 2 and marks the sentence there.
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel() && panel()->pageCount() == 3 && !panel()->bars().isEmpty(); }, 20000));
    EXPECT_EQ(panel()->page(), 2);
    for (const ChatPagePanel::Bar &bar : panel()->bars()) {
        EXPECT_GT(bar.unitRect.width(), bar.unitRect.height()) << "an upright line is wider than tall";
        // The bars are given as fractions of the page, from 0 to 1; the 0.01 allows for rounding
        // at the edges.
        EXPECT_GE(bar.unitRect.left(), -0.01);
        EXPECT_LE(bar.unitRect.right(), 1.01);
    }

    // A citation shows its page; nothing else opens.
    answer->openLink(QUrl(QStringLiteral("pellovane-page://2")));
    EXPECT_EQ(panel()->page(), 2);
    // A link that is not a page link must be ignored even when it is handed to the bubble
    // directly.
    answer->openLink(QUrl(QStringLiteral("file:///etc/passwd")));
    EXPECT_TRUE(desktop.opened.isEmpty());
}

struct HostileAnswer {
    const char *name;
    QString text;
};

// The base class is already a test fixture, so only the parameter interface is added;
// TestWithParam would bring in a second test base.
class ChatPdfHostileAnswers : public ChatPdfScreen, public ::testing::WithParamInterface<HostileAnswer> {};

TEST_P(ChatPdfHostileAnswers, StayPlainTextAndOpenNothing)
{
    openChat(threePages());
    // The text is copied into the responder, which therefore does not depend on the test's
    // parameter when it is called.
    language.setResponder([text = GetParam().text](const ScriptedLanguageModel::Request &) { return text; });
    model->toolModel<ChatPdfModel>(ToolIds::aiChatPdf)->setDraft(QStringLiteral("What are the key dates?"));
    QTest::keyClick(window->findChild<QPlainTextEdit *>(QStringLiteral("chatPdf.field")), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers().size() == 1; }, 20000));
    QTextBrowser *view = answers().first()->answerView();
    // The text must come out exactly as the model wrote it: read as HTML, "<img src=a>" would
    // vanish from the plain text.
    EXPECT_EQ(view->toPlainText(), GetParam().text);
    EXPECT_TRUE(anchors(view).isEmpty());
    // With this off, the text browser does not follow a link by itself.
    EXPECT_FALSE(view->openLinks());
    // Clicking where a link would be does nothing either.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(4, 6));
    answers().first()->openLink(QUrl(QStringLiteral("file:///etc/passwd")));
    EXPECT_TRUE(desktop.opened.isEmpty());
}

// The document has three pages, so page 9 does not exist. "[p. 3, 5]" names one page that exists
// and one that does not, and the whole of it stays plain text.
INSTANTIATE_TEST_SUITE_P(Answers, ChatPdfHostileAnswers,
                         ::testing::Values(HostileAnswer{"twoPages", QStringLiteral("See [p. 3, 5]")},
                                           HostileAnswer{"pastTheEnd", QStringLiteral("See [p. 9]")},
                                           HostileAnswer{"fileLink", QStringLiteral("[x](file:///etc/passwd)")},
                                           HostileAnswer{"html", QStringLiteral("<img src=a>")}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ChatPdfScreen, StopKeepsTheQuestionAndTheHistoryComesBackOwnerOnlyWithBarsOnARotatedPage)
{
    // Only the second page is turned, by 90 degrees; the bars at the end of the test depend on it.
    const QString pdf = threePages(90);
    openChat(pdf);
    auto gate = std::make_shared<QSemaphore>();
    language.setResponder([gate](const ScriptedLanguageModel::Request &) {
        gate->acquire();
        return QStringLiteral("The deadline is 5 March [p. 2].");
    });
    auto *field = window->findChild<QPlainTextEdit *>(QStringLiteral("chatPdf.field"));
    ASSERT_NE(field, nullptr);
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("What is the deadline?"));
    // Shift+Return breaks the line; Return sends.
    QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);
    // The line break is in the draft, which shows that Shift+Return did not send the question.
    EXPECT_TRUE(model->toolModel<ChatPdfModel>(ToolIds::aiChatPdf)->draft().contains(QLatin1Char('\n')));
    QTest::keyClick(field, Qt::Key_Return);
    settle();
    ASSERT_TRUE(model->toolModel<ChatPdfModel>(ToolIds::aiChatPdf)->thinking());
    shown<QAbstractButton>(QStringLiteral("chatPdf.stop"))->click();
    // Stop comes first and the release second, so the held answer arrives after the chat has given
    // up on it and must not be added. The release also lets the blocked responder finish.
    gate->release();
    settle();
    EXPECT_FALSE(model->toolModel<ChatPdfModel>(ToolIds::aiChatPdf)->thinking());
    // Only the question is left. The field stays empty, so the question is kept in the
    // conversation and not put back for editing.
    ASSERT_EQ(model->toolModel<ChatPdfModel>(ToolIds::aiChatPdf)->messages().size(), 1);
    EXPECT_EQ(model->toolModel<ChatPdfModel>(ToolIds::aiChatPdf)->messages().first().role, ChatMessage::Role::user);
    EXPECT_TRUE(field->toPlainText().isEmpty());

    // Asked again and answered; the history file is the owner's alone.
    language.setResponder([](const ScriptedLanguageModel::Request &) { return QStringLiteral("The deadline is 5 March [p. 2]."); });
    model->toolModel<ChatPdfModel>(ToolIds::aiChatPdf)->setDraft(QStringLiteral("What is the deadline?"));
    QTest::keyClick(field, Qt::Key_Return);
    // Three messages: the stopped question, the same question asked again, and its answer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->toolModel<ChatPdfModel>(ToolIds::aiChatPdf)->messages().size() == 3; }, 20000));
    const ChatHistory history;
    // The file may be written a little after the message appears, so a separate history object
    // reads it again until it equals the conversation.
    ASSERT_TRUE(QTest::qWaitFor([&] { return history.load(pdf) == model->toolModel<ChatPdfModel>(ToolIds::aiChatPdf)->messages(); }, 5000));
    const QFileInfo saved(history.file(pdf));
    ASSERT_TRUE(saved.exists());
    // The mask keeps only the bits for the group and others, so an empty result means that neither
    // can read or write the file.
    EXPECT_EQ(saved.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther), QFile::Permissions());
    // For a directory the execute bit is the right to enter it, so that is checked along with
    // reading.
    EXPECT_EQ(QFileInfo(history.directory()).permissions() & (QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther),
              QFile::Permissions());

    // On the page turned a quarter, the bar stands upright with the text.
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel() && panel()->page() == 2 && !panel()->bars().isEmpty(); }, 20000));
    // The reverse of the upright page in the first test: a line of turned text is taller than it
    // is wide.
    for (const ChatPagePanel::Bar &bar : panel()->bars())
        EXPECT_GT(bar.unitRect.height(), bar.unitRect.width());

    // Another tool and back: the conversation is still there; listing the PDF again loads it again.
    open(QStringLiteral("ai.translate"));
    open(QStringLiteral("ai.chatPdf"));
    EXPECT_EQ(model->toolModel<ChatPdfModel>(ToolIds::aiChatPdf)->messages().size(), 3);
    // Counting the bubbles as well as the messages shows that the views came back without doubles.
    EXPECT_EQ(window->findChildren<MessageBubble *>().size(), 3);
    add({pdf});
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->toolModel<ChatPdfModel>(ToolIds::aiChatPdf)->status().kind() == ChatPdfModel::Status::Kind::ready; }, 20000));
    // Loading the saved history must replace the conversation, not add to it, or there would be
    // six.
    EXPECT_EQ(model->toolModel<ChatPdfModel>(ToolIds::aiChatPdf)->messages().size(), 3);
}

TEST_F(ChatPdfScreen, ThePagePanelIsHeldToTheDocument)
{
    // The other two widths leave 516 for the conversation: 800 − 284 and 916 − 400. At 700 that
    // would leave the panel 184, so it gets 240 instead.
    EXPECT_EQ(ChatPdfStage::panelWidth(700), 240);
    EXPECT_EQ(ChatPdfStage::panelWidth(800), 284);
    EXPECT_EQ(ChatPdfStage::panelWidth(916), 400);
    // Page 7 is asked for before the page count is known; once the three pages are loaded it is
    // held to the last one.
    ChatPagePanel page(QUrl::fromLocalFile(threePages()), 7);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.pageCount() == 3 && !page.isRendering(); }, 20000));
    EXPECT_EQ(page.page(), 3);
    // Pages count from 1, so 0 is held to the first page.
    page.setPage(0);
    EXPECT_EQ(page.page(), 1);
}

} // namespace
