/*
 * Runs TranslateModel through whole batches and checks the row states, the files written and the
 * requests an engine receives. Source text goes to disk, is wrapped in a FileItem and handed to
 * start(); the model reads it, queues its segments, and the answers become an output file. The
 * engine side takes three forms: a fake backend that records its batches, the llama backend over a
 * scripted language model, or no backend, where the test itself calls setProgress() and
 * applyTranslations(). The work is asynchronous, so a wait stands between start() and the checks
 * on results.
 */
#include "App/AI/TranslateModel.h"

#include "AiModelTestSupport.h"
#include "Platform/Language/GenerationSchema.h"
#include "Platform/Language/LanguageModelError.h"
#include "Platform/Language/LlamaTranslationBackend.h"
#include "Support/FakeTranslationBackend.h"
#include "Support/FullDiskBatch.h"
#include "Support/FullFileSystem.h"
#include "Tools/Language/DocumentTranslator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The blank line splits this into two paragraphs. Tests that answer the note by hand rely on that
// and supply exactly two segments, "Uno" and "Dos".
const QByteArray kEnglish = "The quarterly report shows that sales grew in every region.\n\n"
                            "Our team opened two new offices this spring.";
const QByteArray kPortuguese = "O relatório trimestral mostra que as vendas cresceram em todas as regiões.";
const QByteArray kTraditionalChinese = "季度報告顯示，今年每個地區的銷售額都有所增長。我們將繼續擴大業務並提高服務質量。";
const QByteArray kFrench = "Le rapport trimestriel montre que les ventes ont augmenté dans toutes les régions.";
const QByteArray kGerman = "Der Quartalsbericht zeigt, dass der Umsatz in allen Regionen gewachsen ist.";

/// The outcome expected for one input: a done row with its output's name, or a failed row with its sentence.
struct Expected {
    QString name;
    bool done;
    QString text; ///< the output's name, or the failure's sentence
};

// One batch and its outcome. The two lists run in parallel: expected[i] describes the row made
// from files[i], so they need the same length and order, with refused files included.
struct TranslateCase {
    const char *name;
    TranslateLanguage target;
    QList<std::pair<QString, QByteArray>> files;
    QList<Expected> expected;
    bool queued; ///< whether anything went to the engine
};

// The fixture keeps its own reference to the backend it hands to the model, so the recorded
// batches can be read after the run. GoogleTest builds a new fixture for each case, so no batches
// carry over from one case to the next.
class TranslateBatch : public LanguageToolTest, public ::testing::WithParamInterface<TranslateCase> {
protected:
    std::shared_ptr<FakeTranslationBackend> backend = std::make_shared<FakeTranslationBackend>();
};

