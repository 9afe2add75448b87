/*
 * Checks how a question about a PDF is answered from retrieved passages, and which parts of a page
 * are then highlighted. The passages that fit the model's context are put into a prompt, and the
 * cited pages are read from the model's reply. The highlights are chosen separately, by comparing
 * the answer's words with the sentences of its sources. A scripted model stands in for the real
 * one and records each request, so the tests can compare exact prompts without running a language
 * model.
 */
#include "Tools/Language/ChatHighlights.h"
#include "Tools/Language/ChatPdfAnswerer.h"

#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Language/LanguageModelError.h"
#include "Support/ScriptedLanguageModel.h"

#include <gtest/gtest.h>

namespace {

// A second copy of the instructions, compared word for word with those sent to the model, so a
// change in the wording has to be made here as well.
const QString kInstructions = QStringLiteral(
    "You answer questions about one document using ONLY the excerpts provided. Cite the page for each fact you "
    "use, in the form [p.3]. If the answer is not in the excerpts, say you couldn't find it in the document. Be "
    "concise and never invent details.");

TEST(ChatAnswer, EmptyContextAnswersWithoutAskingTheModel)
{
    // If the model were asked, this reply would turn up in the answer, and the request list would
    // not be empty.
    ScriptedLanguageModel model(ScriptedLanguageModel::inOrder({QStringLiteral("should not be asked")}));
    const ChatPdfAnswerer::Answer answer =
        ChatPdfAnswerer::answer(model, QStringLiteral("What is due?"), {}, 5, CancelToken::none());
    EXPECT_EQ(answer, (ChatPdfAnswerer::Answer{QStringLiteral("I couldn't find anything about that in this document."), {}, {}}));
    EXPECT_TRUE(model.requests().isEmpty());
}

TEST(ChatAnswer, SendsExcerptsInRetrievalOrderAndKeepsCitedPagesInRange)
{
    // The reply cites 4, 2, 2, 9 and 0 in a document of 5 pages. The page list drops 9 and 0,
    // merges the two 2s and is sorted to 2, 4, while the text keeps every citation and loses only
    // the blanks around it.
    ScriptedLanguageModel model(ScriptedLanguageModel::inOrder(
        {QStringLiteral("\n  The tax is 12 [p.4], due in May [p. 2][P.2]; see also [p.9] and [p.0].  \n")}));
    // Page 4 comes before page 2, so a prompt ordered by page number would not match the one
    // expected below.
    const QList<RetrievedChunk> context{{QStringLiteral("Tax is 12."), 4, 3}, {QStringLiteral("Due in May."), 2, 1}};
    const ChatPdfAnswerer::Answer answer =
        ChatPdfAnswerer::answer(model, QStringLiteral("What tax is due?"), context, 5, CancelToken::none());

    EXPECT_EQ(answer.text, QStringLiteral("The tax is 12 [p.4], due in May [p. 2][P.2]; see also [p.9] and [p.0]."));
    EXPECT_EQ(answer.pages, (QList<int>{2, 4}));
    ASSERT_EQ(model.requests().size(), 1);
    const ScriptedLanguageModel::Request request = model.requests().first();
    EXPECT_EQ(request.instructions, kInstructions);
    EXPECT_EQ(request.prompt, QStringLiteral("Excerpts:\n\n[p.4] Tax is 12.\n\n[p.2] Due in May.\n\nQuestion: What tax is due?"));
    // The answer is asked for as free text, with no schema for its form.
    EXPECT_FALSE(request.schema.has_value());
}

TEST(ChatAnswer, MapsModelFailures)
{
    ScriptedLanguageModel model([](const ScriptedLanguageModel::Request &) -> QString {
        // Thrown from inside the model call, so the answerer has to turn it into a ToolError whose
        // message speaks of the document's length, not of prompts or contexts.
        throw LanguageModelError(LanguageModelError::Stage::context, {}, QStringLiteral("answer"),
                                 QStringLiteral("the prompt exceeds the context"));
    });
    try {
        ChatPdfAnswerer::answer(model, QStringLiteral("Q"), {{QStringLiteral("x"), 1, 1}}, 1, CancelToken::none());
        FAIL() << "expected a ToolError";
    } catch (const ToolError &error) {
        EXPECT_EQ(error.userMessage(), QStringLiteral("This is a lot of text for one pass — try a shorter document."));
    }
}

/// Five retrieved passages of about 500 characters of `sentence`, pages 1 to 5, best first, put to a model
/// of `context` tokens that keeps `answer` of them for its answer.
struct ChatContextCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char *name;
    // Holds `%1`, which is replaced by the page number so that no two passages are equal.
    QString sentence;
    int context;
    int answer;
    int excerpts; ///< how many passages go to the model
    bool cut;     ///< whether the last of them is only its beginning
};

