// Renders the AI screens in each state reachable without a vision or speech engine, light and dark, into
// <build>/gallery/ai-<state>-<scheme>.png for a person to look at, walking the window as a screen reader
// would in each state.

#include "AIScreensFixture.h"

#include "Model/ToolIds.h"
#include "UI/AccessibilityWalk.h"
#include "UI/ViewsCaughtUp.h"
#include "UI/AI/TranscribeStage.h"
#include "UI/Strips/OptionsButton.h"

#include "App/AI/ReceiptsModel.h"
#include "App/AI/SummarizeModel.h"
#include "DesignSystem/Appearance.h"
#include "DesignSystem/Kit/PopoverLayer.h"
#include "Support/ImageFixtures.h"
#include "Support/PdfFixtures.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// The folder sits beside the directory of the test program, not the working directory, so the
// pictures land in the same place wherever the tests are started from.
QString galleryFolder()
{
    const QString path = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../gallery"));
    QDir().mkpath(path);
    return path;
}

/// Saves `widget` in both schemes as ai-<state>-<scheme>.png.
void capture(QWidget *widget, const QString &state)
{
    // Light is taken first and dark second. The widget is put back to light after the loop, so the
    // next state starts from the same scheme.
    for (const bool dark : {false, true}) {
        widget->setPalette(pv::Appearance::makePalette(dark));
        // The grab comes after both waits; taken earlier it could catch the widget halfway through
        // the change of palette.
        AIScreensTest::settle();
        waitForPictures();
        const QString path = QStringLiteral("%1/ai-%2-%3.png")
                                 .arg(galleryFolder(), state, dark ? QStringLiteral("dark") : QStringLiteral("light"));
        // A failed save leaves this function at once and marks the test as failed, but the caller
        // carries on with its next state.
        ASSERT_TRUE(widget->grab().toImage().save(path)) << path.toStdString();
    }
    widget->setPalette(pv::Appearance::makePalette(false));
    AIScreensTest::settle();
    waitForPictures();
}

class AIGallery : public AIScreensTest {
protected:
    // Walks the window for accessibility faults once, then saves both pictures. The comparison
    // with an empty list prints the faults found, and being an EXPECT it still lets the pictures
    // be taken, which helps to see what is wrong.
    void shoot(const QString &state)
    {
        settle();
        waitForPictures();
        EXPECT_EQ(accessibilityFaults(window.get()), QStringList()) << state.toStdString();
        capture(window.get(), state);
    }
    // Pictures a tool with its options popover open. The popover is opened with a real mouse click
    // on the strip's button and dismissed afterwards, so it does not cover the states that follow.
    void withOptions(const QString &state)
    {
        auto *options = shown<OptionsButton>(QStringLiteral("controlStrip.options"));
        ASSERT_NE(options, nullptr) << state.toStdString();
        QTest::mouseClick(options, Qt::LeftButton, {}, options->rect().center());
        settle();
        waitForPictures();
        shoot(state);
        // The popover may already be gone by now, hence the test for null.
        if (options->popover())
            options->popover()->dismiss();
        settle();
        waitForPictures();
    }
};

