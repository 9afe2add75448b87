// The transcription job: options, names and progress bands, the plain-text layout, the files it writes from a
// scripted engine (checked with ffprobe) and from the system speech engine on a spoken sentence.

#include "Tools/Language/TranscribeJob.h"
#include "Tools/Language/TranscriptWriter.h"

#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Speech/PocketsphinxModel.h"
#include "Support/ExternalTools.h"
#include "Support/FullDiskBatch.h"
#include "Support/FullFileSystem.h"
#include "Support/ProgressLog.h"
#include "Support/SpokenSentence.h"
#include "Support/TestSandbox.h"
#include "Tools/Speech/SystemSpeechTranscriber.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The path need not exist: QFileInfo then gives a size of 0, and the scripted engine only records
// the path without opening it.
FileItem itemAt(const QString &path)
{
    return FileItem(QUuid::createUuid(), QUrl::fromLocalFile(path), FileKind::audio, QFileInfo(path).size());
}

// The default times suit the plain-text layout tests, whose expected results hold text only.
Caption caption(const QString &text, double start = 0, double end = 1)
{
    return Caption{QUuid::createUuid(), start, end, text};
}

QList<Caption> captions(const QStringList &texts)
{
    QList<Caption> list;
    for (const QString &text : texts)
        list.append(caption(text));
    return list;
}

/// A speech engine that reports the scripted phases and returns the scripted words, or throws.
class ScriptedTranscriber final : public Transcriber {
public:
    // Reported in list order before the engine throws or returns, so a failing run can still show
    // progress first.
    QList<TranscriptionPhase> phases;
    QList<TranscribedWord> words;
    // Null means no failure; when set, it wins over the words.
    std::exception_ptr error;
    std::shared_ptr<CancelToken> cancelAfterwards; ///< fired once the words are returned
    // Mutable because transcribe() is const, yet has to record what it was asked.
    mutable QString heardPath;
    // Stays empty until the first call, so a job that did not reach the engine can be told from
    // one that passed the default language.
    mutable std::optional<TranscriptionLanguage> heardLanguage;

    TranscriptionEngineKind engineKind() const override { return TranscriptionEngineKind::whisper; }

    // The token is left unnamed because this engine ignores it. A cancelled job must therefore
    // notice the cancellation itself.
    TranscriptionResult transcribe(const QString &path, const TranscriptionLanguage &language, const CancelToken &,
                                   const TranscriptionPhaseHandler &onPhase) const override
    {
        heardPath = path;
        heardLanguage = language;
        for (const TranscriptionPhase &phase : phases)
            onPhase(phase);
        if (error)
            std::rethrow_exception(error);
        // Fires just before the return, so the job receives a complete result together with a
        // token that is already cancelled.
        if (cancelAfterwards)
            cancelAfterwards->cancel();
        return TranscriptionResult{words, std::nullopt};
    }
};

/// Hands the job a transcriber that forwards to `engine`, so the test can read afterwards what it was asked.
class Forwarder final : public Transcriber {
public:
    // The job owns its transcriber through a unique_ptr, while the test has to keep the engine to
    // inspect it after the run. This thin wrapper is what the job may destroy; the shared engine
    // lives on.
    explicit Forwarder(std::shared_ptr<ScriptedTranscriber> engine) : m_engine(std::move(engine)) {}
    TranscriptionEngineKind engineKind() const override { return m_engine->engineKind(); }
    TranscriptionResult transcribe(const QString &path, const TranscriptionLanguage &language,
                                   const CancelToken &cancel, const TranscriptionPhaseHandler &onPhase) const override
    {
        return m_engine->transcribe(path, language, cancel, onPhase);
    }

private:
    std::shared_ptr<ScriptedTranscriber> m_engine;
};

// The maker holds its own reference to the engine, and each call builds a new Forwarder around
// that same engine, so whatever the job asks ends up in one place.
TranscribeJob::TranscriberMaker sharing(const std::shared_ptr<ScriptedTranscriber> &engine)
{
    return [engine] { return std::unique_ptr<Transcriber>(std::make_unique<Forwarder>(engine)); };
}

