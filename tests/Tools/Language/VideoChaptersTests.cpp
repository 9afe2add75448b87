// The video chapters generator: the time-tagged outline, start times shown and read, validation of the
// model's chapters, the final text, and the request plan with its refinement rule through a scripted model.

#include "Tools/Language/VideoChaptersGenerator.h"

#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Language/GenerationSchema.h"
#include "Platform/Language/LanguageModelError.h"
#include "Platform/Language/TextBoundaries.h"
#include "Support/ScriptedLanguageModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace {

using namespace VideoChaptersGenerator;

// The generator's instructions, repeated word for word. OneGoodAnswerIsOneRequestWithTheSchema
// compares them with what the model receives, so a new wording in the generator fails until this
// copy is changed too.
const QString kInstructions = QStringLiteral(
    "You create YouTube chapters, a description, title ideas and tags from a timestamped transcript outline. Use "
    "only what's in the transcript. Choose chapter start times from the [timestamps] shown. The first chapter "
    "must start at 00:00.");

/// `count` words, one every `step` seconds from 0, each `text` followed by its number.
QList<TranscribedWord> evenWords(int count, double step, const QString &text = QStringLiteral("word"))
{
    // Each word lasts four fifths of its step, so the list ends just before count * step: 60 words
    // at 0.5 s run to 29.5 + 0.4 = 29.9 s. Where a test passes a duration of 0, the words
    // themselves set the end of the video.
    QList<TranscribedWord> words;
    for (int i = 0; i < count; ++i)
        words.append(TranscribedWord(text + QString::number(i), i * step, i * step + step * 0.8));
    return words;
}

/// A model answer with these chapters (start time, title pairs) and fixed other fields.
QString answer(const QList<std::pair<const char *, const char *>> &chapters)
{
    // The keys have to match the fields of GeneratedVideoChapters, since generate() reads this
    // text as the model's reply. An empty list gives an empty chapters array, which the refinement
    // test uses as an answer with nothing valid in it.
    QJsonArray list;
    for (const auto &[time, title] : chapters)
        list.append(QJsonObject{{"timestamp", QString::fromUtf8(time)}, {"title", QString::fromUtf8(title)}});
    return QString::fromUtf8(QJsonDocument(QJsonObject{{"titleIdeas", QJsonArray{"Idea"}},
                                                       {"summary", "About it."},
                                                       {"chapters", list},
                                                       {"tags", QJsonArray{"tag"}}})
                                 .toJson(QJsonDocument::Compact));
}

QList<GeneratedChapter> chapters(const QList<std::pair<const char *, const char *>> &pairs)
{
    QList<GeneratedChapter> list;
    for (const auto &[time, title] : pairs)
        list.append({QString::fromUtf8(time), QString::fromUtf8(title)});
    return list;
}

TEST(VideoChaptersTest, TimestampsShownAndRead)
{
    // Seconds are rounded to the nearest whole before they are split, so 59.5 becomes 60 and shows
    // as 01:00, not 00:60, and 3599.4 stays at 59:59. The hour appears from 3600 on, without a
    // leading zero. Negative and NaN times show as 00:00.
    const struct {
        double seconds;
        const char *shown;
    } shown[] = {{0, "00:00"},        {75, "01:15"},   {59.5, "01:00"},   {3599.4, "59:59"},
                 {3600, "1:00:00"},   {3725, "1:02:05"}, {-3, "00:00"},   {std::numeric_limits<double>::quiet_NaN(), "00:00"},
                 {36000 + 61, "10:01:01"}};
    for (const auto &c : shown)
        EXPECT_EQ(chapterTimestamp(c.seconds), QLatin1String(c.shown)) << c.seconds;

    // Each part weighs 60 times the one after it: 01:02:03 is 3600 + 120 + 3 = 3723. Empty parts
    // are dropped, so 1::30 is 1 * 60 + 30 = 90 and not 3630. A part that isn't a finite number
    // counts as 0, which leaves 60 of 1:xx and 10 of nan:10. Four parts are too many and give 0.
    const struct {
        const char *written;
        double seconds;
    } read[] = {{"1:30", 90},  {"01:02:03", 3723}, {"45", 45},      {"1:2:3:4", 0}, {"[01:30]", 0},
                {"1::30", 90}, {" \t02:05\t ", 125}, {"", 0},       {"1:xx", 60},   {"inf", 0},
                {"1.5:00", 90}, {"nan:10", 10}};
    for (const auto &c : read)
        EXPECT_DOUBLE_EQ(parseTimestamp(QString::fromUtf8(c.written)), c.seconds) << c.written;
}

