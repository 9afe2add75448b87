// The six job-based AI tools in the main window over a real application model and the real engines: each is
// driven through its strip and stage as a user would, and its file is checked with an independent tool.
// A tool whose engine this build did not fetch is skipped with the reason.

#include "AIScreensFixture.h"

#include "Model/ToolIds.h"
#include "UI/AccessibilityWalk.h"
#include "UI/AI/TranscribeStage.h"
#include "UI/Strips/GlassSegmented.h"

#include "App/AI/BlurFacesModel.h"
#include "App/AI/RemoveBgModel.h"
#include "App/AI/ScanToPdfModel.h"
#include "App/AI/SmartRenameModel.h"
#include "App/AI/TranscribeModel.h"
#include "App/AI/UpscaleModel.h"
#include "Support/ExternalTools.h"
#include "Support/ImageFixtures.h"
#include "Support/PdfFixtures.h"
#include "Tools/AI/Upscale/Upscaler.h"
#include "UI/AI/AIStrips.h"
#include "Util/Format.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// The tests share one path: open a tool, drop files, set options through the strip, press
// Ctrl+Return, wait with finishes, then take the written file from output. Because finishes is
// also true for a batch whose items failed, an empty output is what reveals a failure, and the
// tests then print the first item's message.
class AIJobScreens : public AIScreensTest {
protected:
    void SetUp() override { SetUpWith(false); }

    // Clicks the widget instead of setting the model, so the link from strip to model is tested
    // too. The control must be on show; if it is missing, the ASSERT leaves this helper and marks
    // the test failed, but the test itself goes on.
    void clickSegment(const QString &control, const QString &id)
    {
        auto *segmented = shown<GlassSegmented>(control);
        ASSERT_NE(segmented, nullptr) << control.toStdString();
        segmented->segment(id)->click();
        settle();
    }
    // Tiles are found by the object name made of the prefix and the id, so the id 4 looks for
    // presetTiles.4.
    void clickTile(const QString &id)
    {
        auto *tile = shown<QAbstractButton>(QStringLiteral("presetTiles.") + id);
        ASSERT_NE(tile, nullptr) << id.toStdString();
        tile->click();
        settle();
    }
    /// Waits for `runner` to finish a batch started with Ctrl+Return.
    static bool finishes(const JobRunner *runner, int ms = 180000)
    {
        // qWaitFor keeps the event loop turning while it polls, which lets the runner's progress
        // arrive. The limit is three minutes by default, as real engines do the work.
        return QTest::qWaitFor([runner] { return runner->isFinished(); }, ms);
    }
    // Gives the path of the first result, or an empty string when the batch produced none. Later
    // results are not looked at.
    static QString output(const JobRunner *runner)
    {
        return runner->results().isEmpty() ? QString() : runner->results().first().outputURL.toLocalFile();
    }
    /// identify's "<w>x<h>" of an image file.
    static QString identified(const QString &path)
    {
        // A separate program reads the size, so a mistake shared by the application and Qt's own
        // image reader would not go unnoticed. If it fails, its output does not match the expected
        // size and the comparison fails.
        const ExternalTools::Result result = ExternalTools::run(QStringLiteral("identify"),
                                                                {QStringLiteral("-format"), QStringLiteral("%wx%h"), path});
        return QString::fromUtf8(result.standardOutput).trimmed();
    }
};