TEST_P(TranslateBatch, QueuesWhatIsNotInTheTargetAndFilesTheTranslations)
{
    const TranslateCase &c = GetParam();
    TranslateModel translate(outputPolicy(), pool, backend);
    translate.setOptions({c.target, TranslateOutputFormat::docx});
    QList<FileItem> files;
    for (const auto &[name, text] : c.files)
        files.append(item(writeFile(name, text), FileKind::document));

    translate.start(files);
    // Waits on isRunning() and then checks isFinished() separately, because the two are not
    // opposites: a cancelled batch is neither running nor finished.
    ASSERT_TRUE(waitFor([&] { return !translate.isRunning(); }));
    EXPECT_TRUE(translate.isFinished());
    EXPECT_EQ(translate.pendingTargetCode(), std::nullopt);
    // A refused document must be turned away before the engine sees it, so the cases with no
    // queued work expect no recorded batch at all.
    EXPECT_EQ(!backend->batches().isEmpty(), c.queued);

    // Fatal on a mismatch, since the loop below indexes the rows by the positions in c.expected.
    ASSERT_EQ(translate.items().size(), c.expected.size());
    for (qsizetype i = 0; i < c.expected.size(); ++i) {
        const Expected &expected = c.expected.at(i);
        const JobRunner::Item &row = translate.items().at(i);
        EXPECT_EQ(row.id, files.at(i).id);
        EXPECT_EQ(row.source.displayName(), expected.name);
        // A failed row has no output to inspect, so its sentence is the whole check and the loop
        // moves on.
        if (!expected.done) {
            EXPECT_EQ(row.state.message(), expected.text) << expected.name.toStdString();
            continue;
        }
        // Fatal because the next lines dereference result(), which they may do only for a done
        // row.
        ASSERT_TRUE(row.state.isDone()) << expected.name.toStdString() << ": " << row.state.message().toStdString();
        const QString output = row.state.result()->outputURL.toLocalFile();
        EXPECT_EQ(QFileInfo(output).fileName(), expected.text);
        EXPECT_TRUE(output.startsWith(resultsRoot()));
        EXPECT_EQ(row.state.result()->outputBytes, QFileInfo(output).size());
        // Read back as a document: every paragraph went through the engine, in order.
        const QStringList source = DocumentTranslator::parse(files.at(i).url.toLocalFile()).segments;
        // Builds the expected text from the source's own segments, each prefixed with the target's
        // code in brackets. Comparing whole lists catches a dropped, repeated or swapped
        // paragraph, which a count would miss.
        QStringList translated;
        for (const QString &segment : source)
            translated.append(QStringLiteral("[%1] %2").arg(TranslateLanguages::code(c.target), segment));
        EXPECT_EQ(DocumentTranslator::parse(output).segments, translated);
    }
    EXPECT_EQ(translate.overallProgress(), 1.0);
}

// The cases cover both sides of the "already in the target" decision: Portuguese into Brazilian
// Portuguese is refused, while Traditional into Simplified Chinese still counts as work. The
// output name is the source's base name plus the language name in brackets, so a name with
// brackets of its own gives "report (Chinese (Simplified)).docx". The lambda turns each case name
// into a test name, so names must be unique and purely alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Documents, TranslateBatch,
    ::testing::Values(
        TranslateCase{"notesIntoSpanish",
                      TranslateLanguage::spanish,
                      {{QStringLiteral("Notes.md"), kEnglish}},
                      {{QStringLiteral("Notes.md"), true, QStringLiteral("Notes (Spanish).docx")}},
                      true},
        TranslateCase{"portugueseIntoBrazilianIsRefused",
                      TranslateLanguage::portuguese,
                      {{QStringLiteral("relatorio.txt"), kPortuguese}},
                      {{QStringLiteral("relatorio.txt"), false,
                        QStringLiteral("This document is already in Portuguese (Brazil), so there's nothing to translate.")}},
                      false},
        TranslateCase{"traditionalIntoSimplifiedIsQueued",
                      TranslateLanguage::chineseSimplified,
                      {{QStringLiteral("report.txt"), kTraditionalChinese}},
                      {{QStringLiteral("report.txt"), true, QStringLiteral("report (Chinese (Simplified)).docx")}},
                      true},
        TranslateCase{"anEpubIsNotRead",
                      TranslateLanguage::spanish,
                      {{QStringLiteral("book.epub"), "PK not really a book"}},
                      {{QStringLiteral("book.epub"), false, QStringLiteral("Pellovane can't translate this kind of file yet.")}},
                      false},
        TranslateCase{"frenchAndGermanInOneBatch",
                      TranslateLanguage::english,
                      {{QStringLiteral("rapport.txt"), kFrench}, {QStringLiteral("bericht.txt"), kGerman}},
                      {{QStringLiteral("rapport.txt"), true, QStringLiteral("rapport (English).docx")},
                       {QStringLiteral("bericht.txt"), true, QStringLiteral("bericht (English).docx")}},
                      true}),
    [](const auto &info) { return std::string(info.param.name); });

