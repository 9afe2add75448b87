/*
 * Takes a chat about a PDF through loading, asking, answering and saving, with a scripted language
 * model giving the answers. The index and the answers run on the fixture's own pool and the saved
 * conversations on the shared io lane, so a test can hold back either side alone: an AnswerGate
 * stops an answer, a LaneHold stops the files. Results come back through the event loop; a test
 * waits for them with `waitFor`, or drains the pool and sends the posted events before it checks
 * that nothing came. A question needs a loaded PDF, the ready status and a draft, in that order.
 */
#include "App/AI/ChatPdfModel.h"

#include "AiModelTestSupport.h"
#include "App/Background/BackgroundWork.h"
#include "Support/LaneHold.h"
#include "Support/PdfFixtures.h"

#include <QCoreApplication>
#include <QUuid>

#include <memory>

#include <gtest/gtest.h>

namespace {

class ChatTest : public LanguageToolTest {
protected:
    /// A PDF of `pages` pages, each telling when one office opened.
    FileItem plans(const QString &name, int pages = 8)
    {
        QStringList texts;
        // Counted from 1 like the page marks, so the third page speaks of office number 3 and is
        // cited as [p.3].
        for (int page = 1; page <= pages; ++page)
            texts.append(QStringLiteral("The office number %1 opened in April after the launch.").arg(page));
        const QString file = path(name);
        PdfFixtures::writeDocument(file, PdfFixtures::textPages(texts));
        return item(file, FileKind::pdf);
    }