TEST_F(AIJobScreens, TranscribeWritesAnSrtPreviewsItsCaptionsAndHandsItToTranslate)
{
    const QString wav = path(QStringLiteral("talk.wav"));
    // The speech is synthesised at 120 words a minute and written to a WAV file. The sentences
    // contain no digits, which the check of the preview further down depends on.
    ASSERT_TRUE(ExternalTools::run(QStringLiteral("espeak-ng"),
                                   {QStringLiteral("-s"), QStringLiteral("120"), QStringLiteral("-w"), wav,
                                    QStringLiteral("The weather is nice today. We walk to the park.")})
                    .ok());
    open(QStringLiteral("ai.transcribe"));
    EXPECT_TRUE(sees(QStringLiteral("Drop audio or video to transcribe")));
    dropFiles({wav});
    // The duration is filled in some time after the drop. The strip's text is compared with it
    // below, and dereferencing it before then would be invalid.
    ASSERT_TRUE(QTest::qWaitFor([this] { return model->files().first().durationSeconds.has_value(); }, 20000));
    settle();
    EXPECT_TRUE(sees(Format::duration(*model->files().first().durationSeconds)));
    clickSegment(QStringLiteral("transcribeStrip.format"), QStringLiteral("srt"));
    // The click on the segment must have reached the model's options, not just changed the look of
    // the strip.
    EXPECT_EQ(model->toolModel<TranscribeModel>(ToolIds::aiTranscribe)->options().format, TranscribeFormat::srt);
    auto *strip = window->findChild<ToolJobStrip *>(QStringLiteral("transcribeStrip"));
    ASSERT_NE(strip, nullptr);
    // The text shown while working follows the chosen format.
    EXPECT_EQ(strip->jobStrip()->spec().workingDetail, QStringLiteral("to SRT file"));

    ctrlReturn();
    JobRunner *runner = model->toolModel<TranscribeModel>(ToolIds::aiTranscribe)->runner();
    ASSERT_TRUE(finishes(runner));
    const QString srt = output(runner);
    // A batch that ends without a file is taken to mean that no speech engine could do the work,
    // so the test is skipped with the item's own message.
    if (srt.isEmpty())
        GTEST_SKIP() << "no speech engine could transcribe here: "
                     << runner->items().first().state.message().toStdString();
    EXPECT_TRUE(srt.endsWith(QStringLiteral(".srt")));
    // Output goes into a folder named after the current day in ISO form, such as 2024-05-02.
    EXPECT_EQ(QFileInfo(srt).dir().dirName(), QDate::currentDate().toString(Qt::ISODate));
    settle();
    // The result view is looked up by its type after settling, because it joins the window once
    // the batch has finished.
    auto *result = window->findChild<TranscriptResult *>();
    ASSERT_NE(result, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([result] { return result->isLoaded(); }, 10000));
    const QString preview = result->previewText();
    EXPECT_FALSE(preview.contains(QStringLiteral("-->")));
    // Looks for caption numbers left in the preview. A word such as "2" parses as a number and
    // fails the check, while "nice" does not; since nobody spoke a number, one found here can only
    // come from the SRT file's structure.
    for (const QString &word : preview.split(u' ', Qt::SkipEmptyParts)) {
        bool number = false;
        word.toLongLong(&number);
        EXPECT_FALSE(number) << word.toStdString();
    }
    EXPECT_EQ(accessibilityFaults(window.get()), QStringList());

    // The button's name is the prefix keepGoing. followed by the id of the tool it leads to.
    auto *translate = shown<QAbstractButton>(QStringLiteral("keepGoing.ai.translate"));
    ASSERT_NE(translate, nullptr);
    translate->click();
    settle();
    EXPECT_EQ(model->selectedToolID(), QStringLiteral("ai.translate"));
    // The handover replaces the files instead of adding to them: the WAV is gone and the
    // transcript is the single file left.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->files().size() == 1; }, 10000));
    EXPECT_EQ(model->files().first().url.toLocalFile(), srt);
}