// A translation written into a full results folder says the disk is full, as filing would, in either format,
// and a subtitle file as well; nothing is left behind.
TEST_F(LanguageToolTest, ATranslationWrittenIntoAFullResultsFolderSaysTheDiskIsFull)
{
    const FullFileSystem disk;
    // Without a file system to fill, the condition cannot be produced, so the test is skipped
    // rather than failed.
    if (!disk.isReady())
        GTEST_SKIP() << "no file system of our own to fill here: " << disk.error().toStdString();
    const QString subtitles = writeFile(QStringLiteral("talk.srt"), "1\n00:00:01,000 --> 00:00:02,000\n"
                                                                   "The quarterly report shows that sales grew.\n");
    const QString notes = writeFile(QStringLiteral("Notes.md"), kEnglish);
    for (const auto &[source, format] : {std::pair{notes, TranslateOutputFormat::docx},
                                         std::pair{notes, TranslateOutputFormat::txt},
                                         std::pair{subtitles, TranslateOutputFormat::docx}}) {
        SCOPED_TRACE(QStringLiteral("%1 as %2").arg(QFileInfo(source).fileName(), TranslateOutputFormats::toString(format))
                         .toStdString());
        // The full disk is only the results root; the sources were written through the fixture
        // beforehand. Each pass gets a new model and backend, so a failure in one format cannot
        // affect the next.
        TranslateModel translate(OutputPolicy(disk.resultsRoot()), pool, std::make_shared<FakeTranslationBackend>());
        translate.setOptions({TranslateLanguage::spanish, format});
        translate.start({item(source, FileKind::document)});
        ASSERT_TRUE(waitFor([&] { return !translate.isRunning(); }));
        ASSERT_EQ(translate.items().size(), 1);
        FullDiskBatch::expectTheDiskIsFull(translate.items().first().state, disk);
    }
}

// Shows how documents are cut into batches: a batch never mixes two documents, and holds at most
// twelve segments here. No options are set, so both files must also be acceptable under the
// model's default target for successCount() to reach 2.
TEST_F(LanguageToolTest, AMixedBatchGoesToTheEngineDocumentByDocumentInPiecesOfTwelve)
{
    auto backend = std::make_shared<FakeTranslationBackend>();
    TranslateModel translate(outputPolicy(), pool, backend);
    // Fourteen short paragraphs, two more than one batch holds, so the document has to be split.
    QByteArray long_;
    for (int i = 1; i <= 14; ++i)
        long_ += "Paragraph number " + QByteArray::number(i) + " of the long English document.\n\n";
    translate.start({item(writeFile(QStringLiteral("rapport.txt"), kFrench), FileKind::document),
                     item(writeFile(QStringLiteral("long.txt"), long_), FileKind::document)});
    ASSERT_TRUE(waitFor([&] { return translate.isFinished(); }));
    EXPECT_EQ(translate.successCount(), 2);

    // The French document is read first, so it names the source shown; the engine is told no source.
    QList<qsizetype> sizes;
    for (const QList<TranslationSegment> &batch : backend->batches())
        sizes.append(batch.size());
    // One French paragraph makes the first batch; the fourteen English ones follow as 12 and 2.
    // Cutting the joined list of fifteen would have given 12 and 3 instead.
    EXPECT_EQ(sizes, (QList<qsizetype>{1, 12, 2}));
    // Ids restart in each batch. Twelve paragraphs went out in the batch before, so this one opens
    // with paragraph 13, under id "0" and not "12".
    EXPECT_EQ(backend->batches().at(2).first(), (TranslationSegment{QStringLiteral("0"),
                                                                    QStringLiteral("Paragraph number 13 of the long English document.")}));
}

// With a null backend nothing answers the queued work, so the batch stays open and the test plays
// the engine. That gives exact control over when an outcome arrives and which batch number it
// carries.
class TranslateDriving : public LanguageToolTest {
protected:
    /// Starts a batch of one English note, driven by the test itself (no engine session).
    void startNote(TranslateModel &translate)
    {
        note = item(writeFile(QStringLiteral("Notes.txt"), kEnglish), FileKind::document);
        translate.start({note});
        // Reading the file is asynchronous, and a pending target code shows that the requests are
        // ready. A failed ASSERT here leaves only this helper, not the test that called it.
        ASSERT_TRUE(waitFor([&] { return translate.pendingTargetCode().has_value(); }));
    }
    FileItem note;
};

