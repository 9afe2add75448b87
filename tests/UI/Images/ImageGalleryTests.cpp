// Renders the image and PDF watermark screens in each state, light and dark, into
// <build>/gallery/images-<state>-<scheme>.png for a person to look at. It asserts that every state was reached
// and drawn, and that a screen reader walking the window in each state finds every painted text named.
#include "UI/Images/ImageScreensFixture.h"

#include "Model/ToolIds.h"
#include "UI/AccessibilityWalk.h"
#include "UI/ViewsCaughtUp.h"
#include "UI/Editors/WatermarkEditor.h"
#include "UI/Strips/StripChip.h"

#include "App/ToolModels/ImageConvertModel.h"
#include "App/ToolModels/ImageWatermarkModel.h"
#include "DesignSystem/Appearance.h"
#include "Support/ImageFixtures.h"

#include <QDir>
#include <QPdfWriter>
#include <QPainter>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Both tests walk one window through a chain of states, each built on the state before it, and
// hand every state's name to capture(), which checks the accessibility walk and then saves two
// pictures. tool() chains the empty, queued and options states for one tool and ends with an empty
// queue, so its calls can follow one another. The ASSERT macros inside these helpers end only the
// helper they stand in.
class ImageGallery : public ImageScreensTest {
protected:
    static QString folder()
    {
        const QString path = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../gallery"));
        // mkpath() also succeeds when the directory is already there, so folder() can run for
        // every picture saved.
        QDir().mkpath(path);
        return path;
    }

    /// Saves the window in both schemes as images-<state>-<scheme>.png, after walking it as a screen reader would.
    void capture(const QString &state)
    {
        settle();
        waitForPictures();
        // An EXPECT, so the pictures are still saved when the walk finds faults, and the failure
        // prints the list of them.
        EXPECT_EQ(accessibilityFaults(window.get()), QStringList()) << state.toStdString();
        for (const bool dark : {false, true}) {
            window->setPalette(pv::Appearance::makePalette(dark));
            settle();
            waitForPictures();
            // State "compress-empty" in the light pass gives images-compress-empty-light.png. All
            // three values go into one arg() call, so a percent sign in the folder's path is not
            // taken for a place marker.
            const QString file =
                QStringLiteral("%1/images-%2-%3.png").arg(folder(), state, dark ? QStringLiteral("dark") : QStringLiteral("light"));
            ASSERT_TRUE(window->grab().toImage().save(file)) << file.toStdString();
        }
        // The loop ends on dark, so the light palette is put back for the next state's walk.
        window->setPalette(pv::Appearance::makePalette(false));
        settle();
        waitForPictures();
    }

    /// Empty, two files queued and the options panel of `toolId`.
    void tool(const QString &toolId, const QString &name, const QStringList &files)
    {
        open(toolId);
        settle();
        waitForPictures();
        capture(name + QStringLiteral("-empty"));
        dropPictures(files);
        capture(name + QStringLiteral("-queued"));
        ASSERT_NE(openOptions(), nullptr) << toolId.toStdString();
        capture(name + QStringLiteral("-options"));
        closeOptions();
        // Files left here would show in the next tool's empty picture, and would upset the wait in
        // dropPictures(), which needs the queue to be exactly as long as the dropped list.
        model->clearFiles();
        settle();
        waitForPictures();
    }
};

TEST_F(ImageGallery, EveryImageToolStageStripAndPanel)
{
    const QStringList two{ImageFixtures::makeJpeg(path(QStringLiteral("g1.jpg")), {}, QSize(1600, 1200)),
                          ImageFixtures::makeJpeg(path(QStringLiteral("g2.jpg")), {}, QSize(1200, 1600))};
    tool(QStringLiteral("image.compress"), QStringLiteral("compress"), two);
    tool(QStringLiteral("image.convert"), QStringLiteral("convert"), two);
    tool(QStringLiteral("image.resize"), QStringLiteral("resize"), two);
    tool(QStringLiteral("image.stripMetadata"), QStringLiteral("metadata"), two);

    // Convert with PNG chosen: no quality slider.
    open(QStringLiteral("image.convert"));
    dropPictures(two);
    clickTile(QStringLiteral("png"));
    ASSERT_NE(openOptions(), nullptr);
    capture(QStringLiteral("convert-options-png"));
    closeOptions();

    // A batch under way: the strip's running face and the stage's queue.
    model->toolModel<ImageConvertModel>(ToolIds::imageConvert)->start(model->files());
    // Taken before finishes(), which waits for the batch to end.
    capture(QStringLiteral("convert-running"));
    ASSERT_TRUE(finishes(model->toolModel<ImageConvertModel>(ToolIds::imageConvert)->runner()));
    capture(QStringLiteral("convert-done"));
}

TEST_F(ImageGallery, TheWatermarkEditors)
{
    open(QStringLiteral("image.watermark"));
    settle();
    waitForPictures();
    capture(QStringLiteral("watermark-empty"));
    dropPictures({ImageFixtures::makeJpeg(path(QStringLiteral("w1.jpg")), {}, QSize(1600, 1200))});
    auto *editor = shown<WatermarkEditor>(QStringLiteral("imageWatermarkEditor"));
    ASSERT_NE(editor, nullptr);
    // dropPictures() waits for the pixel size, not for the editor's photo. If the photo is already
    // there, a new spy would have missed its signal and would wait the full ten seconds.
    if (editor->photo().isNull()) {
        ASSERT_TRUE(QSignalSpy(editor, &WatermarkEditor::fileRead).wait(10000));
    }
    capture(QStringLiteral("watermark-one"));
    model->toolModel<ImageWatermarkModel>(ToolIds::imageWatermark)->setLogo(QUrl::fromLocalFile(solidPng(QStringLiteral("logo.png"), QColor(40, 90, 220), {160, 60})));
    capture(QStringLiteral("watermark-logo"));
    click(shown<StripChip>(QStringLiteral("imageWatermarkStrip.text")));
    capture(QStringLiteral("watermark-text"));
    editor->startEditingText();
    capture(QStringLiteral("watermark-inline"));
    editor->commitEditingText();
    // dropPictures() does not fit here: it waits for as many files as were dropped, and w1.jpg is
    // already queued.
    drag({QUrl::fromLocalFile(ImageFixtures::makeJpeg(path(QStringLiteral("w2.jpg")), {}, QSize(1200, 1600))),
          QUrl::fromLocalFile(ImageFixtures::makeJpeg(path(QStringLiteral("w3.jpg")), {}, QSize(1600, 900)))},
         true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->files().size() >= 2; }, 10000));
    settle();
    waitForPictures();
    capture(QStringLiteral("watermark-batch"));

    model->clearFiles();
    open(QStringLiteral("pdf.watermark"));
    settle();
    waitForPictures();
    capture(QStringLiteral("pdfwatermark-empty"));
    const QString doc = path(QStringLiteral("doc.pdf"));
    {
        // The scope ends the painter first and then the writer, so the PDF is complete on disk
        // before it is dropped.
        QPdfWriter writer(doc);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter(&writer);
        // At the writer's default 1200 units to the inch, this is a sixth of an inch across and a
        // third of an inch down.
        painter.drawText(QPointF(200, 400), QStringLiteral("A page of text"));
    }
    dropPictures({doc});
    click(shown<StripChip>(QStringLiteral("pdfWatermarkStrip.text")));
    capture(QStringLiteral("pdfwatermark-text"));
}

} // namespace