TranscribeOptions optionsFor(TranscribeFormat format)
{
    TranscribeOptions options;
    options.format = format;
    return options;
}

// A file that can't be opened gives the same empty array as an empty file, so callers compare
// against expected bytes to tell that something was written.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(TranscribeOptionsTest, FormatsDefaultsAndNames)
{
    // The inner dot in "Interview.final.m4a" shows that only the last suffix is replaced. A name
    // cut at the first dot would lose ".final".
    const struct {
        TranscribeFormat format;
        const char *stored, *title, *subtitle, *outputName;
    } cases[] = {
        {TranscribeFormat::text, "text", "Plain text", "A readable .txt transcript", "Interview.final.txt"},
        {TranscribeFormat::srt, "srt", "SRT file", "Timed captions most players read", "Interview.final.srt"},
        {TranscribeFormat::vtt, "vtt", "VTT file", "Timed captions for the web", "Interview.final.vtt"},
    };
    // Collects the formats in table order, so the comparison with allCases() checks order as well
    // as completeness: a format added there without a row here fails the test.
    QList<TranscribeFormat> listed;
    for (const auto &c : cases) {
        listed.append(c.format);
        EXPECT_EQ(TranscribeFormats::toString(c.format), QLatin1String(c.stored));
        EXPECT_EQ(TranscribeFormats::fromString(QLatin1String(c.stored)), c.format);
        EXPECT_EQ(TranscribeFormats::title(c.format), QLatin1String(c.title));
        EXPECT_EQ(TranscribeFormats::subtitle(c.format), QLatin1String(c.subtitle));
        EXPECT_EQ(TranscribeJob::outputName(itemAt(QStringLiteral("/rec/Interview.final.m4a")), c.format),
                  QLatin1String(c.outputName));
    }
    EXPECT_EQ(TranscribeFormats::allCases(), listed);
    // The stored name of plain text is "text", not its file extension "txt", and matching is
    // case-sensitive, so "SRT" is unknown too.
    for (const char *unknown : {"txt", "SRT", ""})
        EXPECT_EQ(TranscribeFormats::fromString(QLatin1String(unknown)), std::nullopt) << unknown;

    const TranscribeOptions defaults;
    EXPECT_EQ(defaults.format, TranscribeFormat::text);
    EXPECT_EQ(defaults.language.id, QStringLiteral("auto"));
    EXPECT_EQ(defaults.language.label, QStringLiteral("Auto-detect"));
    EXPECT_EQ(defaults.language.localeIdentifier, std::nullopt);
    EXPECT_EQ(TranscribeJob(itemAt(QStringLiteral("/a.wav")), defaults).jobClass(), JobClass::heavy);
}