TEST_F(TranslateDriving, ProgressStaysBelowDoneAndAboveZero)
{
    TranslateModel translate(outputPolicy(), pool, nullptr);
    startNote(translate);
    const quint64 batch = translate.batch();
    // Reported progress is held between 0 and 0.99: 1.0 and 7.0 both become 0.99, so a running row
    // cannot look complete before its file exists, and -1.0 becomes 0. NaN needs its own case
    // because it compares false with every number, so an ordinary range check may let it through.
    const struct {
        double given;
        double kept;
    } cases[] = {{0.5, 0.5}, {1.0, 0.99}, {-1.0, 0.0}, {std::nan(""), 0.0}, {7.0, 0.99}};
    for (const auto &c : cases) {
        translate.setProgress(batch, note.id, c.given);
        EXPECT_EQ(translate.items().first().state, JobState::running(c.kept)) << c.given;
    }
    // An unknown id or another batch's number changes nothing.
    translate.setProgress(batch, QUuid::createUuid(), 0.3);
    translate.setProgress(batch - 1, note.id, 0.3);
    // Still the 0.99 left by the last table entry, 7.0; had either stray call been accepted, this
    // would be 0.3.
    EXPECT_EQ(translate.items().first().state, JobState::running(0.99));
    // Progress does not use up the request: it still names the batch and lists the note's two
    // paragraphs under the note's id. The extra parentheses keep the commas in the braces from
    // splitting the macro's arguments.
    EXPECT_EQ(translate.pendingRequests(),
              (TranslateModel::PendingWork{batch, {{note.id, DocumentTranslator::paragraphs(QString::fromUtf8(kEnglish))}}}));
}

TEST_F(TranslateDriving, AnOutcomeAfterCancelWritesNothingAndLeavesThePendingRows)
{
    TranslateModel translate(outputPolicy(), pool, nullptr);
    startNote(translate);
    // The number is taken before cancel(), so the late outcome below carries the batch it really
    // belongs to.
    const quint64 batch = translate.batch();
    translate.cancel();
    EXPECT_FALSE(translate.isRunning());
    EXPECT_EQ(translate.pendingRequests(), std::nullopt);

    // The id is right and the segment count matches the note's two paragraphs, so the cancellation
    // is what has to stop this outcome.
    translate.applyTranslations(batch, {{note.id, {QStringLiteral("Uno"), QStringLiteral("Dos")}}}, {}, false);
    EXPECT_TRUE(translate.items().first().state.isPending());
    EXPECT_FALSE(translate.isFinished());
    // Stronger than finding no file: the results folder itself must not have been created.
    EXPECT_FALSE(QDir(resultsRoot()).exists());
}

TEST_F(TranslateDriving, AnEarlierBatchsOutcomeChangesNothing)
{
    TranslateModel translate(outputPolicy(), pool, nullptr);
    startNote(translate);
    const quint64 earlier = translate.batch();
    // Starts again while the first batch is still waiting for its answer. The new batch replaces
    // it and gets a higher number.
    startNote(translate);
    ASSERT_GT(translate.batch(), earlier);
    const QList<JobRunner::Item> rows = translate.items();

    // By now `note` is the second batch's document, so the id fits the current row and only the
    // batch number marks the outcome as stale. The next call repeats the check with empty results
    // and the last flag set.
    translate.applyTranslations(earlier, {{note.id, {QStringLiteral("Uno"), QStringLiteral("Dos")}}}, {}, false);
    translate.applyTranslations(earlier, {}, {}, true);
    // Compares the rows with the snapshot taken before the stale calls, so a change to any state
    // or result would show.
    EXPECT_EQ(translate.items(), rows);
    EXPECT_TRUE(translate.isRunning());
    EXPECT_TRUE(translate.pendingTargetCode().has_value());
    EXPECT_FALSE(QDir(resultsRoot()).exists());

    // The current batch's outcome: segments win over a failure for the same document.
    translate.applyTranslations(translate.batch(), {{note.id, {QStringLiteral("Uno"), QStringLiteral("Dos")}}},
                                {{note.id, QStringLiteral("ignored")}}, false);
    // The document is written on the pool, then filed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return translate.items().first().state.isDone(); }, 20000));
}