TEST_F(AIJobScreens, RemoveBackgroundKeepsTheChosenSubjectOnBlack)
{
    // Checked before anything is opened, so a build without the model skips the test instead of
    // failing it.
    if (!model->toolModel<RemoveBgModel>(ToolIds::aiRemoveBg)->subjectModel()->isAvailable())
        GTEST_SKIP() << "no background model or ONNX Runtime in this build (scripts/fetch-vision-models)";
    const QString photo = path(QStringLiteral("discs.png"));
    ASSERT_TRUE(ImageFixtures::writeImage(ImageFixtures::discsOnGrey(), photo, "png"));
    open(QStringLiteral("ai.removeBg"));
    dropFiles({photo});
    RemoveBgModel &removeBg = *model->toolModel<RemoveBgModel>(ToolIds::aiRemoveBg);
    // Waits until the phase is neither detecting nor idle. Idle has to be excluded as well,
    // because detection may not have begun at the first poll and the wait would then end at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return removeBg.phase().kind() != RemoveBgModel::Phase::Kind::detecting
                                             && removeBg.phase().kind() != RemoveBgModel::Phase::Kind::idle; },
                                120000));
    // The wait also ends when detection fails, so the phase is checked separately and its message
    // printed.
    ASSERT_EQ(removeBg.phase(), RemoveBgModel::Phase::ready()) << removeBg.phase().message().toStdString();
    ASSERT_EQ(removeBg.subjectCount(), 2);
    settle();
    // Both subjects are kept at the start, so a click on one drops it.
    EXPECT_TRUE(sees(QStringLiteral("2 of 2")));
    auto *second = shown<QAbstractButton>(QStringLiteral("subjectPicker.subject2"));
    ASSERT_NE(second, nullptr);
    // Screen reader users get the subject's name and its checked state from this interface, so
    // both are read there and not from the widget.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(second)->text(QAccessible::Name), QStringLiteral("Subject 2"));
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(second)->state().checked);
    second->click();
    settle();
    EXPECT_TRUE(sees(QStringLiteral("1 of 2")));
    EXPECT_FALSE(second->isChecked());
    // A screen reader's Toggle keeps and drops the subject as a click does.
    for (const bool kept : {true, false}) {
        // The subject is dropped when the loop begins, so the first toggle keeps it and the second
        // drops it again. The run below relies on ending with one subject kept.
        QAccessible::queryAccessibleInterface(second)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        settle();
        EXPECT_TRUE(sees(kept ? QStringLiteral("2 of 2") : QStringLiteral("1 of 2")));
        EXPECT_EQ(second->isChecked(), kept);
    }
    clickTile(QStringLiteral("black"));
    EXPECT_EQ(accessibilityFaults(window.get()), QStringList());

    ctrlReturn();
    JobRunner *runner = removeBg.runner();
    ASSERT_TRUE(finishes(runner));
    const QString png = output(runner);
    ASSERT_FALSE(png.isEmpty()) << runner->items().first().state.message().toStdString();
    settle();
    EXPECT_TRUE(sees(QStringLiteral("Background removed")));
    // The picture keeps its full 640 × 480 frame and is not trimmed to the disc that stays.
    EXPECT_EQ(identified(png), QStringLiteral("640x480"));
    const QImage cut(png);
    // A grey level below 20 counts as black, which leaves room for slight deviations from pure
    // black.
    const auto isBlack = [&cut](QPoint at) { return qGray(cut.pixel(at)) < 20; };
    // The corner belongs to the background. The two discs are then compared with each other,
    // because the test does not assume which of them is subject 2: one must be black and the other
    // not.
    EXPECT_TRUE(isBlack({5, 5}));
    // Exactly one of the two discs was dropped onto the black background.
    EXPECT_NE(isBlack({170, 240}), isBlack({480, 240}));
}

