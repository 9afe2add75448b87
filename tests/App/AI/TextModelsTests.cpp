/*
 * Takes the summary, meeting notes and video chapters models through whole runs against a scripted
 * language model: start with files, wait for the end, then look at the phase, the result and the
 * saved file. Two tables run one test body over several tools, for the names that saves get and
 * for a model that is unavailable. Other tests hold an answer back at a gate to cancel or restart
 * in the middle of a run, or follow one summary through edits, failed saves and a reset. Results
 * come from pool threads, so the tests wait or drain before checking them.
 */
#include "App/AI/MeetingNotesModel.h"
#include "App/AI/SummarizeModel.h"
#include "App/AI/VideoChaptersModel.h"

#include "AiModelTestSupport.h"
#include "Support/PdfFixtures.h"
#include "Support/SpokenSentence.h"
#include "Tools/Speech/Transcriber.h"
#include "Tools/Language/DocumentTranslator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// Lets late results arrive before a test claims they were ignored. The order matters: a task still
// running could post its result after the events had been sent, so the pool has to be empty first.
void drain(QThreadPool &pool)
{
    pool.waitForDone();
    QCoreApplication::sendPostedEvents();
}

/// One text tool run and saved: the files it is started with, how often it is saved, and the names the
/// saves must give.
struct NamingCase {
    const char *name;
    // Makes the tool inside the running test, because the table is built before any fixture, and
    // so any services, exist.
    std::function<std::unique_ptr<TextResultModel>(LanguageServices, OutputPolicy)> make;
    // Called with the sandbox's root in the test body, for the same reason: there is no folder to
    // write into when the table is built.
    std::function<QList<FileItem>(const QString &root)> files;
    int saves;
    QStringList savedNames;
};

class TextToolNaming : public LanguageToolTest, public ::testing::WithParamInterface<NamingCase> {};

// The file's base name matters: the expected names "Report summary.md" and "Report notes.docx" are
// built from it.
QString reportPdf(const QString &root)
{
    const QString file = root + QStringLiteral("/Report.pdf");
    PdfFixtures::writeDocument(file, PdfFixtures::textPages({QStringLiteral("Sales grew in every region this quarter.")}));
    return file;
}

// Returns the full path. The file is closed when the local QFile goes out of scope, so the text is
// on disk before a tool reads it.
QString textFile(const QString &root, const QString &name, const QByteArray &text)
{
    QFile file(root + QLatin1Char('/') + name);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return file.fileName();
}

TEST_P(TextToolNaming, SavesUnderTheSourcesNameAndNeverOverAnEarlierSave)
{
    const NamingCase &c = GetParam();
    const std::unique_ptr<TextResultModel> tool = c.make(language(), outputPolicy());
    tool->start(c.files(root()));
    ASSERT_TRUE(waitFor([&] { return !tool->isRunning(); }));
    ASSERT_TRUE(tool->isDone()) << tool->phase().message().toStdString();
    ASSERT_FALSE(tool->result().trimmed().isEmpty());

    // Saves the same result repeatedly without a new run. With two saves of Report.pdf's summary
    // the list becomes "Report summary.md", then "Report summary 2.md", so a save that reused the
    // first name would show here.
    QStringList names;
    for (int i = 0; i < c.saves; ++i) {
        tool->save();
        ASSERT_FALSE(tool->savedURL().isEmpty()) << tool->phase().message().toStdString();
        names.append(tool->savedURL().fileName());
    }
    EXPECT_EQ(names, c.savedNames);
    // Every save is a new file in the day's folder; the last one is remembered.
    for (const QString &name : names)
        EXPECT_TRUE(QFileInfo(QDir(tool->savedURL().adjusted(QUrl::RemoveFilename).toLocalFile()).filePath(name)).isFile());
    // The saves above went into the sandbox's results folder and not into one belonging to the
    // user.
    EXPECT_TRUE(tool->savedURL().toLocalFile().startsWith(resultsRoot()));
}