TEST(VideoChaptersTest, ValidationKeepsUsableIncreasingChaptersInsideTheVideo)
{
    // A duration of 0 means unknown, as infinity does, and sets no upper limit. The order of steps
    // shows in the second case: once the first 00:05 has moved to 0, the other is no longer a
    // repeat, while dropping repeats first would lose Next. 1e300 minutes are 6e301 s, finite but
    // too large for a count of whole seconds, and 1e308 minutes overflow to infinity.
    const struct {
        const char *name;
        QList<GeneratedChapter> chapters;
        double duration;
        QList<VideoChapter> valid;
    } cases[] = {
        {"the end after the video and a repeated start go",
         chapters({{"00:00", "Intro"}, {"00:00", "Again"}, {"02:00", "Middle"}, {"03:10", "End"}}), 180,
         {{0, "Intro"}, {120, "Middle"}}},
        {"the first moves to 0 before repeats are dropped", chapters({{"00:05", "Intro"}, {"00:05", "Next"}}), 0,
         {{0, "Intro"}, {5, "Next"}}},
        {"a lone late chapter starts at 0", chapters({{"01:10", "Only"}}), 600, {{0, "Only"}}},
        {"blank titles go, titles are trimmed, order is by start",
         chapters({{"02:00", " Two \n"}, {"01:00", "  "}, {"00:30", "Half"}, {"00:00", "Zero"}}), 0,
         {{0, "Zero"}, {30, "Half"}, {120, "Two"}}},
        {"a chapter at the very end goes", chapters({{"0:00", "A"}, {"3:00", "B"}}), 179.6, {{0, "A"}}},
        {"an unknown (infinite) duration drops nothing late",
         chapters({{"0:00", "A"}, {"99:00:00", "B"}}), std::numeric_limits<double>::infinity(),
         {{0, "A"}, {356400, "B"}}},
        {"a start beyond whole seconds is dropped, not wrapped",
         chapters({{"0:00", "A"}, {"1e300:00", "Huge"}, {"1e308:1e308", "Overflow"}}), 0, {{0, "A"}}},
        {"nothing usable", chapters({{"00:10", ""}}), 60, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(validatedChapters(c.chapters, c.duration), c.valid) << c.name;
}

TEST(VideoChaptersTest, FormatWritesEachSectionOnlyWhenItHasEntries)
{
    GeneratedVideoChapters full;
    full.summary = QStringLiteral("  A trip to the coast. \n");
    // The text is built from validated chapters: Arrival moves from 12 s to 0, and Too late at
    // 3900 s lies past the 600 s given below.
    full.chapters = chapters({{"00:12", "Arrival"}, {"01:05:00", "Too late"}, {"02:30", "Beach"}});
    full.titleIdeas = {QStringLiteral(" First "), QStringLiteral(""), QStringLiteral("Second")};
    // Tags lose their # signs, even one in the middle, and become lower case. One that ends up
    // empty, such as a lone #, is left out with no stray comma.
    full.tags = {QStringLiteral("#Travel "), QStringLiteral("   "), QStringLiteral("sea#side"), QStringLiteral("#")};
    EXPECT_EQ(format(full, 600), QStringLiteral("A trip to the coast.\n\nChapters\n00:00 Arrival\n02:30 Beach\n"
                                                "\nTitle ideas\n1. First\n2. Second\n"
                                                "\nTags: travel, seaside\n"));

    // With no chapters the section still appears, holding a single 00:00 Intro, while ideas and
    // tags with only blank entries lose their headings as well.
    GeneratedVideoChapters bare;
    bare.summary = QStringLiteral(" Only this. ");
    bare.titleIdeas = {QStringLiteral(" ")};
    bare.tags = {QStringLiteral("#")};
    EXPECT_EQ(format(bare, 60), QStringLiteral("Only this.\n\nChapters\n00:00 Intro\n"));
}

TEST(VideoChaptersTest, OutlineBlocksStartAtWordsAndShrinkToFit)
{
    EXPECT_EQ(timeTaggedOutline({}, 5000), QString());

    // A pause longer than the interval: the next block starts at the next word.
    const QList<TranscribedWord> pause{{QStringLiteral("Hi"), 0.0, 0.4}, {QStringLiteral(" there "), 0.5, 0.9},
                                       {QStringLiteral("  "), 5.0, 5.2}, {QStringLiteral("Later"), 20.0, 20.5}};
    // The tag carries the start of the word that opens the block, 20 s, and not a multiple of the
    // interval. The blank word at 5 s adds neither text nor an extra space.
    EXPECT_EQ(timeTaggedOutline(pause, 5000), QStringLiteral("[00:00] Hi there\n[00:20] Later"));

    // Ten minutes of speech, a word every 0.5 s: blocks of 8 s (600 / 90 is less), 16 words each, all kept
    // while the cap allows; tighter caps take fewer, shorter lines; the last resort comes whatever its length.
    const QList<TranscribedWord> talk = evenWords(1200, 0.5, QStringLiteral("w"));
    const QString roomy = timeTaggedOutline(talk, 1000000);
    const QStringList roomyLines = roomy.split(QLatin1Char('\n'));
    EXPECT_EQ(roomyLines.size(), 75); // 600 s in blocks of 8 s
    // The second block starts at 8 s, which is word 8 / 0.5 = 16.
    EXPECT_TRUE(roomyLines.at(1).startsWith(QStringLiteral("[00:08] w16 w17 "))) << roomyLines.at(1).toStdString();
    EXPECT_EQ(roomyLines.at(1).split(QLatin1Char(' ')).size(), 1 + 16);

    const QString capped = timeTaggedOutline(talk, 5000);
    EXPECT_LE(TextBoundaries::graphemeCount(capped), 5000);
    EXPECT_LT(capped.count(QLatin1Char('\n')), roomy.count(QLatin1Char('\n')));

    // A 50 s block covers 100 of these words but keeps 5. Twelve lines of five words, each over 60
    // characters, come to more than 3600, far above the cap of 100, so callers can't rely on the
    // cap as a hard limit.
    const QString lastResort = timeTaggedOutline(evenWords(1200, 0.5, QString(60, QLatin1Char('x'))), 100);
    const QStringList lines = lastResort.split(QLatin1Char('\n'));
    EXPECT_EQ(lines.size(), 12); // 600 s in blocks of 50 s
    EXPECT_EQ(lines.first().split(QLatin1Char(' ')).size(), 1 + 5);
    EXPECT_GT(TextBoundaries::graphemeCount(lastResort), 100);
}

TEST(VideoChaptersTest, OneGoodAnswerIsOneRequestWithTheSchema)
{
    // The script holds one answer, with two chapters inside the words' 30 s, which is enough to do
    // without a refinement.
    ScriptedLanguageModel model(ScriptedLanguageModel::inOrder({answer({{"00:00", "Start"}, {"00:20", "Later"}})}));
    QStringList statuses;
    const QString text = generate(model, evenWords(60, 0.5), 0, CancelToken::none(),
                                  [&statuses](const QString &status) { statuses.append(status); });
    EXPECT_EQ(text, QStringLiteral("About it.\n\nChapters\n00:00 Start\n00:20 Later\n\nTitle ideas\n1. Idea\n\nTags: tag\n"));
    EXPECT_EQ(statuses, QStringList{QStringLiteral("Writing chapters and a description\u2026")});
    const auto requests = model.requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().instructions, kInstructions);
    EXPECT_EQ(requests.first().schema, QStringLiteral("GeneratedVideoChapters"));
    // The outline is rebuilt here with the cap of 5000 that generate() uses when the model has
    // room, so a change to that cap or to the heading shows up as a different prompt.
    EXPECT_EQ(requests.first().prompt, QStringLiteral("Transcript outline with [timestamps]:\n\n")
                                           + timeTaggedOutline(evenWords(60, 0.5), 5000));

    QStringList names;
    for (const SchemaProperty &property : GeneratedVideoChapters::schema().properties)
        names.append(property.name);
    EXPECT_EQ(names, (QStringList{"titleIdeas", "summary", "chapters", "tags"}));
}

TEST(VideoChaptersTest, FewerThanTwoValidChaptersAsksTheSameSessionAgain)
{
    // A second request follows when fewer than two chapters survive validation, and its answer
    // wins only with more valid chapters than the first. A lone 01:10 counts as one, since it
    // moves to 0, so a second answer with one chapter is a tie. In the last case 05:00 is past the
    // 30 s of words, which leaves one valid chapter against two.
    const struct {
        const char *name;
        QString first, second;
        double duration; // 0: the words' 30 s
        const char *chapterLines; // of the text returned
    } cases[] = {
        {"a better second answer is kept", answer({{"01:10", "Only"}}),
         answer({{"00:00", "Opening"}, {"00:15", "Body"}}), 600, "00:00 Opening\n00:15 Body\n"},
        {"a tie keeps the first", answer({{"01:10", "Only"}}), answer({{"00:00", "Other"}}), 600, "00:00 Only\n"},
        {"a worse second answer is dropped", answer({{"00:00", "Only"}}), answer({}), 600, "00:00 Only\n"},
        {"chapters after the end do not count", answer({{"00:00", "A"}, {"05:00", "B"}}),
         answer({{"00:00", "C"}, {"00:10", "D"}}), 0, "00:00 C\n00:10 D\n"},
    };
    for (const auto &c : cases) {
        ScriptedLanguageModel model(ScriptedLanguageModel::inOrder({c.first, c.second}));
        QStringList statuses;
        const QString text = generate(model, evenWords(60, 0.5), c.duration, CancelToken::none(),
                                      [&statuses](const QString &status) { statuses.append(status); });
        // The extra newline matches the blank line after the section, so a further chapter below
        // the expected ones would fail the test.
        EXPECT_TRUE(text.contains(QStringLiteral("Chapters\n") + QString::fromUtf8(c.chapterLines) + "\n"))
            << c.name << ": " << text.toStdString();
        EXPECT_EQ(statuses, (QStringList{QStringLiteral("Writing chapters and a description\u2026"),
                                         QStringLiteral("Refining the chapters\u2026")}))
            << c.name;
        const auto requests = model.requests();
        ASSERT_EQ(requests.size(), 2) << c.name;
        EXPECT_EQ(requests.at(0).session, requests.at(1).session) << c.name;
        EXPECT_EQ(requests.at(0).prompt, requests.at(1).prompt) << c.name;
    }
}

TEST(VideoChaptersTest, NoSpeechAndModelFailuresGiveTheirSentences)
{
    // An empty list and a list with only a blank word both count as no speech. The check comes
    // before any status or request, so the model isn't asked at all.
    for (const QList<TranscribedWord> &words : {QList<TranscribedWord>{}, QList<TranscribedWord>{{" ", 0, 1}}}) {
        ScriptedLanguageModel model;
        QStringList statuses;
        try {
            generate(model, words, 10, CancelToken::none(), [&statuses](const QString &s) { statuses.append(s); });
            ADD_FAILURE() << "chapters without speech";
        } catch (const ToolError &error) {
            EXPECT_EQ(error.userMessage(), QStringLiteral("Pellovane couldn't find any speech in this video."));
            EXPECT_TRUE(error.detail().isEmpty());
        }
        EXPECT_TRUE(statuses.isEmpty());
        EXPECT_TRUE(model.requests().isEmpty());
    }

    // The first request fails: its sentence is what the user gets.
    ScriptedLanguageModel broken([](const ScriptedLanguageModel::Request &) -> QString {
        throw LanguageModelError(LanguageModelError::Stage::generate, {}, QStringLiteral("generate"),
                                 QStringLiteral("decode failed"));
    });
    // The model's error reaches the caller as a ToolError: a general sentence for the user, with
    // the model's own message kept in the detail.
    try {
        generate(broken, evenWords(10, 1), 0, CancelToken::none());
        ADD_FAILURE() << "a failed request gave chapters";
    } catch (const ToolError &error) {
        EXPECT_EQ(error.userMessage(), QStringLiteral("The local language model couldn't finish this."));
        EXPECT_EQ(error.detail(), QStringLiteral("decode failed"));
    }
}

TEST(VideoChaptersTest, AFailedRefinementKeepsTheFirstAnswer)
{
    for (const LanguageModelError::Stage stage :
         {LanguageModelError::Stage::generate, LanguageModelError::Stage::context, LanguageModelError::Stage::parse}) {
        // The counter is shared because the lambda captures by value: a plain int would be const
        // inside it, and copies of the lambda would count separately. The first answer has one
        // chapter, below the two needed, and so brings on the second request, which then fails.
        auto calls = std::make_shared<int>(0);
        ScriptedLanguageModel failing([calls, stage](const ScriptedLanguageModel::Request &) -> QString {
            if (++*calls == 2)
                throw LanguageModelError(stage, {}, QStringLiteral("generate"), QStringLiteral("the second failed"));
            return answer({{"00:00", "Only"}});
        });
        EXPECT_EQ(generate(failing, evenWords(10, 1), 0, CancelToken::none()),
                  QStringLiteral("About it.\n\nChapters\n00:00 Only\n\nTitle ideas\n1. Idea\n\nTags: tag\n"));
        // The failed request is recorded too, which shows that the refinement was tried and not
        // skipped.
        EXPECT_EQ(failing.requests().size(), 2);
    }

    // A cancelled refinement still ends the call.
    CancelToken cancel;
    auto calls = std::make_shared<int>(0);
    ScriptedLanguageModel cancelling([calls, cancel](const ScriptedLanguageModel::Request &) -> QString {
        // Cancelled must get past the handling that turns a failed refinement into the first
        // answer, although a usable first answer exists by now.
        if (++*calls == 2) {
            cancel.cancel();
            throw Cancelled();
        }
        return answer({{"00:00", "Only"}});
    });
    EXPECT_THROW(generate(cancelling, evenWords(10, 1), 0, cancel), Cancelled);
}

TEST(VideoChaptersTest, TheOutlineShrinksUntilTheRequestFitsTheModel)
{
    // A tokeniser where every character is a token, and room for about 2500 of them.
    const auto tokens = [](const QString &text) { return int(text.size()); };
    constexpr int kRoom = 2500;
    const QList<TranscribedWord> talk = evenWords(1200, 0.5, QStringLiteral("w"));
    ScriptedLanguageModel model(ScriptedLanguageModel::inOrder({answer({{"00:00", "Start"}, {"00:20", "Later"}})}));
    // Instructions, prompt and schema text share this room, so the outline has to be cut below its
    // usual 5000 cap. The single request checked below shows that the fitting happens before
    // sending, not by retrying.
    model.setContext(kRoom, tokens);
    generate(model, talk, 0, CancelToken::none());

    const auto requests = model.requests();
    ASSERT_EQ(requests.size(), 1);
    const QString sent = GeneratedVideoChapters::schema().promptWithSchema(requests.first().prompt);
    EXPECT_LE(tokens(requests.first().instructions) + tokens(sent), kRoom);
    // Cutting off the heading leaves the outline alone, to be compared with the one made at the
    // full cap.
    const QString outline = requests.first().prompt.mid(QStringLiteral("Transcript outline with [timestamps]:\n\n").size());
    EXPECT_LT(outline.size(), timeTaggedOutline(talk, 5000).size());
}

} // namespace