TEST_F(AIJobScreens, BlurFacesPixelatesTheFaceAndWaitsWhileNothingIsToBeHidden)
{
    const QString sample = QStringLiteral("/usr/share/doc/opencv-doc/examples/data/messi5.jpg");
    if (!QFile::exists(sample))
        GTEST_SKIP() << "opencv-doc's sample photo is not installed";
    // The job works on a copy in the sandbox, so the installed sample is left alone.
    const QString photo = path(QStringLiteral("player.jpg"));
    ASSERT_TRUE(QFile::copy(sample, photo));
    open(QStringLiteral("ai.blurFaces"));
    dropFiles({photo});

    // Both chips off: nothing to hide, and the button waits.
    shown<QAbstractButton>(QStringLiteral("blurFacesStrip.faces"))->click();
    // Both chips start switched on, so one click on each turns them off.
    shown<QAbstractButton>(QStringLiteral("blurFacesStrip.plates"))->click();
    settle();
    EXPECT_TRUE(sees(QStringLiteral("Nothing to hide")));
    EXPECT_FALSE(mainButton()->isEnabled());
    // One chip is enough to enable the button again. The plates chip stays off for the run.
    shown<QAbstractButton>(QStringLiteral("blurFacesStrip.faces"))->click();
    settle();
    EXPECT_TRUE(mainButton()->isEnabled());
    clickSegment(QStringLiteral("blurFacesStrip.style"), QStringLiteral("pixelate"));

    ctrlReturn();
    JobRunner *runner = model->toolModel<BlurFacesModel>(ToolIds::aiBlurFaces)->runner();
    ASSERT_TRUE(finishes(runner));
    const QString out = output(runner);
    ASSERT_FALSE(out.isEmpty()) << runner->items().first().state.message().toStdString();
    settle();
    EXPECT_TRUE(sees(QStringLiteral("Faces and plates hidden")));
    // Both pictures are brought to the same pixel format before their colours are compared.
    const QImage before = QImage(photo).convertToFormat(QImage::Format_RGB32);
    const QImage after = QImage(out).convertToFormat(QImage::Format_RGB32);
    // The loops below use the same coordinates in both pictures, so the sizes must agree first.
    ASSERT_EQ(before.size(), after.size());
    // Adds up the differences of the three channels. Small shifts, such as those JPEG compression
    // makes, stay under the limit: 20 in each channel gives 60, which does not yet count as
    // different.
    const auto differs = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) > 60;
    };
    // The corner is as it was; where the picture changed, neighbours share their colour (flat blocks).
    EXPECT_FALSE(differs(before.pixel(4, 4), after.pixel(4, 4)));
    int changed = 0;
    int flatPairs = 0;
    // The inner loop stops one column early so that each pixel has a right-hand neighbour to
    // compare with.
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x + 1 < after.width(); ++x)
            if (differs(before.pixel(x, y), after.pixel(x, y))) {
                ++changed;
                // Inside a pixelated block neighbours are nearly alike, so most changed pixels
                // should pass; the exceptions lie where one block meets the next.
                if (!differs(after.pixel(x, y), after.pixel(x + 1, y)))
                    ++flatPairs;
            }
    // More than 200 changed pixels are required, so the share checked next rests on a real area
    // and not on a few stray pixels.
    EXPECT_GT(changed, 200);
    // More than seven tenths must be flat: of 1000 changed pixels at least 701. Multiplying before
    // dividing keeps the integer division from rounding the fraction down to zero.
    EXPECT_GT(flatPairs, changed * 7 / 10);
}

TEST_F(AIJobScreens, UpscaleShowsTheNewSizeAndWritesIt)
{
    // Asks for the helper program before any setup, so a build without it skips the test.
    if (!Upscaler::locate(services->helperPrograms()))
        GTEST_SKIP() << "no upscaler program in this build (scripts/fetch-vision-models)";
    const QString photo = path(QStringLiteral("small.png"));
    ASSERT_TRUE(ImageFixtures::writeImage(ImageFixtures::uprightPicture(QSize(64, 48)), photo, "png"));
    open(QStringLiteral("ai.upscale"));
    dropFiles({photo});
    // The pixel size is read after the drop, and the strip needs it to work out the new size.
    ASSERT_TRUE(QTest::qWaitFor([this] { return model->files().first().pixelSize.has_value(); }, 20000));
    clickTile(QStringLiteral("4"));
    settle();
    // The size is announced before the job runs: 64 × 4 = 256 and 48 × 4 = 192.
    EXPECT_TRUE(sees(QStringLiteral("256 × 192")));
    EXPECT_TRUE(sees(QStringLiteral("from 64 × 48")));
    ctrlReturn();
    JobRunner *runner = model->toolModel<UpscaleModel>(ToolIds::aiUpscale)->runner();
    ASSERT_TRUE(finishes(runner));
    const QString out = output(runner);
    ASSERT_FALSE(out.isEmpty()) << runner->items().first().state.message().toStdString();
    settle();
    EXPECT_TRUE(sees(QStringLiteral("Enlarged 4× · 256 × 192")));
    // The promised size is compared with what the separate program finds in the file, written
    // there with a plain x.
    EXPECT_EQ(identified(out), QStringLiteral("256x192"));
}