class ChatContext : public ::testing::TestWithParam<ChatContextCase> {};

TEST_P(ChatContext, TheBestPassagesThatFitGoToTheModel)
{
    const ChatContextCase &c = GetParam();
    // What instructions and prompt may use together: 2048 − 512 = 1536 or 512 − 128 = 384 tokens.
    const int available = c.context - c.answer;
    ScriptedLanguageModel model(ScriptedLanguageModel::inOrder({QStringLiteral("In April [p.1].")}));
    model.setContext(available, &ScriptedLanguageModel::roughTokens, c.answer);
    QList<RetrievedChunk> context;
    for (int page = 1; page <= 5; ++page) {
        QString text;
        // Whole sentences are added until 480 characters are reached: 11 Latin ones of 44 make
        // 484, and 27 Chinese ones of 18 make 486.
        while (text.size() < 480)
            text += c.sentence.arg(page);
        // Scores fall from 5 for page 1 to 1 for page 5, which matches the list's order of best
        // first.
        context.append({text, page, 6.0 - page});
    }

    const QString question = QStringLiteral("When did the office open?");
    const ChatPdfAnswerer::Answer answer = ChatPdfAnswerer::answer(model, question, context, 5, CancelToken::none());
    EXPECT_EQ(answer.text, QStringLiteral("In April [p.1]."));
    ASSERT_EQ(model.requests().size(), 1);
    const ScriptedLanguageModel::Request request = model.requests().first();
    EXPECT_LE(ScriptedLanguageModel::roughTokens(request.instructions) + ScriptedLanguageModel::roughTokens(request.prompt),
              available);

    // The best passages, in their order, whole but for the last when even that one does not fit whole.
    ASSERT_EQ(answer.excerpts.size(), c.excerpts);
    QStringList excerpts;
    for (qsizetype i = 0; i < answer.excerpts.size(); ++i) {
        const RetrievedChunk &sent = answer.excerpts.at(i);
        EXPECT_EQ(sent.page, context.at(i).page);
        const bool whole = sent.text == context.at(i).text;
        // A passage must be whole unless the case expects a cut and this is the last one sent.
        EXPECT_EQ(whole, !(c.cut && i == answer.excerpts.size() - 1)) << i;
        // A cut passage must be an unbroken beginning of the original, with nothing added to mark
        // the cut.
        EXPECT_TRUE(context.at(i).text.startsWith(sent.text)) << i;
        excerpts.append(QStringLiteral("[p.%1] ").arg(sent.page) + sent.text);
    }
    // The prompt is rebuilt from the excerpts in the answer, so those have to be exactly what the
    // model saw, with a cut passage in its cut form.
    EXPECT_EQ(request.prompt, QStringLiteral("Excerpts:\n\n") + excerpts.join(QStringLiteral("\n\n"))
                                  + QStringLiteral("\n\nQuestion: ") + question);
}