TEST(TranscribeOptionsTest, PhasesMapToProgressBands)
{
    // Preparing fills 0 to 0.1 and transcribing 0.1 to 0.98: halfway through the speech is 0.1 +
    // 0.5 * 0.88 = 0.54. A preparing fraction above 1 is held at 0.1, so it can't run into the
    // next band. The last 0.02 is left for the job, which reports 1.0 at the end of a run.
    const struct {
        TranscriptionPhase phase;
        double progress;
    } cases[] = {
        {TranscriptionPhase::preparing(), 0.0},
        {TranscriptionPhase::preparing(0.5), 0.05},
        {TranscriptionPhase::preparing(1.0), 0.1},
        {TranscriptionPhase::preparing(3.0), 0.1},
        {TranscriptionPhase::transcribing(0.0), 0.1},
        {TranscriptionPhase::transcribing(0.5), 0.54},
        {TranscriptionPhase::transcribing(1.0), 0.98},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(TranscribeJob::progress(c.phase), c.progress) << c.progress;
}

TEST(TranscriptWriterTest, ParagraphsCloseAtSentenceEndsOnceLongEnough)
{
    // Ten short of the 240 at which a sentence end may close a paragraph, so the caption after it
    // decides which side of the limit the text falls on.
    const QString filler = QString(230, QLatin1Char('a')); // 230 characters without a sentence end
    const struct {
        const char *name;
        QList<Caption> captions;
        QString text;
    } cases[] = {
        {"no captions", {}, QString()},
        {"blank captions only", captions({QStringLiteral("  "), QStringLiteral("\n")}), QString()},
        {"two lines of one caption join", captions({QStringLiteral(" Hello\nthere ")}), QStringLiteral("Hello there\n")},
        {"a run-on text stays one paragraph, however long",
         captions({filler, filler, filler}), QStringList{filler, filler, filler}.join(QLatin1Char(' ')) + "\n"},
        {"a short paragraph does not end at a full stop",
         captions({QStringLiteral("One."), QStringLiteral("Two.")}), QStringLiteral("One. Two.\n")},
        {"the next sentence end after 240 characters ends it",
         captions({filler, QStringLiteral("Short."), QStringLiteral("More words"), QStringLiteral("End."),
                   QStringLiteral("Next.")}),
         filler + " Short. More words End.\n\nNext.\n"},
        {"a stop inside quotation marks is no sentence end",
         captions({filler, QStringLiteral("He said \u201Cstop.\u201D"), QStringLiteral("Then left.")}),
         filler + " He said \u201Cstop.\u201D Then left.\n"},
        {"an ideographic full stop ends a paragraph",
         captions({filler, QStringLiteral("\u3053\u3093\u306B\u3061\u306F\u3001\u5143\u6C17\u3067\u3059\u304B\u3002"),
                   QStringLiteral("\u6B21")}),
         filler + " \u3053\u3093\u306B\u3061\u306F\u3001\u5143\u6C17\u3067\u3059\u304B\u3002\n\n\u6B21\n"},
    };
    // With the filler, "Short." reaches 230 + 1 + 6 = 237 and the paragraph goes on; "More words"
    // reaches 248 but ends no sentence, so "End." at 253 closes it. The quoted stop reaches 246,
    // but its last character is the quotation mark. The ideographic stop closes at 230 + 1 + 12 =
    // 243. Text that isn't empty ends in one line feed.
    for (const auto &c : cases)
        EXPECT_EQ(TranscriptWriter::plainText(c.captions), c.text) << c.name;
    // Closing quotation marks are not in this set, which is why the quoted stop above leaves its
    // paragraph open.
    EXPECT_EQ(TranscriptWriter::sentenceEnders(), QStringLiteral(".!?\u2026\u3002\uFF01\uFF1F"));
}

TEST(TranscriptWriterTest, LengthCountsUserPerceivedCharacters)
{
    // 119 accented letters written as letter + combining mark are 238 code units but 119 characters: with the
    // two sentences below the paragraph stays short of 240 characters, so it does not end.
    const QString accented = QString(QStringLiteral("e\u0301")).repeated(119);
    // After "One." there are 119 + 1 + 4 = 124 characters. Counted in code units it would be 238 +
    // 1 + 4 = 243, and the paragraph would wrongly close there.
    EXPECT_EQ(TranscriptWriter::plainText(captions({accented, QStringLiteral("One."), QStringLiteral("Two.")})),
              accented + " One. Two.\n");
}

class TranscribeJobTest : public TestSandbox {
protected:
    // Creates the folder on each call; mkpath also succeeds when it exists, so tests may call this
    // both for the run and for the checks after it.
    QString staging()
    {
        const QString folder = path(QStringLiteral("staging"));
        QDir().mkpath(folder);
        return folder;
    }

    static QList<TranscribedWord> sentenceWords()
    {
        // The first word starts at 0.5 so that a caption start of 0 would be noticed, and the
        // accent in the fourth word exercises the text encoding. Between the two sentences lies a
        // pause of 4.0 - 1.8 = 2.2 seconds.
        return {{QStringLiteral("Hello"), 0.5, 0.9}, {QStringLiteral("and"), 1.0, 1.2},
                {QStringLiteral("welcome."), 1.3, 1.8}, {QStringLiteral("Caf\u00E9"), 4.0, 4.5},
                {QStringLiteral("opens"), 4.6, 5.0}, {QStringLiteral("soon."), 5.1, 5.6}};
    }
};

TEST_F(TranscribeJobTest, ScriptedSpeechBecomesEachFormatAndProbesAsSubtitles)
{
    const struct {
        TranscribeFormat format;
        const char *codec; // what ffprobe reads the file as; none for plain text
    } cases[] = {{TranscribeFormat::text, nullptr}, {TranscribeFormat::srt, "subrip"}, {TranscribeFormat::vtt, "webvtt"}};
    // This file is not created; the job only has to hand its path on to the engine.
    const QString source = path(QStringLiteral("Talk.final.m4a"));
    for (const auto &c : cases) {
        auto engine = std::make_shared<ScriptedTranscriber>();
        // These four phases map to 0.0, 0.1, 0.54 and 0.98. The fifth value expected below, 1.0,
        // comes from the job itself.
        engine->phases = {TranscriptionPhase::preparing(), TranscriptionPhase::preparing(1.0),
                          TranscriptionPhase::transcribing(0.5), TranscriptionPhase::transcribing(1.0)};
        engine->words = sentenceWords();
        TranscribeOptions options = optionsFor(c.format);
        // Not the default language, so the check of heardLanguage fails if the job drops the
        // option.
        options.language = TranscriptionLanguage::common().at(1);
        ProgressLog log;
        // All three formats write into the same staging folder; their different extensions keep
        // the files apart.
        const JobOutput output =
            TranscribeJob(itemAt(source), options, sharing(engine)).run(QUrl::fromLocalFile(staging()), log.sink(), CancelToken());

        const QString written = output.url.toLocalFile();
        EXPECT_EQ(engine->heardPath, source);
        EXPECT_EQ(engine->heardLanguage, options.language);
        EXPECT_EQ(QFileInfo(written).fileName(), TranscribeJob::outputName(itemAt(source), c.format));
        EXPECT_EQ(QFileInfo(written).absolutePath(), QDir(staging()).absolutePath());
        EXPECT_EQ(output.byteSize, QFileInfo(written).size());
        EXPECT_EQ(log.values, (QList<double>{0.0, 0.1, 0.54, 0.98, 1.0}));
        const QByteArray bytes = contents(written);
        // The three bytes are the UTF-8 byte order mark, which the files must not start with.
        EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
        EXPECT_TRUE(bytes.contains("Caf\xC3\xA9")) << bytes.constData();
        if (!c.codec) {
            // Both sentences share a line because the text is far below 240 characters, despite
            // the pause between them.
            EXPECT_EQ(bytes, QByteArray("Hello and welcome. Caf\xC3\xA9 opens soon.\n"));
            continue;
        }
        // Using ffprobe means the files are judged by a separate subtitle reader. The packets are
        // listed as well because each cue is read as one packet, which gives a count and start
        // times to compare.
        const ExternalTools::Result probe = ExternalTools::runOrFail(
            QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_streams"),
                                        QStringLiteral("-show_packets"), QStringLiteral("-of"), QStringLiteral("json"), written});
        const QJsonObject json = QJsonDocument::fromJson(probe.standardOutput).object();
        const QJsonArray streams = json.value("streams").toArray();
        // Asserted rather than expected, since first() on the next line needs an element.
        ASSERT_EQ(streams.size(), 1) << written.toStdString();
        EXPECT_EQ(streams.first().toObject().value("codec_name").toString(), QLatin1String(c.codec));
        // The words make at least one caption; every caption is one packet starting where a word starts.
        const QJsonArray packets = json.value("packets").toArray();
        ASSERT_GE(packets.size(), 1);
        EXPECT_NEAR(packets.first().toObject().value("pts_time").toString().toDouble(), 0.5, 0.001);
        // Each cue has one time line with one arrow, so equal counts mean that ffprobe read every
        // cue that was written.
        EXPECT_EQ(bytes.count(" --> "), packets.size());
    }
}

