/*
 * Tests the summarizer and the meeting notes generator against a scripted model that answers from
 * a list or a function and records each request. Most tests run a generator, then compare its
 * result, the status texts it reported and the recorded requests. Long input is split into chunks,
 * each chunk is summarized, and the joined summaries go into a final request; the notes generator
 * uses the same path to shorten a long transcript before asking for a structured record. Later
 * tests give the model a token limit and check that requests stay within it.
 */
#include "Tools/Language/MeetingNotesGenerator.h"
#include "Tools/Language/Summarizer.h"

#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Language/LanguageModelError.h"
#include "Support/ScriptedLanguageModel.h"

#include <QMap>
#include <QMutex>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The prompts are spelled out here rather than taken from the generators, so a change of wording
// there fails the exact comparisons below and has to be repeated here.
const QString kSummaryInstructions = QStringLiteral(
    "You summarize documents faithfully and concisely. Use only information found in the text. Never invent "
    "facts, names, numbers or quotes. Write clean Markdown.");
const QString kSection = QStringLiteral("Summarize this section of a longer document in a few short paragraphs. "
                                        "Stay faithful to the source.\n\n");

// Assembles the expected request text. With the opener of finalPrompt and the hint "in two or
// three sentences" it gives "Write a clear summary of the following in two or three sentences.
// Stay faithful to the source.", then a blank line and the text.
QString prompt(const QString &opener, const QString &hint, const QString &text)
{
    return opener + QLatin1Char(' ') + hint + QStringLiteral(". Stay faithful to the source.\n\n") + text;
}
QString finalPrompt(const QString &hint, const QString &text)
{
    return prompt(QStringLiteral("Write a clear summary of the following"), hint, text);
}

/// `count` paragraphs of 5000 characters: each is one chunk of 6000.
QString paragraphs(int count)
{
    // Two such paragraphs with their separator take 10,002 characters, so they cannot share a
    // chunk. Each one repeats its own letter, which shows in a comparison if chunks are swapped.
    QStringList parts;
    for (int i = 0; i < count; ++i)
        parts.append(QString(5000, QLatin1Char('a' + i)));
    return parts.join(QStringLiteral("\n\n"));
}

// Collects status texts in the order they are reported. The handler keeps a pointer to this
// object, so the object must stay alive and in place for as long as the handler may be called.
struct Statuses {
    QStringList texts;
    LanguageStatusHandler handler()
    {
        return [this](const QString &text) { texts.append(text); };
    }
};

// Pins the strings used for stored options and checks that each one converts back to its value. A
// changed string would make a setting saved earlier unreadable.
TEST(OutputOptions, StoredValuesAndExtensions)
{
    QStringList lengths;
    for (const SummaryLength length : SummaryLengths::allCases()) {
        lengths.append(SummaryLengths::toString(length));
        EXPECT_EQ(SummaryLengths::fromString(SummaryLengths::toString(length)), length);
    }
    EXPECT_EQ(lengths, (QStringList{QStringLiteral("brief"), QStringLiteral("standard"), QStringLiteral("detailed")}));
    QStringList extensions;
    for (const SummaryOutput output : SummaryOutputs::allCases()) {
        // Joins the stored value and the file extension, as in "markdown.md", so one list checks
        // both. That pair appears twice because summaries and meeting notes each offer Markdown.
        extensions.append(SummaryOutputs::toString(output) + QLatin1Char('.') + SummaryOutputs::fileExtension(output));
        EXPECT_EQ(SummaryOutputs::fromString(SummaryOutputs::toString(output)), output);
    }
    for (const MeetingNotesOutput output : MeetingNotesOutputs::allCases()) {
        extensions.append(MeetingNotesOutputs::toString(output) + QLatin1Char('.') + MeetingNotesOutputs::fileExtension(output));
        EXPECT_EQ(MeetingNotesOutputs::fromString(MeetingNotesOutputs::toString(output)), output);
    }
    EXPECT_EQ(extensions, (QStringList{QStringLiteral("markdown.md"), QStringLiteral("text.txt"), QStringLiteral("markdown.md"),
                                       QStringLiteral("docx.docx")}));
    EXPECT_EQ(SummarizeOptions(), (SummarizeOptions{SummaryLength::standard, SummaryOutput::markdown}));
    EXPECT_EQ(MeetingNotesOptions().output, MeetingNotesOutput::markdown);
    // Matching is exact: "Brief" fails on its capital letter, and "md" is a file extension, not a
    // stored value. Unknown text gives nullopt rather than a default, which leaves the fallback to
    // the caller.
    for (const QString &unknown : {QStringLiteral("Brief"), QStringLiteral(""), QStringLiteral("md")}) {
        EXPECT_EQ(SummaryLengths::fromString(unknown), std::nullopt);
        EXPECT_EQ(SummaryOutputs::fromString(unknown), std::nullopt);
        EXPECT_EQ(MeetingNotesOutputs::fromString(unknown), std::nullopt);
    }
}