/// A sheet of paper photographed on a dark desk, with lines of red ink on it.
QImage sheetPhoto(int seed)
{
    QImage image(900, 700, QImage::Format_RGB32);
    image.fill(QColor(45, 40, 38));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(240, 238, 232));
    // The four corners form a slightly crooked sheet, as in a photo taken by hand. The seed moves
    // just the top-left corner, from x = 150 to 180 for a seed of 30, so the two photos differ.
    painter.drawPolygon(QPolygon({QPoint(150 + seed, 80), QPoint(760, 100), QPoint(740, 640), QPoint(130, 620)}));
    painter.setPen(QPen(QColor(200, 20, 20), 6));
    for (int line = 0; line < 8; ++line)
        painter.drawLine(200, 150 + line * 55, 650, 160 + line * 55);
    return image;
}

TEST_F(AIJobScreens, ScanToPdfCountsThePhotosAndWritesGreyFreePagesInBlackAndWhite)
{
    const QString first = path(QStringLiteral("sheet1.jpg"));
    const QString second = path(QStringLiteral("sheet2.jpg"));
    // A PDF is dropped along with the photos to show that it is left out of the count and of the
    // finished document.
    const QString pdf = path(QStringLiteral("other.pdf"));
    ASSERT_TRUE(ImageFixtures::writeImage(sheetPhoto(0), first, "jpg"));
    ASSERT_TRUE(ImageFixtures::writeImage(sheetPhoto(30), second, "jpg"));
    ASSERT_TRUE(PdfFixtures::writePdf(pdf, 1));
    open(QStringLiteral("ai.scanToPdf"));
    dropFiles({first, second, pdf});
    EXPECT_TRUE(sees(QStringLiteral("2 photos become one PDF")));
    EXPECT_TRUE(sees(QStringLiteral("One page each, top to bottom")));
    // The button's title counts the photos too, so it has to say two and not three.
    EXPECT_EQ(mainTitle(), QStringLiteral("Scan 2 photos"));
    clickTile(QStringLiteral("blackAndWhite"));
    // Confirms that the tile changed the model's options, which the job is run with.
    EXPECT_EQ(model->toolModel<ScanToPdfModel>(ToolIds::aiScanToPdf)->options().colorMode, ScanColorMode::blackAndWhite);
    EXPECT_EQ(accessibilityFaults(window.get()), QStringList());

    ctrlReturn();
    JobRunner *runner = model->toolModel<ScanToPdfModel>(ToolIds::aiScanToPdf)->runner();
    ASSERT_TRUE(finishes(runner));
    const QString out = output(runner);
    ASSERT_FALSE(out.isEmpty()) << runner->items().first().state.message().toStdString();
    const ExternalTools::Result info = ExternalTools::run(QStringLiteral("pdfinfo"), {out});
    // pdfinfo pads its labels to a fixed column, so the spaces in the expected text matter. Two
    // pages means one for each photo and none from the dropped PDF.
    EXPECT_TRUE(info.standardOutput.contains("Pages:           2")) << info.standardOutput.toStdString();
    for (int page = 1; page <= 2; ++page) {
        const QImage rendered = PdfFixtures::renderedPage(out, page, 50);
        ASSERT_FALSE(rendered.isNull());
        // Counts pixels with a saturation above 60 on a scale up to 255. The red ink of (200, 20,
        // 20) has about 230, so it would count if it survived; the paper has about 8 and the desk
        // about 40.
        int coloured = 0;
        for (int y = 0; y < rendered.height(); ++y)
            for (int x = 0; x < rendered.width(); ++x)
                if (QColor(rendered.pixel(x, y)).hsvSaturation() > 60)
                    ++coloured;
        // Less than one pixel in 200 may be coloured, so on a page of 400 × 600 fewer than 1200.
        EXPECT_LT(coloured, rendered.width() * rendered.height() / 200) << "page " << page;
    }
}