TEST_F(TranscribeJobTest, FailuresSayWhatHappenedAndWriteNothing)
{
    const struct {
        const char *name;
        // Null for the first two cases, where the engine succeeds and the job itself has to find
        // that there is nothing to write.
        std::exception_ptr engineError;
        QList<TranscribedWord> words;
        const char *message; // the sentence of the ToolError expected; none for the engine's own error
    } cases[] = {
        {"no words", {}, {}, "Pellovane didn't find any speech in this file."},
        {"blank words", {}, {{QStringLiteral(" "), 0, 1}}, "Pellovane didn't find any speech in this file."},
        {"the engine's error passes unchanged",
         std::make_exception_ptr(ToolError(QStringLiteral("The speech model couldn't be downloaded."),
                                           QStringLiteral("HTTP 503"))),
         {}, "The speech model couldn't be downloaded."},
    };
    for (const auto &c : cases) {
        auto engine = std::make_shared<ScriptedTranscriber>();
        engine->error = c.engineError;
        engine->words = c.words;
        try {
            // The empty braces pass no progress handler, so the run must also work without one.
            TranscribeJob(itemAt(path(QStringLiteral("a.wav"))), TranscribeOptions(), sharing(engine))
                .run(QUrl::fromLocalFile(staging()), {}, CancelToken());
            ADD_FAILURE() << c.name << ": no failure";
        } catch (const ToolError &error) {
            // Only a ToolError is caught here; an unrelated exception leaves the test body and
            // fails it.
            EXPECT_EQ(error.userMessage(), QLatin1String(c.message)) << c.name;
            if (c.engineError) {
                // The detail has to survive as well, which shows that the error was not replaced
                // by a new one with the same sentence.
                EXPECT_EQ(error.detail(), QStringLiteral("HTTP 503"));
            }
        }
        // The folder is shared by all cases of the loop, so a file left by one would also fail
        // those that follow.
        EXPECT_TRUE(QDir(staging()).isEmpty()) << c.name;
    }

    // A non-tool error of the engine is not turned into a sentence here either.
    auto failing = std::make_shared<ScriptedTranscriber>();
    // A std::runtime_error must come out with its own type, so that callers can still tell it from
    // an error with a sentence for the user.
    failing->error = std::make_exception_ptr(std::runtime_error("decoder crashed"));
    EXPECT_THROW(TranscribeJob(itemAt(path(QStringLiteral("a.wav"))), TranscribeOptions(), sharing(failing))
                     .run(QUrl::fromLocalFile(staging()), {}, CancelToken()),
                 std::runtime_error);
}