TEST_F(AIGallery, TheTextToolsAndTheJobToolsWithoutEngines)
{
    // One responder serves both text tools. A request with a schema wants fields, so it gets a
    // JSON receipt; one without gets a Markdown summary. The blank tax and total take a receipt
    // with missing values into the review.
    scripted.setResponder([](const ScriptedLanguageModel::Request &request) {
        if (request.schema)
            return QStringLiteral(R"({"vendor": "Corner Bakery", "date": "2024-05-02", "currency": "EUR",
                                     "subtotal": "40.00", "tax": "", "total": "", "category": "Meals"})");
        return QStringLiteral("## Summary\n\nSales grew in every region this quarter, led by the north.\n\n"
                              "- New customers: 120\n- Returning customers: 85%\n");
    });
    // A fixed size keeps the pictures comparable from one run to the next.
    window->resize(1240, 780);
    open(QStringLiteral("ai.summarize"));
    shoot(QStringLiteral("summarize-empty"));
    dropFiles({writeFile(QStringLiteral("Quarterly report.txt"), "Sales grew in every region this quarter.")});
    shoot(QStringLiteral("summarize-idle"));
    // Ctrl+Return has two meanings here: it starts the summary from the idle state, and pressed
    // again once the summary is done it leads to the saved state.
    ctrlReturn();
    // An ASSERT, because the done and saved pictures make no sense if the summary never arrives
    // within 60 seconds.
    ASSERT_TRUE(QTest::qWaitFor([this] { return model->toolModel<SummarizeModel>(ToolIds::aiSummarize)->isDone(); }, 60000));
    shoot(QStringLiteral("summarize-done"));
    ctrlReturn();
    shoot(QStringLiteral("summarize-saved"));

    // The long file name shows how the row copes with text that may not fit.
    const QString bakery = path(QStringLiteral("bakery receipt with a rather long name 2024-05-02.pdf"));
    ASSERT_TRUE(PdfFixtures::writeDocument(bakery, PdfFixtures::textPages({QStringLiteral("Corner Bakery")})));
    open(QStringLiteral("ai.receiptsToSheet"));
    dropFiles({bakery});
    shoot(QStringLiteral("receipts-idle"));
    ctrlReturn();
    // The receipts tool stops for the user to look over the fields, so the wait is for the review
    // and not for a finished job.
    ASSERT_TRUE(QTest::qWaitFor([this] { return model->toolModel<ReceiptsModel>(ToolIds::aiReceiptsToSheet)->isReview(); }, 60000));
    shoot(QStringLiteral("receipts-review"));

    QStringList photos;
    for (int i = 1; i <= 3; ++i) {
        photos << path(QStringLiteral("page %1.png").arg(i));
        ASSERT_TRUE(ImageFixtures::writeImage(ImageFixtures::uprightPicture(QSize(320, 240)), photos.last(), "png"));
    }
    // From here on no job is started: the tools are opened, some are given files, and they are
    // pictured as they stand. Each tool is opened before its files are dropped, since the drop
    // goes to the tool on show.
    open(QStringLiteral("ai.scanToPdf"));
    dropFiles(photos);
    shoot(QStringLiteral("scan-pages"));
    open(QStringLiteral("ai.upscale"));
    dropFiles({photos.first()});
    shoot(QStringLiteral("upscale-idle"));
    open(QStringLiteral("ai.blurFaces"));
    shoot(QStringLiteral("blurFaces-idle"));
    open(QStringLiteral("ai.smartRename"));
    // Saves just the picture with the popover open; transcribe below gets a plain picture as well.
    withOptions(QStringLiteral("smartRename-options"));
    open(QStringLiteral("ai.removeBg"));
    shoot(QStringLiteral("removeBg-one"));
    open(QStringLiteral("ai.transcribe"));
    shoot(QStringLiteral("transcribe-idle"));
    withOptions(QStringLiteral("transcribe-options"));
}

TEST_F(AIGallery, TheTranscriptResult)
{
    // Two captions with numbers and time lines, so that the preview has something to strip.
    const QString srt = writeFile(QStringLiteral("Interview.srt"),
                                  "1\n00:00:00,000 --> 00:00:02,500\nThanks for coming in today.\n\n"
                                  "2\n00:00:02,500 --> 00:00:05,000\nLet's start with the plans for spring.\n");
    // The recording itself is never created; the result view is given an item that describes it.
    const FileItem source(QUuid::createUuid(), QUrl::fromLocalFile(path(QStringLiteral("Interview.m4a"))),
                          FileKind::audio, 48000);
    // The tools offered as next steps. Both ids must be in the catalogue, because the lookups are
    // dereferenced directly. The callback for choosing one does nothing.
    QList<Tool> tools{*ToolCatalog::tool(QStringLiteral("ai.summarize")), *ToolCatalog::tool(QStringLiteral("ai.translate"))};
    TranscriptResult result({desktop, services->thumbnails(), services->waveforms()},
                            {QUrl::fromLocalFile(srt), 120}, source, tools, [](const Tool &) {});
    result.resize(900, 560);
    result.show();
    // The view loads the captions after it is built, so its preview is read once isLoaded turns
    // true.
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.isLoaded(); }, 10000));
    // Caption numbers and times are gone and the two captions are joined by a space.
    EXPECT_EQ(result.previewText(), QStringLiteral("Thanks for coming in today. Let's start with the plans for spring."));
    // The view stands alone here, outside the main window, so the walk starts at the view itself.
    EXPECT_EQ(accessibilityFaults(&result), QStringList());
    capture(&result, QStringLiteral("transcript-result"));
}

// Derives from AIScreensTest and not from AIGallery, so it has no shoot helper; its test makes the
// accessibility check and calls capture itself.
class AIGalleryNoModel : public AIScreensTest {
protected:
    void SetUp() override { SetUpWith(false); }
};

TEST_F(AIGalleryNoModel, TheUnavailableNotice)
{
    window->resize(1240, 780);
    // Opening the tool is enough to bring up the notice: no file is dropped and no job is started.
    open(QStringLiteral("ai.meetingNotes"));
    EXPECT_EQ(accessibilityFaults(window.get()), QStringList());
    capture(window.get(), QStringLiteral("unavailable"));
}

} // namespace