    // Tests also read this history directly, to tell what has reached the disk from what the chat
    // holds in memory.
    ChatHistory history{path(QStringLiteral("ChatPDF"))};
};

TEST_F(ChatTest, AnAnswerCitesItsPagesAndKeepsAtMostFiveSources)
{
    model.setResponder([](const ScriptedLanguageModel::Request &) { return QStringLiteral("April [p.3]"); });
    ChatPdfModel chat(language(), history);
    // Eight pages offer more passages than an answer may name, so the limit on sources is really
    // met.
    const FileItem pdf = plans(QStringLiteral("plans.pdf"));
    chat.load(pdf);
    EXPECT_EQ(chat.status(), ChatPdfModel::Status::indexing());
    ASSERT_TRUE(waitFor([&] { return chat.status() == ChatPdfModel::Status::ready(); }));

    // The spaces and the line break around the question are there to be trimmed: the message
    // checked below holds the bare sentence.
    chat.setDraft(QStringLiteral("  When did the office open?  \n"));
    ASSERT_TRUE(chat.canSend());
    chat.ask();
    // No event has been handled since `ask`, so the answer cannot have come in yet: the thinking
    // state and the emptied draft are set by the call itself.
    EXPECT_TRUE(chat.thinking());
    EXPECT_FALSE(chat.canSend());
    EXPECT_TRUE(chat.draft().isEmpty());
    ASSERT_TRUE(waitFor([&] { return !chat.thinking(); }));

    ASSERT_EQ(chat.messages().size(), 2);
    EXPECT_EQ(chat.messages().at(0).text, QStringLiteral("When did the office open?"));
    const ChatMessage answer = chat.messages().at(1);
    EXPECT_EQ(answer.role, ChatMessage::Role::assistant);
    EXPECT_EQ(answer.text, QStringLiteral("April [p.3]"));
    // The cited pages are read from the mark in the answer's text, which stays in the text. The
    // sources are counted separately: one page is cited here, yet all the passages handed to the
    // model are listed.
    EXPECT_EQ(answer.pages, QList<int>{3});
    EXPECT_EQ(answer.sources.size(), ChatPdfModel::kSourcePassages);
    // Saved at once: the same PDF shows the conversation again after a reset.
    ASSERT_TRUE(waitFor([&] { return history.load(pdf.url.toLocalFile()) == chat.messages(); }));
    // Copied before the reset, which empties the chat's own list, so that the conversation read
    // back from the file has something to be compared with.
    const QList<ChatMessage> said = chat.messages();
    chat.reset();
    EXPECT_TRUE(chat.messages().isEmpty());
    chat.load(pdf);
    ASSERT_TRUE(waitFor([&] { return chat.status() == ChatPdfModel::Status::ready(); }));
    EXPECT_EQ(chat.messages(), said);
}

TEST_F(ChatTest, ASmallModelIsGivenTheBestPassagesItHoldsAndTheAnswerNamesThoseAsItsSources)
{
    // Room for the instructions, the question and a few of the five passages, not all of them.
    model.setContext(120, &ScriptedLanguageModel::roughTokens, 40);
    model.setResponder([](const ScriptedLanguageModel::Request &) { return QStringLiteral("April [p.3]"); });
    ChatPdfModel chat(language(), history);
    chat.load(plans(QStringLiteral("plans.pdf")));
    ASSERT_TRUE(waitFor([&] { return chat.status() == ChatPdfModel::Status::ready(); }));
    chat.setDraft(QStringLiteral("When did the office open?"));
    chat.ask();
    ASSERT_TRUE(waitFor([&] { return !chat.thinking(); }));

    ASSERT_EQ(chat.messages().size(), 2);
    const ChatMessage answer = chat.messages().at(1);
    EXPECT_EQ(answer.text, QStringLiteral("April [p.3]"));
    // A single request means the passages were fitted to the context before the model was asked,
    // not cut down after a refusal.
    ASSERT_EQ(model.requests().size(), 1);
    const QString prompt = model.requests().first().prompt;
    // Instructions and prompt share the 120 set above, measured with the same rough count the
    // scripted model was given.
    EXPECT_LE(ScriptedLanguageModel::roughTokens(model.requests().first().instructions)
                  + ScriptedLanguageModel::roughTokens(prompt),
              120);
    EXPECT_GE(answer.sources.size(), 1);
    // Fewer than the full number proves that passages were left out; with all of them in, this
    // test would say nothing about fitting.
    EXPECT_LT(answer.sources.size(), ChatPdfModel::kSourcePassages);
    // The sources are exactly the passages the model was given.
    for (const SourcePassage &source : answer.sources)
        EXPECT_TRUE(prompt.contains(QStringLiteral("[p.%1] %2").arg(source.page).arg(source.text)))
            << source.text.toStdString();
    // The loop shows that each source is in the prompt; this count shows the reverse, that the
    // prompt holds no passage missing from the sources. Three sources, for example, need exactly
    // three marks.
    EXPECT_EQ(prompt.count(QStringLiteral("[p.")), answer.sources.size());
}

TEST_F(ChatTest, AnAnswerThatArrivesAfterAnotherPdfWasLoadedIsSavedNowhere)
{
    AnswerGate gate;
    model.setResponder(gate.holding([](const ScriptedLanguageModel::Request &) { return QStringLiteral("Late [p.1]"); }));
    ChatPdfModel chat(language(), history);
    const FileItem first = plans(QStringLiteral("first.pdf"));
    const FileItem second = plans(QStringLiteral("second.pdf"), 2);
    chat.load(first);
    ASSERT_TRUE(waitFor([&] { return chat.status() == ChatPdfModel::Status::ready(); }));
    chat.setDraft(QStringLiteral("When did the office open?"));
    chat.ask();
    // The request must be inside the responder before the other PDF is loaded, otherwise the
    // question might be dropped before the model ever saw it.
    ASSERT_TRUE(gate.waitUntilReached());

    chat.load(second);
    EXPECT_FALSE(chat.thinking());
    // Opened only after the second load, which makes this answer a late one.
    gate.open->release();
    ASSERT_TRUE(waitFor([&] { return chat.status() == ChatPdfModel::Status::ready(); }));
    // The pool finishes the late answer and the posted events deliver whatever it sent. Without
    // both steps the empty list below could simply mean that nothing had arrived yet.
    pool.waitForDone();
    QCoreApplication::sendPostedEvents();

    EXPECT_TRUE(chat.messages().isEmpty());
    EXPECT_TRUE(history.load(second.url.toLocalFile()).isEmpty());
    // The question's save went before the second PDF's history was read.
    const QList<ChatMessage> firstHistory = history.load(first.url.toLocalFile());
    // Only the question is there: the late answer is not added to the first PDF's file either.
    ASSERT_EQ(firstHistory.size(), 1);
    EXPECT_EQ(firstHistory.first().role, ChatMessage::Role::user);
}

TEST_F(ChatTest, AnImageOnlyPdfFailsAndAnUnavailableModelAnswersWithItsSentence)
{
    ChatPdfModel chat(language(), history);
    const QString scan = path(QStringLiteral("scan.pdf"));
    ASSERT_TRUE(PdfFixtures::writePdf(scan, 2));
    chat.load(item(scan, FileKind::pdf));
    ASSERT_TRUE(waitFor([&] { return chat.status().kind() == ChatPdfModel::Status::Kind::failed; }));
    EXPECT_EQ(chat.status().message(),
              QStringLiteral("This PDF has no readable text — it may be a scan. Make it searchable first."));
    // A draft alone does not allow sending; the failed status still blocks it. This text is left
    // in place for the next PDF.
    chat.setDraft(QStringLiteral("Anything?"));
    EXPECT_FALSE(chat.canSend());

    model.setAvailability({LanguageModelAvailability::State::noModel, QStringLiteral("no file")});
    chat.load(plans(QStringLiteral("plans.pdf")));
    // Becomes true without a new draft, because the one typed after the failure outlives the load.
    // Indexing also succeeds with no language model available.
    ASSERT_TRUE(waitFor([&] { return chat.canSend(); }));
    chat.ask();
    ASSERT_TRUE(waitFor([&] { return !chat.thinking(); }));
    EXPECT_EQ(chat.messages().last().text, QStringLiteral("Needs a local language model."));
    EXPECT_EQ(chat.messages().last().role, ChatMessage::Role::assistant);
    // The sentence comes from the chat itself, as an assistant message, and the model is never
    // asked.
    EXPECT_TRUE(model.requests().isEmpty());

    // A file that is not a PDF changes nothing.
    const QUrl loaded = chat.pdfURL();
    // The kind alone decides: no such file was written, and the PDF loaded before stays.
    chat.load(item(path(QStringLiteral("notes.txt")), FileKind::document));
    EXPECT_EQ(chat.pdfURL(), loaded);
}

TEST_F(ChatTest, CancellingAnAnswerAddsNothing)
{
    AnswerGate gate;
    model.setResponder(gate.holding([](const ScriptedLanguageModel::Request &) { return QStringLiteral("Late."); }));
    ChatPdfModel chat(language(), history);
    chat.load(plans(QStringLiteral("plans.pdf")));
    ASSERT_TRUE(waitFor([&] { return chat.canSend() || chat.status() == ChatPdfModel::Status::ready(); }));
    chat.setDraft(QStringLiteral("When did the office open?"));
    chat.ask();
    ASSERT_TRUE(gate.waitUntilReached());
    chat.cancelAnswer();
    EXPECT_FALSE(chat.thinking());
    // Cancelling does not wake the responder, which still sits at the gate; without this release
    // the wait for the pool would never end.
    gate.open->release();
    pool.waitForDone();
    QCoreApplication::sendPostedEvents();
    // The question stays in the conversation, without an answer after it.
    ASSERT_EQ(chat.messages().size(), 1);
    EXPECT_EQ(chat.messages().first().role, ChatMessage::Role::user);
}

TEST_F(ChatTest, TheHistoryIsReadAndWrittenOffTheGuiThreadInTheOrderItChanged)
{
    QThreadPool &files = BackgroundWork::lane(BackgroundWork::Lane::io);
    const FileItem pdf = plans(QStringLiteral("plans.pdf"), 2);
    const QString file = pdf.url.toLocalFile();
    const QList<ChatMessage> earlier{{QUuid::createUuid(), ChatMessage::Role::user, QStringLiteral("Earlier?"), {}, {}},
                                     {QUuid::createUuid(), ChatMessage::Role::assistant, QStringLiteral("Yes."), {}, {}}};
    history.save(earlier, file);
    // Counted on a pool thread without a lock, which works because each answer is waited for
    // before the next question is asked.
    int answers = 0;
    model.setResponder([&answers](const ScriptedLanguageModel::Request &) {
        return QStringLiteral("Answer %1 [p.1]").arg(++answers);
    });
    ChatPdfModel chat(language(), history);

    auto hold = std::make_unique<LaneHold>(files);
    chat.load(pdf);
    pool.waitForDone(); // the index is built; the saved conversation is not read yet
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(chat.messages().isEmpty());
    // The index alone does not make the chat ready; it stays in this status until the saved
    // conversation has been read too.
    EXPECT_EQ(chat.status(), ChatPdfModel::Status::indexing());
    chat.setDraft(QStringLiteral("When did the office open?"));
    EXPECT_FALSE(chat.canSend());
    hold.reset();
    ASSERT_TRUE(waitFor([&] { return chat.canSend(); }));
    EXPECT_EQ(chat.messages(), earlier);
    EXPECT_EQ(chat.draft(), QStringLiteral("When did the office open?")); // typed while it was read

    // Three questions answered while the files wait: nothing is written on the GUI thread, and once they
    // are written the file holds the last state.
    hold = std::make_unique<LaneHold>(files);
    for (int question = 1; question <= 3; ++question) {
        // The first round sends the draft typed while the history was being read; `ask` empties
        // it, so later rounds need a new one.
        if (question > 1)
            chat.setDraft(QStringLiteral("When did office number %1 open?").arg(question));
        chat.ask();
        ASSERT_TRUE(waitFor([&] { return !chat.thinking(); }));
    }
    // Two earlier messages and three questions with an answer each: 2 + 3 · 2 = 8.
    ASSERT_EQ(chat.messages().size(), 8);
    EXPECT_EQ(chat.messages().last().text, QStringLiteral("Answer 3 [p.1]"));
    EXPECT_EQ(history.load(file), earlier);
    hold.reset();
    ASSERT_TRUE(waitFor([&] { return history.load(file) == chat.messages(); }));
}

TEST_F(ChatTest, SavesStillWaitingWhenTheModelGoesAreWrittenAllTheSame)
{
    model.setResponder([](const ScriptedLanguageModel::Request &) { return QStringLiteral("Soon [p.1]"); });
    const FileItem pdf = plans(QStringLiteral("plans.pdf"), 2);
    // Held by pointer so that the test can destroy the chat while its saves are still queued.
    auto chat = std::make_unique<ChatPdfModel>(language(), history);
    chat->load(pdf);
    ASSERT_TRUE(waitFor([&] { return chat->status() == ChatPdfModel::Status::ready(); }));

    auto hold = std::make_unique<LaneHold>(BackgroundWork::lane(BackgroundWork::Lane::io));
    chat->setDraft(QStringLiteral("When?"));
    chat->ask();
    ASSERT_TRUE(waitFor([&] { return !chat->thinking(); }));
    const QList<ChatMessage> said = chat->messages();
    ASSERT_EQ(said.size(), 2);
    EXPECT_TRUE(history.load(pdf.url.toLocalFile()).isEmpty());
    // The model goes at once, with the lane busy elsewhere (as at quit); its save is written once the lane
    // gets to it.
    chat.reset();
    // Still empty, so destroying the chat did not write the file on this thread. The queued save
    // must therefore carry all it needs without the chat.
    EXPECT_TRUE(history.load(pdf.url.toLocalFile()).isEmpty());
    hold.reset();
    ASSERT_TRUE(waitFor([&] { return history.load(pdf.url.toLocalFile()) == said; }));
}

} // namespace