/// The translation of "Notes.txt" (three paragraphs) when the local model answers `reply`.
struct ReplyCase {
    const char *name;
    // One answer, or several joined by a line holding "---", given out in the order of the
    // requests.
    QString reply;
    QStringList written; ///< the translated document's paragraphs; empty when it failed
    QString failure;
};

// Puts LlamaTranslationBackend between the model and a scripted language model, so the parsing of
// replies and the second request for missing segments are exercised too.
class ModelReply : public LanguageToolTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(ModelReply, MapsBackOnlyThroughTheBatchsIds)
{
    // A reply of several lines is the engine's answers in turn: the first batch, then the segments asked again.
    const QStringList replies = GetParam().reply.split(QStringLiteral("\n---\n"));
    // With several answers each request takes the next one. A single answer is returned for any
    // request, so a repeated request would get the same text again.
    model.setResponder(replies.size() > 1 ? ScriptedLanguageModel::inOrder(replies)
                                          : ScriptedLanguageModel::Responder([reply = GetParam().reply](const ScriptedLanguageModel::Request &) { return reply; }));
    TranslateModel translate(outputPolicy(), pool, std::make_shared<LlamaTranslationBackend>(model));
    // Plain text output lets the check at the end recover the paragraphs by splitting at blank
    // lines.
    translate.setOptions({TranslateLanguage::spanish, TranslateOutputFormat::txt});
    const FileItem notes = item(writeFile(QStringLiteral("Notes.txt"), "Good morning.\n\nGood evening.\n\nGood night."),
                                FileKind::document);
    translate.start({notes});
    ASSERT_TRUE(waitFor([&] { return translate.isFinished(); }));
    const JobState state = translate.items().first().state;
    // An empty list marks a case that must fail, so the sentence is compared and the file checks
    // are passed over.
    if (GetParam().written.isEmpty()) {
        EXPECT_EQ(state.message(), GetParam().failure);
        return;
    }
    ASSERT_TRUE(state.isDone()) << state.message().toStdString();
    EXPECT_EQ(state.result()->outputURL.fileName(), QStringLiteral("Notes (Spanish).txt"));
    QFile written(state.result()->outputURL.toLocalFile());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(written.readAll()).split(QStringLiteral("\n\n")), GetParam().written);
}