// Text that fits one chunk skips the section step and goes straight to the final prompt.
// Whitespace is trimmed on both sides: from the text before it is sent and from the answer before
// it is returned.
TEST(Summarizer, OneChunkIsOneRequestInTheChosenLength)
{
    ScriptedLanguageModel model(ScriptedLanguageModel::inOrder({QStringLiteral("  The gist.\n")}));
    Statuses statuses;
    EXPECT_EQ(Summarizer::summarize(model, QStringLiteral("\n  Some text.  \n"), SummaryLength::brief,
                                    CancelToken::none(), statuses.handler()),
              QStringLiteral("The gist."));
    EXPECT_EQ(statuses.texts, QStringList{QStringLiteral("Summarizing…")});
    EXPECT_EQ(model.requests(),
              (QList<ScriptedLanguageModel::Request>{
                  {1, kSummaryInstructions, finalPrompt(QStringLiteral("in two or three sentences"), QStringLiteral("Some text.")), std::nullopt}}));
}

TEST(Summarizer, ThreeChunksAreThreeSectionsThenAFinalPassOverTheirSummaries)
{
    // Tells section requests from the final one by their opening words and puts the session number
    // in the answer. The trailing space checks that section summaries are trimmed before they are
    // joined.
    ScriptedLanguageModel model([](const ScriptedLanguageModel::Request &request) {
        return request.prompt.startsWith(QStringLiteral("Summarize this section"))
                   ? QStringLiteral("section %1 ").arg(request.session)
                   : QStringLiteral("final");
    });
    Statuses statuses;
    const QString text = paragraphs(3);
    EXPECT_EQ(Summarizer::summarize(model, text, SummaryLength::detailed, CancelToken::none(), statuses.handler()),
              QStringLiteral("final"));
    EXPECT_EQ(statuses.texts, (QStringList{QStringLiteral("Summarizing section 1 of 3…"), QStringLiteral("Summarizing section 2 of 3…"),
                                           QStringLiteral("Summarizing section 3 of 3…"), QStringLiteral("Putting it together…")}));
    const QStringList chunks = text.split(QStringLiteral("\n\n"));
    // Sections come in text order, each in a session of its own. The chosen length appears only in
    // the fourth request, and the section prompts stay the same whatever the length.
    EXPECT_EQ(model.requests(),
              (QList<ScriptedLanguageModel::Request>{
                  {1, kSummaryInstructions, kSection + chunks[0], std::nullopt},
                  {2, kSummaryInstructions, kSection + chunks[1], std::nullopt},
                  {3, kSummaryInstructions, kSection + chunks[2], std::nullopt},
                  {4, kSummaryInstructions,
                   finalPrompt(QStringLiteral("in detail, as sections with bullet points for the key points"),
                               QStringLiteral("section 1\n\nsection 2\n\nsection 3")),
                   std::nullopt}}));
}

TEST(Summarizer, CondensesAtMostFivePassesThenWritesTheFinalSummary)
{
    // Every section summary is as long as its chunk, so the joined text never fits one chunk.
    ScriptedLanguageModel model([](const ScriptedLanguageModel::Request &request) {
        return request.prompt.startsWith(QStringLiteral("Summarize this section")) ? QString(4000, QLatin1Char('s'))
                                                                                     : QStringLiteral("final");
    });
    Statuses statuses;
    EXPECT_EQ(Summarizer::summarize(model, paragraphs(2), SummaryLength::standard, CancelToken::none(), statuses.handler()),
              QStringLiteral("final"));
    // 2 sections, 5 condensing passes of 2 chunks each, 1 final pass.
    EXPECT_EQ(model.requests().size(), 2 + 5 * 2 + 1);
    // The five condensing passes and the final one each report this same text, hence six.
    EXPECT_EQ(statuses.texts.count(QStringLiteral("Putting it together…")), 6);
    EXPECT_TRUE(model.requests().last().prompt.startsWith(QStringLiteral("Write a clear summary")));
}

