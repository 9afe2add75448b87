// The language tools in the main window over a real application model, answering from a scripted model:
// run, edit, save and reveal a summary; read receipts into the review table and save them as CSV; and, with
// no model file, the stage that says what is missing, which gives way once a file is there.

#include "AIScreensFixture.h"

#include "Model/ToolIds.h"
#include "UI/AccessibilityWalk.h"
#include "UI/AI/ReceiptsReviewTable.h"
#include "UI/Stage/TwoPanelStage.h"

#include "App/AI/MeetingNotesModel.h"
#include "App/AI/ReceiptsModel.h"
#include "App/AI/SummarizeModel.h"
#include "App/AI/VideoChaptersModel.h"
#include "Support/ExternalTools.h"
#include "Support/PdfFixtures.h"
#include "Support/SpokenSentence.h"
#include "UI/Strips/GlassSegmented.h"
#include "Util/Format.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace {

// Drives the language tools through the main window with drops, keystrokes and clicks, then checks
// the visible text against the tool's model and the files it saves. A test that runs a tool first
// sets the scripted answer, opens the tool, lists its files and presses Ctrl+Return. It then waits
// for the tool's model to reach its end state and calls settle(), because the views refresh later
// than the model changes. Saved files are read back through the helper here, which gives empty
// bytes both for an empty file and for one that cannot be opened.
QByteArray contents(const QUrl &url)
{
    QFile file(url.toLocalFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(AIScreensTest, ASummaryIsEditedSavedAndShownAndAnEditBringsBackSave)
{
    // The responder ignores the request, so however the tool words or splits its prompts, the
    // result can be compared word for word.
    scripted.setResponder([](const ScriptedLanguageModel::Request &) { return QStringLiteral("The gist of it."); });
    open(QStringLiteral("ai.summarize"));
    EXPECT_TRUE(sees(QStringLiteral("Drop a document or recording to summarize")));
    dropFiles({writeFile(QStringLiteral("Report.txt"), "Sales grew in every region this quarter.")});
    EXPECT_TRUE(sees(QStringLiteral("Your summary appears here")));
    EXPECT_EQ(mainTitle(), QStringLiteral("Summarize"));

    // The same shortcut runs the tool here and saves further down; what it does follows the main
    // button, whose title is checked before each press.
    ctrlReturn();
    SummarizeModel &summarize = *model->toolModel<SummarizeModel>(ToolIds::aiSummarize);
    // The wait keeps the event loop turning, so the run can report back. The model is done before
    // the editor exists on screen, hence settle() before looking for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return summarize.isDone(); }, 60000));
    settle();
    auto *editor = shown<QPlainTextEdit>(QStringLiteral("textOutput.text"));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("The gist of it."));
    EXPECT_EQ(mainTitle(), QStringLiteral("Save summary"));

    // Typing goes into the model at once, and the editor keeps its focus while it does.
    editor->setFocus();
    // The typed text must land after the summary: the comparisons below expect it at the end, and
    // the later typing relies on the cursor staying there.
    editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor, " Edited.");
    // Read before settle(), so the model must already hold the typed text without waiting for a
    // refresh.
    EXPECT_EQ(summarize.result(), QStringLiteral("The gist of it. Edited."));
    settle();
    // The same pointer is expected after the refresh. A rebuilt editor would lose its focus and
    // cursor, and the typing further down would go to a widget that is gone.
    EXPECT_EQ(shown<QPlainTextEdit>(QStringLiteral("textOutput.text")), editor);

    ctrlReturn();
    settle();
    ASSERT_FALSE(summarize.savedURL().isEmpty());
    // The name comes from the source file without its extension: Report.txt gives "Report
    // summary.md".
    EXPECT_EQ(summarize.savedURL().fileName(), QStringLiteral("Report summary.md"));
    EXPECT_EQ(contents(summarize.savedURL()), QByteArray("The gist of it. Edited."));
    EXPECT_EQ(mainTitle(), QStringLiteral("Show in Files"));
    ASSERT_NE(shown<QAbstractButton>(QStringLiteral("textOutput.show")), nullptr);
    mainButton()->click();
    // Comparing with a list of one also rules out a second reveal from the same click.
    EXPECT_EQ(desktop.revealed, QList<QUrl>{summarize.savedURL()});

    // An edit the file lacks: "Save summary" returns and "Saved · Show" goes.
    QTest::keyClicks(editor, " Again.");
    settle();
    EXPECT_EQ(mainTitle(), QStringLiteral("Save summary"));
    EXPECT_EQ(shown<QAbstractButton>(QStringLiteral("textOutput.show")), nullptr);

    // Another length than the summary's: summarize again.
    auto *detailed = window->findChild<QWidget *>(QStringLiteral("summarizeStrip.length"));
    ASSERT_NE(detailed, nullptr);
    SummarizeOptions options = summarize.options();
    options.length = SummaryLength::detailed;
    // The options change on the model, not through the strip, so the strip has to follow. The text
    // on show still has an unsaved edit, yet a summary made at another length puts "Summarize
    // again" ahead of "Save summary".
    summarize.setOptions(options);
    settle();
    EXPECT_EQ(mainTitle(), QStringLiteral("Summarize again"));
    // Comparing with an empty list, not just asking for its size, makes a failure print the faults
    // themselves.
    EXPECT_EQ(accessibilityFaults(window.get()), QStringList());
}