// The three paragraphs go out as ids "0", "1" and "2". In withoutTheThirdOnce the first answer
// lacks "2", so "Good night." is sent again alone and is now "0"; the answer "0": "Buenas noches."
// must land in third place, not overwrite the first. In withAnUnknownId the path-like key and "3"
// match nothing sent and are dropped. The separator stands outside the raw strings so that its \n
// is a real line break.
INSTANTIATE_TEST_SUITE_P(
    Replies, ModelReply,
    ::testing::Values(
        // The left-out segment is asked again and left out again: the document is not passed off as done.
        ReplyCase{"withoutTheThirdTwice",
                  QString::fromUtf8(R"({"0": "Buenos días.", "1": "Buenas tardes."})" "\n---\n" R"({})"),
                  {},
                  QStringLiteral("This document couldn't be translated.")},
        // Asked again, the engine answers the left-out segment: the document is whole.
        ReplyCase{"withoutTheThirdOnce",
                  QString::fromUtf8(R"({"0": "Buenos días.", "1": "Buenas tardes."})" "\n---\n" R"({"0": "Buenas noches."})"),
                  {QStringLiteral("Buenos días."), QStringLiteral("Buenas tardes."), QStringLiteral("Buenas noches.")},
                  {}},
        ReplyCase{"withAnUnknownId",
                  QString::fromUtf8(R"({"0": "Buenos días.", "1": "Buenas tardes.", "2": "Buenas noches.",
                                     "../../etc/passwd": "x", "3": "Extra."})"),
                  {QStringLiteral("Buenos días."), QStringLiteral("Buenas tardes."), QStringLiteral("Buenas noches.")},
                  {}},
        ReplyCase{"notJson", QStringLiteral("Sure, here is the translation: Buenos días."), {},
                  QStringLiteral("The local language model couldn't finish this.")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(LanguageToolTest, AnEngineThatCannotStartFailsEveryQueuedDocumentWithItsSentence)
{
    auto backend = std::make_shared<FakeTranslationBackend>();
    // The error is raised while the engine is being prepared, at the load stage. The row must show
    // the general sentence for that stage, not the internal "no file" detail.
    backend->failPreparing(std::make_exception_ptr(LanguageModelError(
        LanguageModelError::Stage::load, {}, QStringLiteral("prepare translation"), QStringLiteral("no file"))));
    TranslateModel translate(outputPolicy(), pool, backend);
    translate.start({item(writeFile(QStringLiteral("Notes.md"), kEnglish), FileKind::document)});
    ASSERT_TRUE(waitFor([&] { return translate.isFinished(); }));
    EXPECT_EQ(translate.items().first().state.message(), QStringLiteral("Needs a translation engine."));
}

TEST_F(LanguageToolTest, CancellingStopsTheEngineAndResetEmptiesTheModel)
{
    auto backend = std::make_shared<FakeTranslationBackend>();
    // Starts with no permits, so a batch held on it cannot complete until the test releases some.
    auto gate = std::make_shared<QSemaphore>();
    backend->holdBatchesOn(gate);
    TranslateModel translate(outputPolicy(), pool, backend);
    translate.start({item(writeFile(QStringLiteral("Notes.md"), kEnglish), FileKind::document)});
    // Waits until the batch has reached the engine, so that cancel() interrupts work in progress
    // and not the reading before it.
    ASSERT_TRUE(waitFor([&] { return !backend->batches().isEmpty(); }));
    translate.cancel();
    EXPECT_TRUE(translate.items().first().state.isPending());
    // The release has to come before waitForDone(): a pool task still blocked on the gate would
    // keep that call from returning.
    gate->release(10);
    pool.waitForDone();
    // Delivers calls that were posted to this thread while the pool finished. Without this a late
    // result could still be sitting in the queue, and the checks below would pass without having
    // tested it.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(translate.items().first().state.isPending());
    EXPECT_FALSE(QDir(resultsRoot()).exists());

    // Cancelling kept the row as pending; reset() is what removes it and brings the overall
    // progress back to 0.
    translate.reset();
    EXPECT_TRUE(translate.items().isEmpty());
    EXPECT_FALSE(translate.isRunning());
    EXPECT_FALSE(translate.isFinished());
    EXPECT_EQ(translate.overallProgress(), 0.0);
}

/// The scripted model's translation of a request: each text of its object, marked as Spanish, under its id;
/// a text left empty stays empty.
QString spanishReply(const QString &prompt)
{
    // Takes everything from the first brace on as JSON, so the prompt must end with the object and
    // have no brace before it. Other text there makes parsing fail, which yields an empty object
    // and the reply {}.
    const QJsonObject texts =
        QJsonDocument::fromJson(prompt.mid(prompt.indexOf(QLatin1Char('{'))).toUtf8()).object();
    QJsonObject answer;
    // A JSON object keeps its keys in string order, so "10" comes before "2". That does no harm,
    // as each text is answered under its own id.
    for (auto text = texts.begin(); text != texts.end(); ++text)
        answer.insert(text.key(), text.value().toString().isEmpty() ? QString()
                                                                    : QStringLiteral("[es] ") + text.value().toString());
    return QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact));
}