// Passages of nearly equal length fill the same budget very differently, as the estimate charges
// more for Chinese text: five Latin ones fit in 1536 tokens but only one Chinese. In the small
// context the third Latin passage is left out, not cut; a cut happens only when not even the first
// passage fits.
INSTANTIATE_TEST_SUITE_P(
    Contexts, ChatContext,
    ::testing::Values(
        ChatContextCase{"latinIn2048", QStringLiteral("Office %1 opened in April, after the launch. "), 2048, 512, 5, false},
        ChatContextCase{"chineseIn2048", QStringLiteral("第%1号办公室在发布会之后的四月开业。"), 2048, 512, 1, false},
        ChatContextCase{"latinIn512", QStringLiteral("Office %1 opened in April, after the launch. "), 512, 128, 2, false},
        ChatContextCase{"chineseIn512", QStringLiteral("第%1号办公室在发布会之后的四月开业。"), 512, 128, 1, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ChatCitedPages, ReadsEveryCitationFormAndDropsPagesOutsideTheDocument)
{
    // A citation is one page number in square brackets after p or P, with the dot and space
    // optional. Ranges, lists, "pp." and round brackets don't count. The bounds are inclusive, so
    // 12 of 12 and 10 of 10 stay, and a number too large for an integer is dropped.
    const struct {
        QString text;
        int pageCount;
        QList<int> pages;
    } cases[] = {
        {QStringLiteral("A [p. 2], B [P.7] and again [p.2]."), 10, {2, 7}},
        {QStringLiteral("[p.9] before [p.1]"), 10, {1, 9}},
        {QStringLiteral("[p.3] [p. 3] [p 3] [p3] [P.12]"), 12, {3, 12}},
        {QStringLiteral("[pp. 3] [p. 3-4] [p. 3, 5] (p. 3) p.3"), 10, {}},
        {QStringLiteral("[p.0] [p.11] [p.99999999999999999999] [p.10]"), 10, {10}},
        {QStringLiteral("No citations at all."), 10, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ChatPdfAnswerer::citedPages(c.text, c.pageCount), c.pages) << c.text.toStdString();
}

TEST(ChatHighlightWords, DropStopWordsShortWordsAndCitations)
{
    // Words are lower-cased, split at the hyphen and kept when repeated. "12" is too short where
    // "123" is not, and "the", "and", "for" and "you" are long enough but go as stop words.
    EXPECT_EQ(ChatHighlights::words(QStringLiteral("The tax, and THE Tax-rate is 12% or 123 for you.")),
              (QStringList{QStringLiteral("tax"), QStringLiteral("tax"), QStringLiteral("rate"), QStringLiteral("123")}));
}

TEST(ChatStrongestSentence, NeedsThreeContentWordsAndASixTenthsShare)
{
    // The answer has five content words. A sentence's share is the number of its own content words
    // found among them, divided by all the content words it has.
    const QString answer = QStringLiteral("Alpha bravo charlie delta echo [p.123].");
    const struct {
        QStringList passages;
        std::optional<QString> expected;
    } cases[] = {
        // Two content words never count, however well they match.
        {{QStringLiteral("Alpha bravo.")}, std::nullopt},
        // All of them in the answer: 1.
        {{QStringLiteral("Alpha bravo charlie.")}, QStringLiteral("Alpha bravo charlie.")},
        // 3 of 5 is exactly 0.6 and counts; 2 of 4 does not.
        {{QStringLiteral("Alpha bravo charlie foxtrot golf.")}, QStringLiteral("Alpha bravo charlie foxtrot golf.")},
        {{QStringLiteral("Alpha bravo hotel india.")}, std::nullopt},
        // The citation's number is no word of the answer.
        {{QStringLiteral("Page 123 shows 123 items here.")}, std::nullopt},
        // Equal best scores: the first in the sources wins; a later, higher score replaces it.
        {{QStringLiteral("Delta echo alpha. Charlie bravo alpha."), QStringLiteral("Echo.")}, QStringLiteral("Delta echo alpha.")},
        {{QStringLiteral("Alpha bravo kilo lima. Charlie delta echo.")}, QStringLiteral("Charlie delta echo.")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ChatHighlights::strongestSentence(c.passages, answer), c.expected) << c.passages.join('|').toStdString();

    // None of the passage's three words occurs in this answer, so its share is 0.
    EXPECT_EQ(ChatHighlights::strongestSentence({QStringLiteral("Alpha bravo charlie.")}, QStringLiteral("It is the one [p.1].")),
              std::nullopt);
}

TEST(ChatPageHighlights, PassagesOnThePageThenTheStrongSentence)
{
    const QString answer = QStringLiteral("Invoices are due within thirty days [p.2].");
    // The first and third sources are equal on purpose: both must be listed, as repeats are not
    // merged.
    const QList<DocChunk> sources{
        {QStringLiteral("Invoices are due within thirty days. Late fees apply."), 2},
        {QStringLiteral("Shipping is free."), 3},
        {QStringLiteral("Invoices are due within thirty days. Late fees apply."), 2},
    };
    using H = ChatHighlights::Highlight;
    // The flag is true only for the strong sentence, which comes last. "Late fees apply." shares
    // no word with the answer, so it is covered only as part of its passage.
    EXPECT_EQ(ChatHighlights::highlights(answer, sources, 2),
              (QList<H>{{sources[0].text, false}, {sources[2].text, false},
                        {QStringLiteral("Invoices are due within thirty days."), true}}));
    // The strong sentence is looked for only among the passages of the page shown, so the match on
    // page 2 adds nothing to page 3.
    EXPECT_EQ(ChatHighlights::highlights(answer, sources, 3), (QList<H>{{sources[1].text, false}}));
    EXPECT_TRUE(ChatHighlights::highlights(answer, sources, 1).isEmpty());
    // Passages are highlighted even when the answer has no sentence to match them and cites
    // another page.
    EXPECT_EQ(ChatHighlights::highlights(QStringLiteral("It is so [p.2]."), sources, 3), (QList<H>{{sources[1].text, false}}));
}

} // namespace
