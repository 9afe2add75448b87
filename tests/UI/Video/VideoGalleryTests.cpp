// Renders the video screens in each state, light and dark, into <build>/gallery/video-<state>-<scheme>.png for a
// person to look at, with a contact sheet per scheme. It asserts that every state was reached and drawn, and that
// a screen reader walking the window in each state finds every painted text named.

#include "UI/Video/VideoScreensFixture.h"

#include "App/ToolModels/CompressModel.h"
#include "App/ToolModels/WatermarkModel.h"
#include "Model/ToolIds.h"
#include "UI/AccessibilityWalk.h"
#include "UI/ViewsCaughtUp.h"

#include "UI/Components/LabeledSlider.h"
#include "UI/Strips/OptionsButton.h"
#include "UI/Components/VideoScrubber.h"
#include "UI/Editors/WatermarkEditor.h"
#include "UI/Video/GifPreviewPanel.h"

#include "DesignSystem/Appearance.h"
#include "DesignSystem/Kit/PopoverLayer.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QPainter>
#include <QPushButton>
#include <QSlider>

#include <gtest/gtest.h>

namespace {

// Drives one real window through the tools and keeps a picture of it at every stop. A test brings
// the window into a state with the helpers, then calls `capture`, which waits, walks the window as
// a screen reader would, and adds a light and a dark image to the two lists. `TearDown` turns
// those lists into the contact sheets. The fixture is built anew for each test, so the lists start
// empty and the sheet name starts at its default.
class VideoGallery : public VideoScreensTest {
protected:
    // Lies beside the folder of the test program, not the working directory. `mkpath` also
    // succeeds when the folder exists, so each call may repeat it.
    QString folder() const
    {
        const QString path = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../gallery"));
        QDir().mkpath(path);
        return path;
    }

    /// Saves the window in both schemes as video-<state>-<scheme>.png, after walking it as a screen reader would.
    void capture(const QString &state)
    {
        // Both waits come before the walk, so that it reads the finished state and not one that is
        // still being refreshed.
        settle();
        waitForPictures();
        EXPECT_EQ(accessibilityFaults(window.get()), QStringList()) << state.toStdString();
        // Light goes first and dark second. The new palette makes the views repaint, so both waits
        // are needed again before each grab.
        for (const bool dark : {false, true}) {
            window->setPalette(pv::Appearance::makePalette(dark));
            settle();
            waitForPictures();
            const QImage image = window->grab().toImage();
            const QString path =
                QStringLiteral("%1/video-%2-%3.png").arg(folder(), state, dark ? QStringLiteral("dark") : QStringLiteral("light"));
            // A failed save leaves `capture` before this picture joins its list, so the count at
            // the end of the test can fall short as well.
            ASSERT_TRUE(image.save(path)) << path.toStdString();
            (dark ? m_dark : m_light) << std::pair{state, image};
        }
        // The loop ends in dark; light is put back so that the next steps of the test start from
        // the same scheme as the first.
        window->setPalette(pv::Appearance::makePalette(false));
        settle();
        waitForPictures();
    }

    void clickNamed(const QString &name)
    {
        // Takes the visible button of that name, since a strip may hold a second, hidden one. The
        // assertion leaves this helper only; the calling test goes on.
        auto *target = shown<QAbstractButton>(name);
        ASSERT_NE(target, nullptr) << name.toStdString();
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
        settle();
        waitForPictures();
    }

    // Returns the open panel, or null when there is no visible options button or it has no popover
    // after the click. Callers assert on the result before they search the panel or capture it.
    QWidget *openOptions()
    {
        auto *options = shown<OptionsButton>(QStringLiteral("controlStrip.options"));
        if (!options)
            return nullptr;
        QTest::mouseClick(options, Qt::LeftButton, {}, options->rect().center());
        settle();
        waitForPictures();
        return options->popover() ? options->popover()->panel() : nullptr;
    }

    // Does nothing but wait when no popover is there, so it can be called without knowing whether
    // the panel is still open.
    void closeOptions()
    {
        if (auto *options = shown<OptionsButton>(QStringLiteral("controlStrip.options")); options && options->popover())
            options->popover()->dismiss();
        settle();
        waitForPictures();
    }