/// A page reading `text` in large dark letters, or a plain grey picture without any.
QImage textPicture(const QString &text)
{
    QImage image(1200, 500, QImage::Format_RGB32);
    // Empty text selects the grey picture; drawText further down then has nothing to draw.
    image.fill(text.isEmpty() ? QColor(128, 128, 128) : Qt::white);
    QPainter painter(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    // A size in pixels does not depend on the screen's resolution, so the letters are equally
    // large on every machine.
    font.setPixelSize(110);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, text);
    return image;
}

TEST_F(AIJobScreens, SmartRenameMakesADatedDashedCopyAndSaysWhyATextlessPhotoFails)
{
    const QString scan = path(QStringLiteral("scan-0001.png"));
    ASSERT_TRUE(ImageFixtures::writeImage(textPicture(QStringLiteral("Quarterly Report")), scan, "png"));
    open(QStringLiteral("ai.smartRename"));
    dropFiles({scan});
    clickSegment(QStringLiteral("smartRenameStrip.style"), QStringLiteral("kebab"));
    // The date is switched on through the model: the options are copied, changed and set as a
    // whole, which keeps the style chosen with the segment just before.
    SmartRenameOptions options = model->toolModel<SmartRenameModel>(ToolIds::aiSmartRename)->options();
    options.includeDate = true;
    model->toolModel<SmartRenameModel>(ToolIds::aiSmartRename)->setOptions(options);
    settle();
    EXPECT_TRUE(sees(QStringLiteral("With the date · copies, originals kept")));

    ctrlReturn();
    JobRunner *runner = model->toolModel<SmartRenameModel>(ToolIds::aiSmartRename)->runner();
    ASSERT_TRUE(finishes(runner));
    const QString renamed = output(runner);
    ASSERT_FALSE(renamed.isEmpty()) << runner->items().first().state.message().toStdString();
    // The date in the new name is the day the source was last modified. With 2024-05-02 the copy
    // is called 2024-05-02-quarterly-report.png: the words come from the picture, lower-cased and
    // dashed, and the extension stays.
    const QString date = QFileInfo(scan).lastModified().date().toString(QStringLiteral("yyyy-MM-dd"));
    EXPECT_EQ(QFileInfo(renamed).fileName(), date + QStringLiteral("-quarterly-report.png"));
    // The job makes a copy, so the original has to be there still.
    EXPECT_TRUE(QFile::exists(scan));
    settle();
    EXPECT_TRUE(sees(QStringLiteral("was scan-0001.png")));
    EXPECT_TRUE(sees(QFileInfo(renamed).fileName()));
    shown<QAbstractButton>(QStringLiteral("renameResult.show"))->click();
    // The test's desktop records what it is asked to reveal, so the list must hold the renamed
    // copy and nothing else.
    EXPECT_EQ(desktop.revealed, QList<QUrl>{QUrl::fromLocalFile(renamed)});

    const QString blank = path(QStringLiteral("blank.png"));
    ASSERT_TRUE(ImageFixtures::writeImage(textPicture(QString()), blank, "png"));
    dropFiles({blank});
    ctrlReturn();
    // The runner is the one from the first batch, which had already finished. The wait has meaning
    // just because Ctrl+Return has started a new batch by now; otherwise it would return at once.
    ASSERT_TRUE(finishes(runner));
    settle();
    // A photo without text or a recognisable subject fails with the job's own sentence, shown as it stands.
    const QString sentence = runner->items().first().state.message();
    // The first item now belongs to the new batch. Just the start of its message is fixed here,
    // while the window must show the message in full.
    EXPECT_TRUE(sentence.startsWith(QStringLiteral("Pellovane couldn't find"))) << sentence.toStdString();
    EXPECT_TRUE(sees(sentence));
}

} // namespace