QString srtTime(int seconds)
{
    // Pads minutes and seconds to two digits: 61 becomes 00:01:01,000. The hour is a constant 00,
    // so the value must stay below 3600; the longest document here ends at 121.
    return QStringLiteral("00:%1:%2,000").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

/// 60 captions of `line` with their numbers (an empty one in the middle), or 4 paragraphs of about 550
/// characters of `line` repeated, as the file's bytes.
QByteArray longDocument(const QString &line, bool subtitles)
{
    QString text;
    if (subtitles) {
        // Caption i runs from second 2i to 2i + 1, so times rise and never overlap. Caption 30 has
        // its number and times but no text, which leaves 59 captions to translate.
        for (int i = 1; i <= 60; ++i)
            text += QStringLiteral("%1\n%2 --> %3\n%4\n\n")
                        .arg(i)
                        .arg(srtTime(2 * i), srtTime(2 * i + 1), i == 30 ? QString() : line.arg(i));
    } else {
        for (int i = 1; i <= 4; ++i) {
            QString paragraph;
            // Whole copies of the line are added until the paragraph has at least 530 characters.
            // The Chinese line has 36 with a one-digit number, so 15 copies give 540.
            while (paragraph.size() < 530)
                paragraph += line.arg(i);
            text += paragraph + QStringLiteral("\n\n");
        }
    }
    return text.toUtf8();
}

QString withoutMarksOrSpaces(QString text)
{
    // The mark goes first because it contains a space; with whitespace removed first, "[es] "
    // would no longer match. Marks can occur inside a paragraph that travelled in pieces, and line
    // breaks may differ where the pieces were joined.
    return text.remove(QStringLiteral("[es] ")).remove(QRegularExpression(QStringLiteral("\\s")));
}

struct LongDocumentCase {
    const char *name;
    QString line;   ///< a caption or a sentence, with its number as %1
    bool subtitles; ///< 60 captions, or 4 long paragraphs
    int context;    ///< the model's context in tokens
    int answer;     ///< the room it keeps for an answer (a quarter)
    int requests;   ///< how many requests the translation takes
};

class LongDocument : public LanguageToolTest, public ::testing::WithParamInterface<LongDocumentCase> {};

// Checks the batching from both ends: each recorded request is measured against the model's
// limits, then the written file is compared with the source segment by segment.
TEST_P(LongDocument, TranslatesInBatchesThatFitTheModelsContext)
{
    const LongDocumentCase &c = GetParam();
    // The context is shared between request and answer: 2048 tokens with 512 kept for the answer
    // leave 1536 for the request, and 512 with 128 leave 384.
    const int available = c.context - c.answer;
    // The model counts with the same roughTokens() that the checks below use, so both sides
    // measure a request alike.
    model.setContext(available, &ScriptedLanguageModel::roughTokens, c.answer);
    model.setResponder([](const ScriptedLanguageModel::Request &request) { return spanishReply(request.prompt); });
    TranslateModel translate(outputPolicy(), pool, std::make_shared<LlamaTranslationBackend>(model));
    translate.setOptions({TranslateLanguage::spanish, TranslateOutputFormat::txt});
    const QString source = writeFile(QString::fromLatin1(c.name) + (c.subtitles ? QStringLiteral(".srt") : QStringLiteral(".txt")),
                                     longDocument(c.line, c.subtitles));
    translate.start({item(source, FileKind::document)});
    ASSERT_TRUE(waitFor([&] { return translate.isFinished(); }));
    const JobState state = translate.items().first().state;
    ASSERT_TRUE(state.isDone()) << state.message().toStdString();

    // Every request and its answer fit the context; a blank caption is never sent.
    const TranslationTarget spanish{QStringLiteral("es"), QStringLiteral("Spanish")};
    const QList<ScriptedLanguageModel::Request> requests = model.requests();
    for (const ScriptedLanguageModel::Request &request : requests) {
        const QJsonObject texts =
            QJsonDocument::fromJson(request.prompt.mid(request.prompt.indexOf(QLatin1Char('{'))).toUtf8()).object();
        // Recovers the batch from the prompt itself, because the schema has to be rebuilt for the
        // ids that this request carried.
        QList<TranslationSegment> batch;
        for (auto text = texts.begin(); text != texts.end(); ++text) {
            batch.append({text.key(), text.value().toString()});
            EXPECT_FALSE(text.value().toString().trimmed().isEmpty());
        }
        // The schema travels with the prompt and takes up tokens as well, so measuring the bare
        // prompt would understate the request.
        const QString sent = LlamaTranslationBackend::schema(batch, spanish).promptWithSchema(request.prompt);
        EXPECT_LE(ScriptedLanguageModel::roughTokens(request.instructions) + ScriptedLanguageModel::roughTokens(sent),
                  available);
        // The answer is measured with its marks, which make it longer than the text sent. A batch
        // chosen only by the size of its input could pass the check above and fail here.
        EXPECT_LE(ScriptedLanguageModel::roughTokens(spanishReply(request.prompt)), c.answer);
    }
    // An exact count, so batches cut smaller than necessary fail as well as batches that are too
    // large.
    EXPECT_EQ(requests.size(), c.requests);

    // Nothing is lost or repeated: each segment comes back translated whole, in its place.
    const QStringList segments = DocumentTranslator::parse(source).segments;
    QStringList written;
    // Subtitles are parsed again so that numbers and times are left out of the comparison; plain
    // text is split at its blank lines.
    if (c.subtitles) {
        written = DocumentTranslator::parse(state.result()->outputURL.toLocalFile()).segments;
    } else {
        QFile file(state.result()->outputURL.toLocalFile());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        written = QString::fromUtf8(file.readAll()).split(QStringLiteral("\n\n"));
    }
    ASSERT_EQ(written.size(), segments.size());
    for (qsizetype i = 0; i < segments.size(); ++i) {
        EXPECT_EQ(withoutMarksOrSpaces(written.at(i)), withoutMarksOrSpaces(segments.at(i))) << i;
        // A translated segment must open with the mark, while an empty one must come back without
        // it, which shows that it skipped the engine and kept its place.
        EXPECT_EQ(written.at(i).startsWith(QStringLiteral("[es] ")), !segments.at(i).isEmpty()) << i;
    }
}

// Two lines each, as subtitles are: the Chinese caption takes about twice the tokens of the English one.
const QString kLatinCaption = QStringLiteral(
    "Caption %1: we walked along the river until the sun went down,\nthen watched the lights come on one by one.");
const QString kChineseCaption = QStringLiteral("第%1句：我们沿着河边一直走到太阳落山，\n然后在桥上看着灯一盏一盏亮起来。");

// The request counts follow from the limits. Twelve Latin captions fit in 2048, so 59 take 5
// requests; in 512 about three fit, giving 20. The Chinese captions average six a request in 2048,
// giving 10, and go one by one in 512, giving 59. The four long paragraphs average 3 pieces each
// in 2048 and 15 each in 512, giving 12 and 60. A change to the captions, the instructions or the
// schema can shift these numbers.
INSTANTIATE_TEST_SUITE_P(
    Contexts, LongDocument,
    ::testing::Values(
        // 59 captions (one is blank): twelve a request where they fit, fewer where the model's tokens ask for it.
        LongDocumentCase{"latinSubtitlesIn2048", kLatinCaption, true, 2048, 512, 5},
        LongDocumentCase{"chineseSubtitlesIn2048", kChineseCaption, true, 2048, 512, 10},
        LongDocumentCase{"latinSubtitlesIn512", kLatinCaption, true, 512, 128, 20},
        // Two Chinese captions would not leave room for their answer.
        LongDocumentCase{"chineseSubtitlesIn512", kChineseCaption, true, 512, 128, 59},
        // A paragraph too long for one request travels in pieces and comes back whole.
        LongDocumentCase{"chineseParagraphsIn2048", kChineseCaption, false, 2048, 512, 12},
        LongDocumentCase{"chineseParagraphsIn512", kChineseCaption, false, 512, 128, 60}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