TEST_F(AIScreensTest, AFailedSaveKeepsTheEditedSummaryAndSaysWhy)
{
    scripted.setResponder([](const ScriptedLanguageModel::Request &) { return QStringLiteral("Kept."); });
    open(QStringLiteral("ai.summarize"));
    dropFiles({writeFile(QStringLiteral("Notes.txt"), "Some notes.")});
    ctrlReturn();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->toolModel<SummarizeModel>(ToolIds::aiSummarize)->isDone(); }, 60000));
    settle();
    // Creating the QFile does not touch the disk, so the folder of the same path can still be
    // removed before the file is opened.
    QFile blocker(resultsRoot());
    // This has to come before the open, because a path that is still a directory cannot be opened
    // for writing.
    ASSERT_TRUE(QDir(resultsRoot()).removeRecursively());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the results folder belongs
    blocker.close();
    ctrlReturn();
    settle();
    // The sandbox lies outside the home folder, so the sentence names the folder by its whole path.
    const QString folder = QDir::cleanPath(resultsRoot()).split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QStringLiteral(" \u203A "));
    // arg() fills both %1 with the same folder text, in which the path's slashes have become
    // arrows: /a/b reads "a › b".
    EXPECT_TRUE(sees(QStringLiteral("Pellovane couldn't save into %1: %1 is a file, not a folder.").arg(folder)));
    EXPECT_EQ(shown<QPlainTextEdit>(QStringLiteral("textOutput.text"))->toPlainText(), QStringLiteral("Kept."));
    // The button still offers the save, so the user can try again once the folder is usable; the
    // summary itself is unchanged.
    EXPECT_EQ(mainTitle(), QStringLiteral("Save summary"));
}