TEST_F(TranscribeJobTest, CancelledDuringTranscriptionWritesNothing)
{
    auto engine = std::make_shared<ScriptedTranscriber>();
    engine->words = sentenceWords();
    CancelToken cancel;
    // The engine cancels a copy while the job is given the original, so this relies on copies of a
    // token sharing one state.
    engine->cancelAfterwards = std::make_shared<CancelToken>(cancel);
    // The engine returns its words normally, so the exception can only come from the job looking
    // at the token after the transcription and before the write.
    EXPECT_THROW(TranscribeJob(itemAt(path(QStringLiteral("a.wav"))), TranscribeOptions(), sharing(engine))
                     .run(QUrl::fromLocalFile(staging()), {}, cancel),
                 Cancelled);
    EXPECT_TRUE(QDir(staging()).isEmpty());
}

TEST_F(TranscribeJobTest, AnUnwritableFolderGivesTheWriteSentenceWithTheReason)
{
    auto engine = std::make_shared<ScriptedTranscriber>();
    engine->words = sentenceWords();
    try {
        TranscribeJob(itemAt(path(QStringLiteral("a.wav"))), optionsFor(TranscribeFormat::srt), sharing(engine))
            .run(QUrl::fromLocalFile(path(QStringLiteral("missing/folder"))), {}, CancelToken());
        ADD_FAILURE() << "a transcript was reported written into a missing folder";
    } catch (const ToolError &error) {
        EXPECT_EQ(error.userMessage(), QStringLiteral("Couldn't write the transcript."));
        // Only checked for being present, as the wording of the reason is not fixed here.
        EXPECT_FALSE(error.detail().isEmpty());
    }
}