    /// Lays the captures of one scheme out three to a row, at a third of their size.
    void contactSheet(const QList<std::pair<QString, QImage>> &shots, const QString &scheme)
    {
        const int columns = 3;
        // The first picture sets the cell size for the whole sheet, and later ones are scaled into
        // it. The list must not be empty.
        const QSize cell = shots.first().second.size() / 3;
        // The row count is rounded up: 17 pictures give (17 + 2) / 3 = 6 rows, and 12 give 4. The
        // extra 24 pixels of each row hold the state's name.
        QImage sheet(QSize(cell.width() * columns, (cell.height() + 24) * int((shots.size() + columns - 1) / columns)),
                     QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined contents, and a last row that is not full leaves cells nobody
        // paints: with 17 pictures, one stays grey.
        sheet.fill(Qt::gray);
        QPainter painter(&sheet);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        for (int index = 0; index < shots.size(); ++index) {
            // Fills row by row: index 4 lands in column 1 of row 1.
            const QPoint at((index % columns) * cell.width(), (index / columns) * (cell.height() + 24));
            painter.drawText(QRect(at, QSize(cell.width(), 24)), Qt::AlignCenter, shots[index].first);
            painter.drawImage(QRect(at + QPoint(0, 24), cell), shots[index].second);
        }
        // Painting has to be over before the image is read for saving.
        painter.end();
        ASSERT_TRUE(sheet.save(QStringLiteral("%1/%2-sheet-%3.png").arg(folder(), m_sheetName, scheme)));
    }

    // Runs after a failed assertion in the test body too, so the sheets then show the states
    // reached so far. `capture` fills the light list first, so an empty one means there is nothing
    // to lay out.
    void TearDown() override
    {
        if (!m_light.isEmpty()) {
            contactSheet(m_light, QStringLiteral("light"));
            contactSheet(m_dark, QStringLiteral("dark"));
        }
        VideoScreensTest::TearDown();
    }

    // State name and picture, in the order of capture, which is also the order on the sheet.
    QList<std::pair<QString, QImage>> m_light;
    QList<std::pair<QString, QImage>> m_dark;
    /// The contact sheets' name: <name>-sheet-<scheme>.png.
    QString m_sheetName = QStringLiteral("video");
};

// The states build on one another in a single window, so the order of the steps matters: several
// tools drop no files of their own and show what the model holds by then.
TEST_F(VideoGallery, EveryStageStateStripFaceAndPanel)
{
    // Compress: empty, one clip, its panel, its result; two clips as a queue; a failed file.
    open(QStringLiteral("video.compress"));
    settle();
    waitForPictures();
    capture(QStringLiteral("compress-empty"));
    dropFiles({clip(QStringLiteral("gallery-a.mp4"), 4, QStringLiteral("640x360"))});
    capture(QStringLiteral("compress-single"));
    // The custom preset is there for the panel's picture; the run further down goes back to
    // another tile.
    clickNamed(QStringLiteral("presetTiles.custom"));
    QWidget *compressPanel = openOptions();
    ASSERT_NE(compressPanel, nullptr);
    {
        // The panel's round corners show what lies behind it: nothing of the form paints over them.
        QImage panel(compressPanel->size(), QImage::Format_ARGB32_Premultiplied);
        panel.fill(Qt::transparent);
        // Without `DrawWindowBackground` the panel's own background is left out, so a pixel that
        // no child paints stays transparent. The corner must be mostly clear and the centre mostly
        // opaque.
        compressPanel->render(&panel, {}, {}, QWidget::DrawChildren);
        EXPECT_LT(qAlpha(panel.pixel(1, 1)), 128);
        EXPECT_GT(qAlpha(panel.pixel(panel.width() / 2, panel.height() / 2)), 128);
    }
    capture(QStringLiteral("compress-options"));
    closeOptions();
    clickNamed(QStringLiteral("presetTiles.discord"));
    startWithKeys();
    ASSERT_TRUE(finishes(model->toolModel<CompressModel>(ToolIds::videoCompress)->runner()));
    settle();
    waitForPictures();
    capture(QStringLiteral("compress-result"));
    dropFiles({clip(QStringLiteral("gallery-a.mp4"), 4, QStringLiteral("640x360")),
               clip(QStringLiteral("gallery-b.mp4"), 3, QStringLiteral("320x240"))});
    capture(QStringLiteral("compress-queue"));
    startWithKeys();
    ASSERT_TRUE(finishes(model->toolModel<CompressModel>(ToolIds::videoCompress)->runner()));
    settle();
    waitForPictures();
    capture(QStringLiteral("compress-queue-done"));
    // Handed to the model directly because `dropFiles` waits for every file to have a length,
    // which this one does not get.
    model->receive({QUrl::fromLocalFile(MediaFixtures::notMedia(root(), QStringLiteral("notes.mp4")))}, false);
    settle();
    waitForPictures();
    model->toolModel<CompressModel>(ToolIds::videoCompress)->start(model->files());
    // Asks just that the run has ended, not that it succeeded, so a failed file passes here.
    ASSERT_TRUE(finishes(model->toolModel<CompressModel>(ToolIds::videoCompress)->runner()));
    settle();
    waitForPictures();
    capture(QStringLiteral("compress-failed"));

    // Convert with ProRes and its panel; extract audio with MP3 and its panel.
    open(QStringLiteral("video.convert"));
    dropFiles({clip(QStringLiteral("gallery-a.mp4"), 4, QStringLiteral("640x360"))});
    clickNamed(QStringLiteral("presetTiles.proRes422"));
    ASSERT_NE(openOptions(), nullptr);
    capture(QStringLiteral("convert-options"));
    closeOptions();
    open(QStringLiteral("video.extractAudio"));
    settle();
    waitForPictures();
    clickNamed(QStringLiteral("presetTiles.mp3"));
    ASSERT_NE(openOptions(), nullptr);
    capture(QStringLiteral("extract-audio-options"));
    closeOptions();

    // Frames panel in JPEG; speed panel at a custom speed.
    open(QStringLiteral("video.frames"));
    settle();
    waitForPictures();
    QWidget *frames = openOptions();
    ASSERT_NE(frames, nullptr);
    QTest::mouseClick(frames->findChild<QAbstractButton *>(QStringLiteral("segmented.jpeg")), Qt::LeftButton);
    settle();
    waitForPictures();
    capture(QStringLiteral("frames-options"));
    closeOptions();
    open(QStringLiteral("video.speed"));
    settle();
    waitForPictures();
    QWidget *speed = openOptions();
    ASSERT_NE(speed, nullptr);
    QTest::mouseClick(speed->findChild<QAbstractButton *>(QStringLiteral("speedPresetPicker.custom")), Qt::LeftButton);
    settle();
    waitForPictures();
    capture(QStringLiteral("speed-options"));
    closeOptions();
    // The same tool once more with the panel closed, still at the custom speed chosen in it.
    capture(QStringLiteral("speed-single"));

    // GIF: the clip being read, the editor with a preview, the panel.
    open(QStringLiteral("video.gif"));
    // A file whose length never comes: the clip stays "being read".
    model->receive({QUrl::fromLocalFile(MediaFixtures::notMedia(root(), QStringLiteral("reading.mp4")))}, false);
    settle();
    waitForPictures();
    capture(QStringLiteral("gif-reading"));
    // `dropFiles` returns once the list holds exactly these two files with their lengths, so the
    // unreadable one must have been replaced.
    dropFiles({clip(QStringLiteral("gallery-a.mp4"), 4, QStringLiteral("640x360")),
               clip(QStringLiteral("gallery-b.mp4"), 3, QStringLiteral("320x240"))});
    auto *build = shown<QPushButton>(QStringLiteral("gifPreview.build"));
    ASSERT_NE(build, nullptr);
    QTest::mouseClick(build, Qt::LeftButton);
    auto *preview = shown<GifPreviewPanel>(QStringLiteral("gifPreview"));
    // The preview is built in the background; the wait keeps the event loop running and gives up
    // after 30 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview->state() == QLatin1String("ready"); }, 30000));
    settle();
    waitForPictures();
    capture(QStringLiteral("gif-editor"));
    ASSERT_NE(openOptions(), nullptr);
    capture(QStringLiteral("gif-options"));
    closeOptions();

    // Merge with three clips; mute's queue.
    open(QStringLiteral("video.merge"));
    // The three clips differ in picture size: 640x360, 320x240 and the helper's default of
    // 160x120.
    dropFiles({clip(QStringLiteral("gallery-a.mp4"), 4, QStringLiteral("640x360")),
               clip(QStringLiteral("gallery-b.mp4"), 3, QStringLiteral("320x240")), clip(QStringLiteral("gallery-c.mp4"), 2)});
    capture(QStringLiteral("merge-editor"));
    open(QStringLiteral("video.mute"));
    settle();
    waitForPictures();
    capture(QStringLiteral("mute-queue"));
    // Seven for compress, one each for convert, extract audio and frames, two for speed, three for
    // GIF, one each for merge and mute. A new `capture` has to raise this number.
    EXPECT_EQ(m_light.size(), 17);
}

TEST_F(VideoGallery, TheOneClipEditors)
{
    // Keeps the sheets of the two tests apart; with the default name this test would overwrite the
    // other's. The single pictures still start with `video-`, so state names must differ across
    // both tests.
    m_sheetName = QStringLiteral("editors");
    const QString wide = clip(QStringLiteral("gallery-a.mp4"), 4, QStringLiteral("640x360"));

    // Trim: empty, the clip being read, the scrubber, two ranges with the panel.
    open(QStringLiteral("video.trim"));
    settle();
    waitForPictures();
    capture(QStringLiteral("trim-empty"));
    model->receive({QUrl::fromLocalFile(MediaFixtures::notMedia(root(), QStringLiteral("reading.mp4")))}, false);
    settle();
    waitForPictures();
    capture(QStringLiteral("trim-reading"));
    dropFiles({wide});
    capture(QStringLiteral("trim-editor"));
    auto *scrubber = shown<VideoScrubber>(QStringLiteral("trimStage.scrubber"));
    ASSERT_NE(scrubber, nullptr);
    // The first range is shortened before the second is added, so part of the four-second clip
    // lies outside it.
    scrubber->setActiveEnd(1.5);
    scrubber->addRange();
    settle();
    waitForPictures();
    ASSERT_NE(openOptions(), nullptr);
    capture(QStringLiteral("trim-options"));
    closeOptions();

    // Resize and crop: the whole picture, 9:16 with the box, free with resizing on in the panel.
    open(QStringLiteral("video.resize"));
    settle();
    waitForPictures();
    capture(QStringLiteral("crop-original"));
    clickNamed(QStringLiteral("presetTiles.r9x16"));
    capture(QStringLiteral("crop-9x16"));
    QWidget *cropPanel = openOptions();
    ASSERT_NE(cropPanel, nullptr);
    // Searches inside the panel, so a button of the same name elsewhere in the window cannot be
    // hit.
    QTest::mouseClick(cropPanel->findChild<QAbstractButton *>(QStringLiteral("cropAspectPicker.free")), Qt::LeftButton);
    settle();
    waitForPictures();
    // Looked up after the aspect change has settled, so the pointer belongs to the panel as it is
    // now.
    auto *resizeOn = cropPanel->findChild<QAbstractButton *>(QStringLiteral("resizeCropInspector.resize"));
    ASSERT_NE(resizeOn, nullptr);
    QTest::mouseClick(resizeOn, Qt::LeftButton);
    settle();
    waitForPictures();
    capture(QStringLiteral("crop-options"));
    closeOptions();

    // Watermark: the slot over an audio file, the editor with a logo and text, the text being edited, playing.
    open(QStringLiteral("video.watermark"));
    // The earlier tools left a clip in the model, and the empty state needs it gone.
    model->clearFiles();
    settle();
    waitForPictures();
    capture(QStringLiteral("watermark-empty"));
    dropFiles({MediaFixtures::sineWav()});
    capture(QStringLiteral("watermark-slot"));
    // The video joins the audio file in the list.
    drag({QUrl::fromLocalFile(wide)}, true);
    // `dropFiles` would not do here: it expects as many files as were dropped, but one joins
    // another and makes two. The audio file already has its length, so checking the last file is
    // enough.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return model->files().size() == 2 && model->files().last().durationSeconds.has_value();
    }, 20000));
    settle();
    waitForPictures();
    QImage logo(QSize(60, 30), QImage::Format_ARGB32);
    logo.fill(QColor(0xE8, 0x59, 0x0C));
    const QString logoPath = path(QStringLiteral("logo.png"));
    // The logo must be on disk before the model is given its URL.
    ASSERT_TRUE(logo.save(logoPath));
    model->toolModel<WatermarkModel>(ToolIds::videoWatermark)->setLogo(QUrl::fromLocalFile(logoPath));
    settle();
    waitForPictures();
    capture(QStringLiteral("watermark-logo"));
    clickNamed(QStringLiteral("watermarkStrip.text"));
    capture(QStringLiteral("watermark-text"));
    auto *editor = shown<WatermarkEditor>(QStringLiteral("watermarkEditor"));
    ASSERT_NE(editor, nullptr);
    editor->startEditingText();
    settle();
    waitForPictures();
    capture(QStringLiteral("watermark-editing"));
    // Ends the editing session before the fixture takes the window down.
    editor->commitEditingText();
    settle();
    waitForPictures();
    // Four for trim, three for resize and crop, five for watermark.
    EXPECT_EQ(m_light.size(), 12);
}

} // namespace