TEST_F(AIScreensTest, ReceiptsAreReviewedEditedAndSavedAsASafeCsv)
{
    // The answer is chosen by what the prompt contains, not by the order of calls, so the receipts
    // may be read in either order. The bakery answer carries the two special cases of this test: a
    // vendor that starts with "=" and a blank total.
    scripted.setResponder([](const ScriptedLanguageModel::Request &request) {
        if (request.prompt.contains(QStringLiteral("Bakery")))
            return QStringLiteral(R"({"vendor": "=Corner Bakery", "date": "2024-05-02", "currency": "EUR",
                                     "subtotal": "", "tax": "", "total": "", "category": "Meals"})");
        return QStringLiteral(R"({"vendor": "Taxi", "date": "2024-05-03", "currency": "EUR", "subtotal": "",
                                 "tax": "", "total": "30.00", "category": "Travel"})");
    });
    const QString bakery = path(QStringLiteral("bakery.pdf"));
    const QString taxi = path(QStringLiteral("taxi.pdf"));
    // The page text has to contain "Bakery", since the responder looks for that word; the taxi
    // page must not.
    ASSERT_TRUE(PdfFixtures::writeDocument(bakery, PdfFixtures::textPages({QStringLiteral("Corner Bakery, coffee")})));
    ASSERT_TRUE(PdfFixtures::writeDocument(taxi, PdfFixtures::textPages({QStringLiteral("City Taxi, total 30.00")})));
    open(QStringLiteral("ai.receiptsToSheet"));
    dropFiles({bakery, taxi});
    EXPECT_EQ(mainTitle(), QStringLiteral("Read 2 receipts"));
    ctrlReturn();
    ReceiptsModel &receipts = *model->toolModel<ReceiptsModel>(ToolIds::aiReceiptsToSheet);
    // A read ends in review, not in done: the rows wait for the user's corrections before they are
    // saved.
    ASSERT_TRUE(QTest::qWaitFor([&] { return receipts.isReview(); }, 60000));
    settle();
    EXPECT_TRUE(sees(QStringLiteral("2 receipts")));
    // The bakery row is counted for its blank total. The taxi row also lacks subtotal and tax but
    // has a total, and it is not counted.
    EXPECT_TRUE(sees(QStringLiteral("1 need a look")));

    // Typing the missing total into its cell, keystroke by keystroke, with the editor kept throughout.
    auto *table = shown<ReceiptsReviewTable>(QStringLiteral("receiptsReviewTable"));
    ASSERT_NE(table, nullptr);
    // The rows' order is not assumed; the bakery is either row 0 or row 1 of the two.
    const int bakeryRow = receipts.rows().first().sourceName == QStringLiteral("bakery.pdf") ? 0 : 1;
    // Column 6 is the total, which the accessible text below confirms, so a change in the order of
    // the columns fails there first.
    const QModelIndex total = table->model()->index(bakeryRow, 6);
    EXPECT_EQ(table->model()->data(total, Qt::AccessibleTextRole).toString(), QStringLiteral("Total, blank"));
    EXPECT_FALSE(table->model()->flags(table->model()->index(0, 0)) & Qt::ItemIsEditable);
    table->setCurrentIndex(total);
    table->edit(total);
    settle();
    auto *cell = table->findChild<QLineEdit *>();
    ASSERT_NE(cell, nullptr);
    cell->setFocus();
    QTest::keyClicks(cell, "12.50");
    // The row has the value while the cell's editor is still open, with no Return pressed and no
    // focus lost.
    EXPECT_EQ(receipts.rows().at(bakeryRow).total, QStringLiteral("12.50"));
    // If a keystroke reset the table, the editor would close after the "1" and the rest of "12.50"
    // would be lost.
    EXPECT_EQ(table->findChild<QLineEdit *>(), cell);
    EXPECT_TRUE(cell->hasFocus());
    settle();
    EXPECT_TRUE(sees(QStringLiteral("Ready to save")));

    receipts.setOptions({ReceiptsOutput::csv});
    settle();
    EXPECT_EQ(mainTitle(), QStringLiteral("Save spreadsheet"));
    ctrlReturn();
    settle();
    ASSERT_FALSE(receipts.savedURL().isEmpty());
    EXPECT_EQ(receipts.savedURL().fileName(), QStringLiteral("Receipts.csv"));
    // Empty parts are skipped so that a newline at the end adds no line: one header and two
    // receipts make three.
    const QStringList lines = QString::fromUtf8(contents(receipts.savedURL())).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.first().split(u',').size(), 8);
    // The apostrophe in front keeps a spreadsheet program from taking the cell as a formula.
    EXPECT_TRUE(lines.join(u'\n').contains(QStringLiteral("'=Corner Bakery")));
    // The commas on both sides show that the typed total is a whole cell of its own, not part of a
    // longer value.
    EXPECT_TRUE(lines.join(u'\n').contains(QStringLiteral(",12.50,")));
    EXPECT_EQ(mainTitle(), QStringLiteral("Show in Files"));
    EXPECT_EQ(accessibilityFaults(window.get()), QStringList());
}