// The rows cover the three ways a name is formed: a single source gives its base name plus the
// tool's word, a repeated save adds a number, and several sources give their count, as in "3 files
// summary.md".
INSTANTIATE_TEST_SUITE_P(
    Tools, TextToolNaming,
    ::testing::Values(
        NamingCase{"summaryOfReportSavedTwice",
                   [](LanguageServices l, OutputPolicy o) { return std::make_unique<SummarizeModel>(l, o); },
                   [](const QString &root) {
                       return QList<FileItem>{LanguageToolTest::item(reportPdf(root), FileKind::pdf)};
                   },
                   2, {QStringLiteral("Report summary.md"), QStringLiteral("Report summary 2.md")}},
        NamingCase{"summaryOfThreeFiles",
                   [](LanguageServices l, OutputPolicy o) { return std::make_unique<SummarizeModel>(l, o); },
                   [](const QString &root) {
                       return QList<FileItem>{
                           LanguageToolTest::item(textFile(root, QStringLiteral("a.txt"), "First part."), FileKind::document),
                           LanguageToolTest::item(textFile(root, QStringLiteral("b.md"), "# Second\n\nPart."), FileKind::document),
                           LanguageToolTest::item(reportPdf(root), FileKind::pdf)};
                   },
                   1, {QStringLiteral("3 files summary.md")}},
        NamingCase{"notesOfReportAsWord",
                   [](LanguageServices l, OutputPolicy o) {
                       auto notes = std::make_unique<MeetingNotesModel>(l, o);
                       notes->setOptions({MeetingNotesOutput::docx});
                       return notes;
                   },
                   [](const QString &root) {
                       return QList<FileItem>{LanguageToolTest::item(reportPdf(root), FileKind::pdf)};
                   },
                   1, {QStringLiteral("Report notes.docx")}},
        NamingCase{"chaptersOfASpokenTrip",
                   [](LanguageServices l, OutputPolicy o) { return std::make_unique<VideoChaptersModel>(l, o); },
                   [](const QString &root) {
                       // Copied under a name of its own, since the saved name follows the source:
                       // Trip.mov gives "Trip chapters.txt".
                       const QString trip = root + QStringLiteral("/Trip.mov");
                       EXPECT_TRUE(QFile::copy(SpokenSentence::videoClip(), trip));
                       return QList<FileItem>{LanguageToolTest::item(trip, FileKind::video)};
                   },
                   1, {QStringLiteral("Trip chapters.txt")}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(LanguageToolTest, TheNotesAreAWordDocumentAndTheChaptersHeardTheRecording)
{
    MeetingNotesModel notes(language(), outputPolicy());
    // Chosen before the start, so the run and its save both have the Word format set.
    notes.setOptions({MeetingNotesOutput::docx});
    notes.start({item(reportPdf(root()), FileKind::pdf)});
    ASSERT_TRUE(waitFor([&] { return !notes.isRunning(); }));
    notes.save();
    // Reads the saved file back through the translator's parser, which shows that it is a real
    // Word document and not just text under a .docx name.
    const TranslatableDocument saved = DocumentTranslator::parse(notes.savedURL().toLocalFile());
    EXPECT_EQ(saved.input, TranslateInputFormat::docx);
    EXPECT_TRUE(saved.segments.join(QLatin1Char(' ')).contains(QStringLiteral("Summary"))) << saved.segments.join('|').toStdString();

    // The chapters' request carries what the speech engine heard in the clip.
    const QString trip = path(QStringLiteral("Trip.mov"));
    ASSERT_TRUE(QFile::copy(SpokenSentence::videoClip(), trip));
    VideoChaptersModel chapters(language(), outputPolicy());
    chapters.start({item(trip, FileKind::video)});
    ASSERT_TRUE(waitFor([&] { return !chapters.isRunning(); }));
    ASSERT_TRUE(chapters.isDone()) << chapters.phase().message().toStdString();
    QStringList heard;
    // Collects each spoken word at most once, however many prompts contain it; the break leaves
    // the loop over requests at the first match. Only requests with a schema, those asking for a
    // structured record, are searched.
    for (const QString &word : SpokenSentence::words()) {
        for (const ScriptedLanguageModel::Request &request : model.requests()) {
            if (request.schema && request.prompt.contains(word, Qt::CaseInsensitive)) {
                heard.append(word);
                break;
            }
        }
    }
    // Half of the words is enough, because speech recognition may mishear some of them.
    EXPECT_GE(SpokenSentence::shareHeard(heard), 0.5) << heard.join(' ').toStdString();
}

// Cancels while the model is holding its answer, then lets the answer through and checks that
// nothing of it shows.
TEST_F(LanguageToolTest, ACancelledRunGoesIdleAtOnceAndItsLateTextsAreIgnored)
{
    AnswerGate gate;
    model.setResponder(gate.holding(answering(QStringLiteral("Too late."))));
    SummarizeModel summary(language(), outputPolicy());
    QList<TextPhase> phases;
    QObject::connect(&summary, &SummarizeModel::phaseChanged, [&] { phases.append(summary.phase()); });

    summary.start({item(textFile(root(), QStringLiteral("Report.txt"), "Sales grew in every region."), FileKind::document)});
    // The worker is now inside the model's answer, so the cancel below meets a run that is truly
    // under way.
    ASSERT_TRUE(gate.waitUntilReached());
    // The gate can be reached before this thread has handled the phase change. Without this wait
    // the cancel could come first, and "Summarizing…" would be missing from the list of phases
    // checked at the end.
    ASSERT_TRUE(waitFor([&] { return summary.statusLabel() == QStringLiteral("Summarizing…"); }));
    summary.cancel();
    // Checked with no wait in between: cancel() itself sets the phase, without waiting for the
    // held worker.
    EXPECT_EQ(summary.phase(), TextPhase::idle());

    gate.open->release();
    // After this the held answer has come back and anything it posted has been delivered, so the
    // checks below would see a late text.
    drain(pool);
    EXPECT_EQ(summary.phase(), TextPhase::idle());
    EXPECT_TRUE(summary.result().isEmpty());
    EXPECT_EQ(phases.last(), TextPhase::idle());
    // The exact list also rules out a late "done" or "failed", which would add a fifth entry.
    EXPECT_EQ(phases, (QList<TextPhase>{TextPhase::running(QStringLiteral("Reading…")),
                                        TextPhase::running(QStringLiteral("Reading Report.txt…")),
                                        TextPhase::running(QStringLiteral("Summarizing…")), TextPhase::idle()}));
}

TEST_F(LanguageToolTest, OnlyTheNewerOfTwoStartsPublishes)
{
    AnswerGate gate;
    // The gate is captured by value, yet releasing gate.open in the test body still frees the held
    // answer, since the copies share it.
    model.setResponder([gate](const ScriptedLanguageModel::Request &request) {
        if (request.prompt.contains(QStringLiteral("Alpha")))
            return gate.holding(answering(QStringLiteral("Alpha summary.")))(request);
        return QStringLiteral("Beta summary.");
    });
    SummarizeModel summary(language(), outputPolicy());
    summary.start({item(textFile(root(), QStringLiteral("alpha.txt"), "Alpha is the first text."), FileKind::document)});
    // The first run has to be waiting inside the model before the second starts; otherwise it
    // might be replaced before it ever had a late answer to give.
    ASSERT_TRUE(gate.waitUntilReached());

    summary.start({item(textFile(root(), QStringLiteral("beta.txt"), "Beta is the second text."), FileKind::document)});
    // Beta finishes while Alpha's answer is still held, so the second run cannot depend on the
    // first one ending.
    ASSERT_TRUE(waitFor([&] { return summary.isDone(); }));
    EXPECT_EQ(summary.result(), QStringLiteral("Beta summary."));

    gate.open->release();
    drain(pool);
    EXPECT_TRUE(summary.isDone());
    EXPECT_EQ(summary.result(), QStringLiteral("Beta summary."));
    // The source name belongs to the newer run too: a leftover from the first would give "alpha
    // summary.md".
    summary.save();
    EXPECT_EQ(summary.savedURL().fileName(), QStringLiteral("beta summary.md"));
}

/// Each text tool over a recording while the model is unavailable.
struct UnavailableCase {
    const char *name;
    std::function<std::unique_ptr<TextResultModel>(LanguageServices, OutputPolicy)> make;
};

class UnavailableModel : public LanguageToolTest, public ::testing::WithParamInterface<UnavailableCase> {};

// A recording is used because it would need transcribing first. The run must ask whether the model
// is available before that slow step, and end with the sentence.
TEST_P(UnavailableModel, FailsWithTheModelsSentenceBeforeTranscribingAnything)
{
    model.setAvailability({LanguageModelAvailability::State::noModel, QStringLiteral("no file")});
    // Atomic because the maker may be called from a worker thread.
    std::atomic<int> transcribers = 0;
    const std::unique_ptr<TextResultModel> tool = GetParam().make(language(), outputPolicy());
    tool->setTranscriberMaker([&transcribers]() -> std::unique_ptr<Transcriber> {
        ++transcribers;
        return nullptr;
    });
    tool->start({item(SpokenSentence::videoClip(), FileKind::video)});
    ASSERT_TRUE(waitFor([&] { return !tool->isRunning(); }));
    // The sentence follows from the state; the detail "no file" given above does not appear in it.
    EXPECT_EQ(tool->phase(), TextPhase::failed(QStringLiteral("Needs a local language model.")));
    EXPECT_EQ(transcribers, 0);
    EXPECT_TRUE(model.requests().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Tools, UnavailableModel,
    ::testing::Values(
        UnavailableCase{"summarize", [](LanguageServices l, OutputPolicy o) { return std::make_unique<SummarizeModel>(l, o); }},
        UnavailableCase{"meetingNotes",
                        [](LanguageServices l, OutputPolicy o) { return std::make_unique<MeetingNotesModel>(l, o); }},
        UnavailableCase{"videoChapters",
                        [](LanguageServices l, OutputPolicy o) { return std::make_unique<VideoChaptersModel>(l, o); }}),
    [](const auto &info) { return std::string(info.param.name); });

// Follows one summary from its run through option changes, a blank text, a blocked save, a retry,
// an edit and a reset. The steps build on each other, so their order matters.
TEST_F(LanguageToolTest, TheLengthOfAFinishedSummaryIsComparedWithTheChosenOne)
{
    SummarizeModel summary(language(), outputPolicy());
    summary.start({item(textFile(root(), QStringLiteral("Report.txt"), "Sales grew."), FileKind::document)});
    summary.setOptions({SummaryLength::brief, SummaryOutput::text}); // during the run: not this run's length
    ASSERT_TRUE(waitFor([&] { return summary.isDone(); }));
    EXPECT_EQ(summary.resultLength(), SummaryLength::standard);
    // The result was made at the standard length while brief is now chosen. Choosing standard
    // again makes the two equal, and the difference goes away without a new run.
    EXPECT_TRUE(summary.lengthChanged());
    summary.setOptions({SummaryLength::standard, SummaryOutput::text});
    EXPECT_FALSE(summary.lengthChanged());

    // A blank result saves nothing; a failing save keeps the result and says why.
    summary.setResult(QStringLiteral(" \n "));
    // The text is only white space, so there is nothing to save and no location is set.
    summary.save();
    EXPECT_TRUE(summary.savedURL().isEmpty());
    summary.setResult(QStringLiteral("\nKept with its blank lines.\n"));
    QFile blocker(resultsRoot());
    // Nothing has been saved yet, so the path is still free for a plain file.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the results folder belongs
    blocker.close();
    summary.save();
    // The summary and its edits stay on screen, still done, with the sentence beside them: saving again works.
    EXPECT_EQ(summary.phase(), TextPhase::done());
    // The sandbox lies outside the home folder, so the sentence names the folder by its whole path.
    const QString folder = QDir::cleanPath(resultsRoot()).split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QStringLiteral(" \u203A "));
    // arg() fills both places marked %1 with the folder. A root of /a/b reads "a › b", as the
    // empty part before the first slash is skipped.
    EXPECT_EQ(summary.saveError(), QStringLiteral("Pellovane couldn't save into %1: %1 is a file, not a folder.").arg(folder));
    EXPECT_EQ(summary.result(), QStringLiteral("\nKept with its blank lines.\n"));
    EXPECT_TRUE(summary.savedURL().isEmpty());
    // With the file out of the way the same text can be saved without a new run, and the earlier
    // error has to be cleared.
    ASSERT_TRUE(QFile::remove(resultsRoot()));
    summary.save();
    EXPECT_TRUE(summary.saveError().isEmpty());
    ASSERT_FALSE(summary.savedURL().isEmpty());
    QFile saved(summary.savedURL().toLocalFile());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The blank lines at both ends are written as they are: white space decides whether there is
    // something to save, but is not trimmed from the file.
    EXPECT_EQ(saved.readAll(), QByteArray("\nKept with its blank lines.\n"));

    // An edit after the save is not in the file: the saved location is forgotten, so "Save" comes back.
    summary.setResult(QStringLiteral("Edited after saving."));
    EXPECT_TRUE(summary.savedURL().isEmpty());

    summary.reset();
    EXPECT_TRUE(summary.result().isEmpty());
    // No length at all, not the standard one, since there is no finished summary left to compare
    // with.
    EXPECT_EQ(summary.resultLength(), std::nullopt);
    EXPECT_EQ(summary.phase(), TextPhase::idle());
}

} // namespace