// Covers three ways a summary can end early, each with its own model: blank text, a request that
// fails, and cancellation. The request counts show how far the work got before it stopped.
TEST(Summarizer, FailuresAndCancellation)
{
    {
        ScriptedLanguageModel model;
        Statuses statuses;
        try {
            Summarizer::summarize(model, QStringLiteral(" \n\t"), SummaryLength::standard, CancelToken::none(), statuses.handler());
            // Reached only if nothing was thrown. Without it a call that wrongly succeeds would
            // pass the test unnoticed.
            ADD_FAILURE() << "a blank text was summarized";
        } catch (const ToolError &error) {
            EXPECT_EQ(error.userMessage(), QStringLiteral("There's no text to summarize."));
        }
        // The blank check comes before any work, so neither a status nor a request may be seen.
        EXPECT_TRUE(statuses.texts.isEmpty());
        EXPECT_TRUE(model.requests().isEmpty());
    }
    {
        // The second section fails: the whole summary fails with the mapped sentence, nothing more is asked.
        ScriptedLanguageModel model([](const ScriptedLanguageModel::Request &request) -> QString {
            // The error comes from the context stage, which is what selects the sentence about too
            // much text. The count of two below includes the failed request and shows that the
            // third section was not tried.
            if (request.session == 2)
                throw LanguageModelError(LanguageModelError::Stage::context, {}, QStringLiteral("fit"),
                                         QStringLiteral("exceeds the context window"));
            return QStringLiteral("ok");
        });
        try {
            Summarizer::summarize(model, paragraphs(3), SummaryLength::standard, CancelToken::none());
            ADD_FAILURE() << "a failed request gave a summary";
        } catch (const ToolError &error) {
            EXPECT_EQ(error.userMessage(), QStringLiteral("This is a lot of text for one pass — try a shorter document."));
        }
        EXPECT_EQ(model.requests().size(), 2);
    }
    {
        // Cancelled while the first section is answered: no further request is made.
        CancelToken cancel;
        // The lambda holds a copy of the token, yet cancelling it stops the summarizer, which was
        // given the outer one: copies share their state. The answer "ok" is still returned, and
        // the cancellation is noticed before the next request.
        ScriptedLanguageModel model([cancel](const ScriptedLanguageModel::Request &) {
            cancel.cancel();
            return QStringLiteral("ok");
        });
        EXPECT_THROW(Summarizer::summarize(model, paragraphs(3), SummaryLength::standard, cancel), Cancelled);
        EXPECT_EQ(model.requests().size(), 1);
    }
}

/// A tokeniser with the proportions of real ones.
const auto fakeTokens = &ScriptedLanguageModel::roughTokens;

// The context size given to the scripted model, in tokens. The tests below require instructions
// and prompt together to stay within it.
constexpr int kRoom = 4000;

/// Paragraphs of `sentence` repeated, at least `characters` long.
QString longText(const QString &sentence, int characters)
{
    const QString paragraph = QStringList(8, sentence).join(QString());
    QStringList paragraphs;
    // Stops after the first paragraph that reaches the length, so the result can overshoot by up
    // to one paragraph. The 60-character English sentence gives paragraphs of 480; asked for
    // 30,000, the loop ends with 63 of them, 30,364 characters in all.
    while (paragraphs.join(QStringLiteral("\n\n")).size() < characters)
        paragraphs.append(paragraph);
    return paragraphs.join(QStringLiteral("\n\n"));
}