TEST_F(AIScreensTest, MeetingNotesSaveAsAWordDocumentAndChaptersAsText)
{
    // One responder serves both tools. The notes are told apart by the name of their schema, any
    // other schema gets the chapters, and a request without a schema gets plain text.
    scripted.setResponder([](const ScriptedLanguageModel::Request &request) {
        if (request.schema == QStringLiteral("GeneratedMeetingNotes"))
            return QStringLiteral(R"({"summary": "We planned the trip.", "decisions": ["Leave at nine"],
                                     "actionItems": [{"task": "Book the train", "owner": "Ana"}], "openQuestions": []})");
        if (request.schema)
            return QStringLiteral(R"({"titleIdeas": ["A trip"], "summary": "A short trip.",
                                     "chapters": [{"timestamp": "00:00", "title": "Start"}], "tags": ["trip"]})");
        return QStringLiteral("A short trip.");
    });
    const QString meeting = path(QStringLiteral("Standup.mp4"));
    // The clip is copied under a name of its own because both saved files are named after it:
    // "Standup notes.docx" and "Standup chapters.txt".
    ASSERT_TRUE(QFile::copy(SpokenSentence::videoClip(), meeting));

    open(QStringLiteral("ai.meetingNotes"));
    dropFiles({meeting});
    // On a busy machine the strip may come a while after the file is listed.
    GlassSegmented *format = nullptr;
    // The condition also stores the strip's control in `format`, so the pointer is set once the
    // wait succeeds.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (format = shown<GlassSegmented>(QStringLiteral("meetingNotesStrip.output"))) != nullptr; }, 20000));
    format->segment(QStringLiteral("docx"))->click();
    settle();
    EXPECT_EQ(mainTitle(), QStringLiteral("Take notes"));
    ctrlReturn();
    // Waiting for the end of the run, not for success, lets a failed run stop the wait at once;
    // the next check then prints the phase's message instead of a bare timeout.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->toolModel<MeetingNotesModel>(ToolIds::aiMeetingNotes)->isRunning(); }, 120000));
    ASSERT_TRUE(model->toolModel<MeetingNotesModel>(ToolIds::aiMeetingNotes)->isDone()) << model->toolModel<MeetingNotesModel>(ToolIds::aiMeetingNotes)->phase().message().toStdString();
    settle();
    EXPECT_EQ(mainTitle(), QStringLiteral("Save notes"));
    ctrlReturn();
    settle();
    const QUrl notes = model->toolModel<MeetingNotesModel>(ToolIds::aiMeetingNotes)->savedURL();
    EXPECT_EQ(notes.fileName(), QStringLiteral("Standup notes.docx"));
    // A .docx is a zip archive, so unzip's own test shows that the written file is whole. This
    // needs the unzip tool on the machine.
    EXPECT_TRUE(ExternalTools::run(QStringLiteral("unzip"), {QStringLiteral("-t"), notes.toLocalFile()}).ok());

    open(QStringLiteral("ai.videoChapters"));
    // The recording is still listed after the change of tool. Its length is optional and may come
    // later than the file, so it must be there before it is dereferenced below.
    ASSERT_TRUE(QTest::qWaitFor([this] { return model->files().first().durationSeconds.has_value(); }, 20000));
    settle();
    EXPECT_TRUE(sees(Format::duration(*model->files().first().durationSeconds)));
    ctrlReturn();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->toolModel<VideoChaptersModel>(ToolIds::aiVideoChapters)->isRunning(); }, 120000));
    ASSERT_TRUE(model->toolModel<VideoChaptersModel>(ToolIds::aiVideoChapters)->isDone()) << model->toolModel<VideoChaptersModel>(ToolIds::aiVideoChapters)->phase().message().toStdString();
    settle();
    EXPECT_EQ(mainTitle(), QStringLiteral("Save .txt"));
    ctrlReturn();
    settle();
    EXPECT_EQ(model->toolModel<VideoChaptersModel>(ToolIds::aiVideoChapters)->savedURL().fileName(), QStringLiteral("Standup chapters.txt"));
    EXPECT_FALSE(contents(model->toolModel<VideoChaptersModel>(ToolIds::aiVideoChapters)->savedURL()).isEmpty());
}

// Runs the common setup without writing a model file. As the setup clears the Models folder first,
// a file left by an earlier test cannot open the gate.
class NoModelFile : public AIScreensTest {
protected:
    void SetUp() override { SetUpWith(false); }
};

TEST_F(NoModelFile, TheStageSaysWhereTheFileGoesWithoutAStripThenShowsOnceItIsThere)
{
    open(QStringLiteral("ai.summarize"));
    ASSERT_NE(window->findChild<QWidget *>(QStringLiteral("summarizeStage")), nullptr);
    EXPECT_TRUE(sees(QStringLiteral("Needs a local language model.")));
    EXPECT_TRUE(sees(LanguageModelLocation::setupHint()));
    // findChild also finds hidden widgets, so null means the strip was not built at all, not
    // merely hidden.
    EXPECT_EQ(window->findChild<QWidget *>(QStringLiteral("summarizeStrip")), nullptr);
    EXPECT_EQ(accessibilityFaults(window.get()), QStringList());

    // The user adds a file and comes back to the window, which asks the gate again (the offscreen platform
    // cannot change the application's state, so the test asks as the window does on activation).
    const QString folder = LanguageModelLocation::defaultModelsFolder();
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(writeTinyModel(folder + QStringLiteral("/tiny.gguf")));
    services->recheckLanguageModel();
    // Finding the file and being able to load it are separate answers: once it is found, a build
    // that cannot load it still reports the model as unavailable, and the test is skipped.
    ASSERT_TRUE(QTest::qWaitFor([this] { return services->intelligenceBackend().modelFileFound(); }, 60000));
    settle();
    if (services->intelligence().unavailable())
        GTEST_SKIP() << "this build cannot load a language model file";
    EXPECT_TRUE(QTest::qWaitFor([this] { return sees(QStringLiteral("Drop a document or recording to summarize")); },
                                10000));
    EXPECT_FALSE(sees(QStringLiteral("Needs a local language model.")));
}

} // namespace