// A transcript written into a full results folder says the disk is full, as filing would, in every format.
TEST_F(TranscribeJobTest, ATranscriptWrittenIntoAFullResultsFolderSaysTheDiskIsFull)
{
    const FullFileSystem disk;
    // Where the small file system can't be set up the test is skipped, not failed, because that
    // says nothing about the job.
    if (!disk.isReady())
        GTEST_SKIP() << "no file system of our own to fill here: " << disk.error().toStdString();
    // One full disk serves all three formats, and the trace names the extension of the one that
    // failed.
    for (const TranscribeFormat format : {TranscribeFormat::text, TranscribeFormat::srt, TranscribeFormat::vtt}) {
        SCOPED_TRACE(TranscribeFormats::fileExtension(format).toStdString());
        auto engine = std::make_shared<ScriptedTranscriber>();
        engine->words = sentenceWords();
        const auto job = std::make_shared<TranscribeJob>(itemAt(path(QStringLiteral("a.wav"))), optionsFor(format),
                                                         sharing(engine));
        FullDiskBatch::expectTheDiskIsFull(FullDiskBatch::run(disk, job), disk);
    }
}

TEST_F(TranscribeJobTest, SpokenSentenceBecomesAPlainTranscriptWithTheSystemEngine)
{
    // Checked first so that a machine without the model skips the test before any clip is made.
    if (!PocketsphinxModel::find(QStringLiteral("en")))
        GTEST_SKIP() << "the English speech model (pocketsphinx-en-us) is not installed; scripts/install-deps "
                        "installs it";
    const QString clip = SpokenSentence::videoClip();
    ASSERT_FALSE(clip.isEmpty());
    TranscribeOptions options;
    options.language = TranscriptionLanguage::common().at(1); // English
    ProgressLog log;
    // The only test here that runs a real engine; the job builds it through the same kind of maker
    // as the scripted one.
    const TranscribeJob job(itemAt(clip), options, [] { return std::make_unique<SystemSpeechTranscriber>(); });
    const JobOutput output = job.run(QUrl::fromLocalFile(staging()), log.sink(), CancelToken());

    const QString text = QString::fromUtf8(contents(output.url.toLocalFile()));
    // Exactly one line feed at the end, as in the plain-text layout tests.
    EXPECT_TRUE(text.endsWith(QLatin1Char('\n')) && !text.endsWith(QStringLiteral("\n\n"))) << text.toStdString();
    // Everything but letters and apostrophes separates words, so "don't" stays whole. Empty parts
    // are skipped because the final full stop and line feed would otherwise leave one.
    const QStringList heard =
        text.toLower().split(QRegularExpression(QStringLiteral("[^a-z']+")), Qt::SkipEmptyParts);
    // A real recogniser mishears words, so a share of 0.4 is enough; an exact text would tie the
    // test to one model.
    EXPECT_GE(SpokenSentence::shareHeard(heard), 0.4) << text.toStdString();
    ASSERT_FALSE(log.values.isEmpty());
    EXPECT_EQ(log.values.last(), 1.0);
    // Starts at the second value to have a predecessor. Repeated values are fine, but progress
    // must not go backwards.
    for (qsizetype i = 1; i < log.values.size(); ++i)
        EXPECT_GE(log.values.at(i), log.values.at(i - 1));
}

} // namespace