// Splitting may drop the whitespace where two chunks meet, so texts are compared without it. The
// argument is taken by value because remove changes the string in place.
QString withoutSpaces(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

// Runs two texts of similar length through the same limits. For English the character limit sets
// the chunk size, for Chinese the token limit does, and in both cases the requests must fit and
// the sections must cover the whole source.
TEST(Summarizer, ChunksAreSizedByTheModelsTokensSoEveryRequestFits)
{
    const QString english = longText(QStringLiteral("The team reviewed the launch plan and agreed on the budget. "), 30000);
    const QString chinese = longText(QStringLiteral("会议讨论了新产品的发布计划和预算安排，大家同意了。"), 30000);
    QMap<QString, qsizetype> sections;
    for (const QString &text : {english, chinese}) {
        ScriptedLanguageModel model([](const ScriptedLanguageModel::Request &request) {
            // The short answer keeps the joined summaries within one request. No condensing pass
            // follows, so each prompt that starts with kSection holds source text and can be
            // counted as such.
            return request.prompt.startsWith(QStringLiteral("Summarize this section")) ? QStringLiteral("Gist.")
                                                                                         : QStringLiteral("final");
        });
        model.setContext(kRoom, fakeTokens);
        const QString name = text == english ? QStringLiteral("English") : QStringLiteral("Chinese");
        ASSERT_GE(text.size(), 30000);
        EXPECT_EQ(Summarizer::summarize(model, text, SummaryLength::standard, CancelToken::none()),
                  QStringLiteral("final"))
            << name.toStdString();

        QString sent;
        for (const ScriptedLanguageModel::Request &request : model.requests()) {
            // Checked before the section filter below, so the final request is measured too.
            EXPECT_LE(fakeTokens(request.instructions) + fakeTokens(request.prompt), kRoom) << name.toStdString();
            if (!request.prompt.startsWith(kSection))
                continue;
            const QString chunk = request.prompt.mid(kSection.size());
            EXPECT_LE(chunk.size(), 6000) << name.toStdString(); // the character limit still holds
            sent += chunk;
            ++sections[name];
        }
        // Smaller chunks lose nothing: the sections hold the whole text.
        EXPECT_EQ(withoutSpaces(sent), withoutSpaces(text)) << name.toStdString();
    }
    EXPECT_EQ(sections.value(QStringLiteral("English")), 6); // 30,000 characters in chunks of up to 6000
    // The same length of Chinese takes several times the tokens, so more, smaller chunks.
    EXPECT_GT(sections.value(QStringLiteral("Chinese")), 2 * sections.value(QStringLiteral("English")));
}

// Guards the case where the chunk count alone misleads. Chunks drop the blank lines between
// paragraphs, but a text sent whole keeps them, so the size has to be measured on the text really
// sent: 400 + 20,000 + 400 characters here.
TEST(Summarizer, AShortTextPaddedWithBlankLinesIsMeasuredAsItIsSent)
{
    // Two short paragraphs make one chunk, but the text sent whole keeps its 20,000 line feeds.
    const QString paragraph(400, QLatin1Char('p'));
    const QString text = paragraph + QString(20000, QLatin1Char('\n')) + paragraph;
    ScriptedLanguageModel model([](const ScriptedLanguageModel::Request &) { return QStringLiteral("Gist."); });
    model.setContext(kRoom, fakeTokens);
    EXPECT_EQ(Summarizer::summarize(model, text, SummaryLength::brief, CancelToken::none()), QStringLiteral("Gist."));
    for (const ScriptedLanguageModel::Request &request : model.requests())
        EXPECT_LE(fakeTokens(request.instructions) + fakeTokens(request.prompt), kRoom);
    // One request would mean the padded text was sent whole. Three show that it was divided even
    // though its words would fit one chunk.
    EXPECT_EQ(model.requests().size(), 3); // two sections and the final pass
}

const QString kNotesInstructions = QStringLiteral(
    "You write clear, faithful meeting notes from a transcript. Use only what is in the transcript. Never invent "
    "decisions, owners, tasks or questions. If a section has nothing, leave it empty.");

// Fixes the Markdown layout to the character. Fields are trimmed, an item without an owner loses
// the bold prefix and dash, and a blank decision still takes its bullet line.
TEST(MeetingNotes, RendersTheFixedLayout)
{
    GeneratedMeetingNotes notes;
    notes.summary = QStringLiteral("  We planned the launch.  ");
    notes.decisions = {QStringLiteral(" Ship on Friday "), QStringLiteral(" ")};
    notes.actionItems = {{QStringLiteral(" Write the post "), QStringLiteral(" Ana ")}, {QStringLiteral("Book a room"), QStringLiteral("  ")}};
    EXPECT_EQ(MeetingNotesGenerator::markdown(notes),
              QStringLiteral("# Meeting notes\n\n## Summary\nWe planned the launch.\n"
                             "\n## Decisions\n- Ship on Friday\n- \n"
                             "\n## Action items\n- **Ana** — Write the post\n- Book a room\n"
                             "\n## Open questions\n_None noted._\n"));
    // An empty record keeps all its headings. The three lists show a placeholder, while an empty
    // summary leaves just an empty line.
    EXPECT_EQ(MeetingNotesGenerator::markdown({}),
              QStringLiteral("# Meeting notes\n\n## Summary\n\n\n## Decisions\n_None noted._\n"
                             "\n## Action items\n_None noted._\n\n## Open questions\n_None noted._\n"));
}

// Follows one short transcript through the whole path: it is trimmed, sent with a named schema,
// and the JSON answer is parsed and rendered in the layout above.
TEST(MeetingNotes, AsksForTheRecordAndRendersIt)
{
    ScriptedLanguageModel model(ScriptedLanguageModel::inOrder({QStringLiteral(
        R"({"summary":"S.","decisions":[],"actionItems":[{"task":"T","owner":"O"}],"openQuestions":["Q?"]})")}));
    Statuses statuses;
    EXPECT_EQ(MeetingNotesGenerator::generate(model, QStringLiteral(" Ana: let's ship. "), CancelToken::none(), statuses.handler()),
              QStringLiteral("# Meeting notes\n\n## Summary\nS.\n\n## Decisions\n_None noted._\n"
                             "\n## Action items\n- **O** — T\n\n## Open questions\n- Q?\n"));
    EXPECT_EQ(statuses.texts, QStringList{QStringLiteral("Writing the notes…")});
    EXPECT_EQ(model.requests(),
              (QList<ScriptedLanguageModel::Request>{
                  {1, kNotesInstructions, QStringLiteral("Here is a meeting transcript. Produce structured notes.\n\nAna: let's ship."),
                   QStringLiteral("GeneratedMeetingNotes")}}));
}

// Tests the limit from both sides: 6000 characters are sent as they are, 6001 are summarized
// first. The table also fixes how many summaries may be made and in which lengths.
TEST(MeetingNotes, CondensesOnlyTranscriptsOver6000Characters)
{
    const QString detailed = QStringLiteral("in detail, as sections with bullet points for the key points");
    const QString standard = QStringLiteral("in a few short paragraphs");
    const struct {
        int length;
        QString firstSummary;  // what the first (detailed) summary comes back as
        QStringList finalHints; // the lengths of the summaries made, in order
        QString transcriptSent;
    } cases[] = {
        {6000, {}, {}, QString(6000, QLatin1Char('w'))},
        {6001, QStringLiteral("short"), {detailed}, QStringLiteral("short")},
        // Still too long after the detailed summary: exactly one more, standard, then used as it is.
        {6001, QString(6001, QLatin1Char('d')), {detailed, standard}, QStringLiteral("still long")},
    };
    for (const auto &c : cases) {
        QMutex mutex;
        int finals = 0;
        ScriptedLanguageModel model([&](const ScriptedLanguageModel::Request &request) -> QString {
            // Only the notes request carries a schema. An empty object is enough for it, since
            // this test looks at what was sent and not at the rendered notes.
            if (request.schema)
                return QStringLiteral("{}");
            if (request.prompt.startsWith(QStringLiteral("Summarize this section")))
                return QStringLiteral("section");
            const QMutexLocker lock(&mutex);
            // Counts final summaries, not sections: the first gets the answer set in the table and
            // a later one gets "still long". In the third case the first answer is again 6001
            // characters, which brings about the second, shorter summary.
            return ++finals == 1 ? c.firstSummary : QStringLiteral("still long");
        });
        Statuses statuses;
        // The line feed and the space make the raw text two characters longer. The first case is
        // 6002 characters long and still not condensed, so the limit must apply after trimming.
        MeetingNotesGenerator::generate(model, QStringLiteral("\n") + QString(c.length, QLatin1Char('w')) + QStringLiteral(" "),
                                        CancelToken::none(), statuses.handler());
        QStringList finalHints;
        for (const ScriptedLanguageModel::Request &request : model.requests()) {
            const QString opener = QStringLiteral("Write a clear summary of the following ");
            // Takes the words between the opener and the first full stop, for example "in a few
            // short paragraphs". This works because none of the hints contains a full stop.
            if (request.prompt.startsWith(opener))
                finalHints.append(request.prompt.mid(opener.size()).section(QLatin1Char('.'), 0, 0));
        }
        EXPECT_EQ(finalHints, c.finalHints) << c.length;
        EXPECT_EQ(model.requests().last().prompt,
                  QStringLiteral("Here is a meeting transcript. Produce structured notes.\n\n") + c.transcriptSent);
        // Condensing is reported once even when two summaries are made, and the summarizer's own
        // section texts are not passed on to the caller.
        EXPECT_EQ(statuses.texts, c.finalHints.isEmpty()
                                      ? QStringList{QStringLiteral("Writing the notes…")}
                                      : (QStringList{QStringLiteral("Condensing the transcript…"), QStringLiteral("Writing the notes…")}));
    }
}

// Blank input stops with its own sentence before a status is reported. A reply without JSON gives
// the general sentence for the user and keeps the precise cause in the error's detail.
TEST(MeetingNotes, BlankTranscriptAndFailedRequest)
{
    ScriptedLanguageModel model;
    Statuses statuses;
    try {
        MeetingNotesGenerator::generate(model, QStringLiteral("\n \n"), CancelToken::none(), statuses.handler());
        ADD_FAILURE() << "notes of nothing";
    } catch (const ToolError &error) {
        EXPECT_EQ(error.userMessage(), QStringLiteral("Pellovane couldn't find any speech to take notes from."));
    }
    EXPECT_TRUE(statuses.texts.isEmpty());

    ScriptedLanguageModel chatty(ScriptedLanguageModel::inOrder({QStringLiteral("I'd rather not.")}));
    try {
        MeetingNotesGenerator::generate(chatty, QStringLiteral("Talk."), CancelToken::none());
        ADD_FAILURE() << "notes from a reply without JSON";
    } catch (const ToolError &error) {
        EXPECT_EQ(error.userMessage(), QStringLiteral("The local language model couldn't finish this."));
        EXPECT_EQ(error.detail(), QStringLiteral("the answer holds no JSON object"));
    }
}

TEST(MeetingNotes, CondensesATranscriptTooLongForTheModelsContextEvenUnder6000Characters)
{
    // 3000 Chinese characters are far fewer than 6000, but twice the tokens the request may hold.
    const QString transcript = longText(QStringLiteral("我们决定下周发布新版本，由小王负责测试。"), 3000).left(3000);
    ScriptedLanguageModel model([](const ScriptedLanguageModel::Request &request) {
        if (request.schema)
            return QStringLiteral(R"({"summary":"S.","decisions":[],"actionItems":[],"openQuestions":[]})");
        return QStringLiteral("Gist.");
    });
    model.setContext(kRoom, fakeTokens);
    Statuses statuses;
    EXPECT_TRUE(MeetingNotesGenerator::generate(model, transcript, CancelToken::none(), statuses.handler())
                    .startsWith(QStringLiteral("# Meeting notes\n\n## Summary\nS.\n")));
    EXPECT_EQ(statuses.texts,
              (QStringList{QStringLiteral("Condensing the transcript…"), QStringLiteral("Writing the notes…")}));
    const ScriptedLanguageModel::Request notes = model.requests().last();
    // The notes request must carry the condensed text in place of the transcript. The loop below
    // then checks the summary requests against the same token limit as the notes request.
    EXPECT_EQ(notes.prompt, QStringLiteral("Here is a meeting transcript. Produce structured notes.\n\nGist."));
    for (const ScriptedLanguageModel::Request &request : model.requests())
        EXPECT_LE(fakeTokens(request.instructions) + fakeTokens(request.prompt), kRoom);
}

} // namespace
