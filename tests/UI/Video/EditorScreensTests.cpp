// The trim, resize-and-crop and watermark editors driven as a person would, in the real main window over a real
// application model: files dropped, handles and boxes dragged, panels used, Ctrl+Return to start; every output
// checked with ffprobe.

#include "UI/Video/VideoScreensFixture.h"

#include "Model/ToolIds.h"
#include "UI/Components/FileSlot.h"
#include "UI/Components/HeroPlayerController.h"
#include "UI/Components/LabeledSlider.h"
#include "UI/Components/ScrubberTrack.h"
#include "UI/Components/VideoScrubber.h"
#include "UI/Components/WatermarkCanvas.h"
#include "UI/Editors/WatermarkEditor.h"
#include "UI/Shell/StageContainer.h"
#include "UI/Strips/MainButton.h"
#include "UI/Strips/OptionsButton.h"
#include "UI/Strips/StripChip.h"
#include "UI/Strips/StripFigure.h"
#include "UI/Strips/ToolStrip.h"
#include "UI/Video/CropOverlay.h"
#include "UI/Video/EditorTexts.h"
#include "UI/Video/ResizeCropStage.h"
#include "UI/Video/ResizeCropStrip.h"
#include "UI/Video/TrimStage.h"
#include "UI/Video/TrimStrip.h"
#include "UI/Video/WatermarkPlayback.h"
#include "UI/Video/WatermarkStage.h"
#include "UI/Video/WatermarkStrip.h"

#include "App/ToolModels/ResizeCropModel.h"
#include "App/ToolModels/TrimModel.h"
#include "App/ToolModels/WatermarkModel.h"
#include "DesignSystem/Kit/SwapHost.h"
#include "DesignSystem/Kit/Switch.h"

#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>

#include <memory>

#include <gtest/gtest.h>

namespace {

// Drives the editors through a real main window: each test opens a tool by id, drops files, works
// the widgets, starts the job from the keyboard, then waits for the runner and reads its output
// back. Widgets are found by object name when asked for, because stages, strips and panels come
// and go as files and selections change; a pointer kept across such a change may be stale. The
// mouse and drop helpers send Qt events inside the process, so no real pointer is involved. Tests
// compare what is shown with what the tool model stores, since the two may differ in the middle of
// a drag.
class EditorScreens : public VideoScreensTest {
protected:
    QWidget *stage() const { return window->findChild<StageContainer *>(QStringLiteral("stageContainer"))->currentStage(); }
    QWidget *strip() const
    {
        // A tool's strip can sit inside a SwapHost that switches between several. Unwrapping it
        // here lets the tests cast the result to the strip they expect; the cast would fail on the
        // host itself.
        QWidget *own = window->findChild<ToolStrip *>(QStringLiteral("toolStrip"))->currentStrip();
        if (auto *host = qobject_cast<pv::SwapHost *>(own))
            own = host->current();
        return own;
    }
    MainButton *mainButton() const { return shown<MainButton>(QStringLiteral("controlStrip.main")); }

    // Clicks the widget's centre unless a point is given. QPoint(0, 0) counts as null in Qt, so it
    // also means the centre; use a point such as (5, 5) to hit a corner. The assertion leaves only
    // this helper: the test is marked as failed, but its next lines still run.
    void click(QWidget *widget, QPoint at = {})
    {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
        settle();
    }
    void clickTile(const QString &id) { click(shown<QAbstractButton>(QStringLiteral("presetTiles.") + id)); }

    // Opens the options popover and returns its panel, or null when the button or the popover
    // isn't there. The check is an EXPECT with an early return because gtest's ASSERT macros can't
    // be used in a function that returns a value, so callers assert on the result themselves.
    QWidget *openOptions()
    {
        auto *options = shown<OptionsButton>(QStringLiteral("controlStrip.options"));
        EXPECT_NE(options, nullptr);
        if (!options)
            return nullptr;
        click(options);
        return options->popover() ? options->popover()->panel() : nullptr;
    }

    /// A press at `from`, moves in `steps` to `to` and a release there, as a mouse would: the pointer's screen
    /// position moves on its own, whatever the widget under it does meanwhile.
    static void dragOn(QWidget *widget, QPoint from, QPoint to, int steps = 8)
    {
        // The path is fixed in screen coordinates once, and each event is mapped back to the
        // widget at the moment it is sent. If a knob follows the pointer by 5 points, the next
        // step again lands 5 points from its centre, not 10, just as with a real mouse.
        const QPoint start = widget->mapToGlobal(from);
        const auto send = [widget](QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons held) {
            const QPoint local = widget->mapFromGlobal(global);
            QMouseEvent event(type, local, global, button, held, Qt::NoModifier);
            QCoreApplication::sendEvent(widget, &event);
        };
        send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        // The multiplication comes before the division, so the last step lands exactly on `to`.
        // Writing step / steps first would be an integer division, giving 0 for each step but the
        // last. A drag of 40 points in 8 steps moves 5 points at a time.
        for (int step = 1; step <= steps; ++step)
            send(QEvent::MouseMove, start + (to - from) * step / steps, Qt::NoButton, Qt::LeftButton);
        // The release repeats the last position and reports no button as still held, which is how
        // Qt describes the last button going up.
        send(QEvent::MouseButtonRelease, start + (to - from), Qt::LeftButton, Qt::NoButton);
    }

    /// Drops `paths` straight onto `target` (not the window).
    static bool dropOn(QWidget *target, const QStringList &paths, QPoint at = {})
    {
        // The events keep only a pointer to this data, so it has to outlive both sendEvent calls.
        QMimeData data;
        QList<QUrl> urls;
        for (const QString &p : paths)
            urls << QUrl::fromLocalFile(p);
        data.setUrls(urls);
        const QPoint point = at.isNull() ? target->rect().center() : at;
        QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // The answer to the enter event isn't looked at: the drop is sent even if the enter was
        // refused. The return value therefore tells what the target's drop handling decided.
        QCoreApplication::sendEvent(target, &enter);
        QDropEvent dropped(QPointF(point), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &dropped);
        return dropped.isAccepted();
    }

    QString figureValue() const { return label(QStringLiteral("stripFigure.value")); }
    QString figureCaption() const { return label(QStringLiteral("stripFigure.caption")); }

    // The first video stream as ffprobe describes it; the tests read its codec, width and height.
    static QJsonObject videoStream(const QString &path) { return ExternalTools::firstStream(path, QStringLiteral("video")); }

    /// One frame of `path` at `seconds` as an RGB picture, through ffmpeg.
    QImage frameAt(const QString &path, double seconds, const QString &name)
    {
        // The parameter `path` hides the fixture's method of the same name, hence the explicit
        // this.
        const QString png = this->path(name);
        // With -ss ahead of -i ffmpeg seeks in the input before decoding, and -frames:v 1 stops it
        // after one picture. -y overwrites an old file, since ffmpeg would otherwise ask.
        ExternalTools::runOrFail(QStringLiteral("ffmpeg"), {"-v", "error", "-y", "-ss", QString::number(seconds), "-i", path,
                                                            "-frames:v", "1", png});
        // One fixed pixel format lets frames from different files be compared pixel by pixel.
        return QImage(png).convertToFormat(QImage::Format_RGB32);
    }
};

// --- Trim ---------------------------------------------------------------------------------------------------

TEST_F(EditorScreens, TrimMarksTheWholeClipAndKeepsTheFirstTenSecondsByCopying)
{
    open(QStringLiteral("video.trim"));
    dropFiles({clip(QStringLiteral("trim-30.mp4"), 30)});
    ASSERT_TRUE(dynamic_cast<TrimStage *>(stage()));
    ASSERT_TRUE(dynamic_cast<TrimStrip *>(strip()));
    auto *scrubber = shown<VideoScrubber>(QStringLiteral("trimStage.scrubber"));
    ASSERT_NE(scrubber, nullptr);
    ASSERT_EQ(scrubber->segments().size(), 1);
    EXPECT_DOUBLE_EQ(scrubber->segments().first().start, 0);
    EXPECT_NEAR(scrubber->segments().first().end, 30, 0.05);
    EXPECT_EQ(mainButton()->spec().title, QStringLiteral("Trim"));
    // With the whole clip marked there is nothing to cut away, so the job can't be started yet.
    EXPECT_FALSE(mainButton()->isEnabled());
    // The active range's handles are read by name.
    auto *track = scrubber->findChild<ScrubberTrack *>();
    ASSERT_NE(track, nullptr);
    // The handles are read as accessible children of the track, not as widgets. If the track has
    // no accessible interface the list stays empty and the two checks below fail, instead of a
    // null pointer being followed.
    QStringList handles;
    if (QAccessibleInterface *element = QAccessible::queryAccessibleInterface(track))
        for (int i = 0; i < element->childCount(); ++i)
            handles << element->child(i)->text(QAccessible::Name);
    EXPECT_TRUE(handles.contains(QStringLiteral("Start handle"))) << handles.join(',').toStdString();
    EXPECT_TRUE(handles.contains(QStringLiteral("End handle"))) << handles.join(',').toStdString();
    EXPECT_EQ(figureCaption(), QStringLiteral("Mark the part in the preview"));
    QWidget *panel = openOptions();
    ASSERT_NE(panel, nullptr);
    auto *exportSection = panel->findChild<QWidget *>(QStringLiteral("trimInspector.export"));
    ASSERT_NE(exportSection, nullptr);
    // isVisibleTo asks whether the section would show if the panel did, so the answer doesn't
    // depend on the popover being on screen.
    EXPECT_FALSE(exportSection->isVisibleTo(panel));

    // Keep 0–10: a single kept range from the start is a copy, known at once.
    scrubber->setActiveEnd(10);
    // The panel stays open while the range changes, which shows that the export section appears by
    // itself and not only when the popover is opened again.
    settle();
    EXPECT_TRUE(exportSection->isVisibleTo(panel));
    EXPECT_EQ(model->toolModel<TrimModel>(ToolIds::videoTrim)->predictedMode(), VideoTrimmer::Mode::passthrough);
    EXPECT_EQ(label(QStringLiteral("trimInspector.exportSentence")), VideoTrimmer::sentence(VideoTrimmer::Mode::passthrough));
    QTest::keyClick(window.get(), Qt::Key_Escape);
    settle();
    // The strip shows the length that is kept, 10 of the 30 seconds, and its caption the length it
    // came from.
    EXPECT_EQ(figureValue(), QStringLiteral("0:10"));
    EXPECT_EQ(figureCaption(), QStringLiteral("from 0:30"));
    ASSERT_TRUE(mainButton()->isEnabled());

    startWithKeys();
    JobRunner *runner = model->toolModel<TrimModel>(ToolIds::videoTrim)->runner();
    ASSERT_TRUE(finishes(runner));
    const QString out = output(runner);
    // On failure the runner's own message is printed, which says more than an empty path would.
    ASSERT_FALSE(out.isEmpty()) << runner->items().first().state.message().toStdString();
    // A copied range can be cut only at whole frames and packets, so the length is given some
    // room: 9.91 to 10.09 seconds pass.
    EXPECT_NEAR(probedDuration(out), 10.0, 0.04 + 0.05);
    EXPECT_EQ(videoStream(out).value(QStringLiteral("codec_name")).toString(), QStringLiteral("h264"));
}

// Covers the three ways a prediction is reached: at once for a range from the start, after a
// delayed look-up for a later start, and at once again for several ranges.
TEST_F(EditorScreens, TrimPredictionWaitsForAMovedStartAndAnswersASecondRangeAtOnce)
{
    open(QStringLiteral("video.trim"));
    dropFiles({clip(QStringLiteral("trim-12.mp4"), 12)});
    auto *scrubber = shown<VideoScrubber>(QStringLiteral("trimStage.scrubber"));
    ASSERT_NE(scrubber, nullptr);
    QWidget *panel = openOptions();
    ASSERT_NE(panel, nullptr);
    // Keeping 0–8 of the 12 seconds first puts the copy sentence on show, so that the later checks
    // can tell an old sentence from a new one.
    scrubber->setActiveEnd(8);
    settle();
    const QString bolt = VideoTrimmer::sentence(VideoTrimmer::Mode::passthrough);
    ASSERT_EQ(label(QStringLiteral("trimInspector.exportSentence")), bolt);

    // A later start (5 s, between key frames 10 s apart) needs the key frames: the old sentence stays for the
    // look-up's wait, then the answer shows.
    QSignalSpy predicted(model->toolModel<TrimModel>(ToolIds::videoTrim), &TrimModel::predictedModeChanged);
    // The spy and the clock are both ready before the start moves. Started later, the clock could
    // miss part of the delay and the lower bound below could fail for no reason.
    QElapsedTimer clock;
    clock.start();
    scrubber->setActiveStart(5);
    settle();
    // Read straight after the move, before the look-up can answer: the label must not go blank or
    // guess in the meantime.
    EXPECT_EQ(label(QStringLiteral("trimInspector.exportSentence")), bolt);
    // qWaitFor keeps the event loop running while it waits, which the delayed look-up needs in
    // order to finish. It returns as soon as the signal is counted; ten seconds is only the limit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return predicted.count() > 0; }, 10000));
    EXPECT_GE(clock.elapsed(), TrimModel::lookUpDelayMs); // a lower bound: a busy machine only makes it later
    settle();
    EXPECT_EQ(model->toolModel<TrimModel>(ToolIds::videoTrim)->predictedMode(), VideoTrimmer::Mode::reencode);
    EXPECT_EQ(label(QStringLiteral("trimInspector.exportSentence")), EditorTexts::trimModeSentence(VideoTrimmer::Mode::reencode));

    // Back to the start: a copy again at once; then two kept ranges can only be re-encoded, known without a wait.
    scrubber->setActiveStart(0);
    settle();
    ASSERT_EQ(model->toolModel<TrimModel>(ToolIds::videoTrim)->predictedMode(), VideoTrimmer::Mode::passthrough);
    // 10 s lies beyond the kept 0–8, in the unused end of the 12-second clip, so addRange has room
    // for a second range there.
    scrubber->seek(10);
    scrubber->addRange();
    settle();
    EXPECT_EQ(model->toolModel<TrimModel>(ToolIds::videoTrim)->predictedMode(), VideoTrimmer::Mode::reencode);
    EXPECT_EQ(label(QStringLiteral("trimInspector.exportSentence")), VideoTrimmer::sentence(VideoTrimmer::Mode::reencode));
}

// --- Resize and crop -----------------------------------------------------------------------------------------

TEST_F(EditorScreens, NineBySixteenCropsA1080pClipTo608By1080)
{
    open(QStringLiteral("video.resize"));
    dropFiles({clip(QStringLiteral("crop-1080.mp4"), 1, QStringLiteral("1920x1080"), false)});
    ASSERT_TRUE(dynamic_cast<ResizeCropStage *>(stage()));
    ASSERT_TRUE(dynamic_cast<ResizeCropStrip *>(strip()));
    EXPECT_EQ(mainButton()->spec().title, QStringLiteral("Crop"));
    EXPECT_FALSE(mainButton()->isEnabled());
    EXPECT_EQ(figureValue(), QStringLiteral("—"));

    clickTile(QStringLiteral("r9x16"));
    // Expected box for 9:16 in a 16:9 frame: at full height the width is 1080 × 9 / 16 = 607.5
    // pixels, and 607.5 / 1920 = 0.31640625. Centring leaves (1 − 0.31640625) / 2 = 0.341796875 on
    // the left. The stored box keeps the exact fraction; rounding to whole pixels shows up only in
    // the figure and the output.
    const QRectF box = model->toolModel<ResizeCropModel>(ToolIds::videoResize)->options().cropNorm;
    EXPECT_NEAR(box.x(), 0.341796875, 1e-9);
    EXPECT_NEAR(box.y(), 0, 1e-9);
    EXPECT_NEAR(box.width(), 0.31640625, 1e-9);
    EXPECT_NEAR(box.height(), 1, 1e-9);
    EXPECT_EQ(figureValue(), QStringLiteral("608 × 1080"));
    EXPECT_EQ(figureCaption(), QStringLiteral("from 1920 × 1080"));
    auto *overlay = shown<CropOverlay>(QStringLiteral("cropOverlay"));
    ASSERT_NE(overlay, nullptr);
    // With a shape chosen the overlay has to receive the mouse, or the box couldn't be dragged.
    EXPECT_FALSE(overlay->testAttribute(Qt::WA_TransparentForMouseEvents));

    startWithKeys();
    JobRunner *runner = model->toolModel<ResizeCropModel>(ToolIds::videoResize)->runner();
    ASSERT_TRUE(finishes(runner));
    const QJsonObject stream = videoStream(output(runner));
    EXPECT_EQ(stream.value(QStringLiteral("width")).toInt(), 608);
    EXPECT_EQ(stream.value(QStringLiteral("height")).toInt(), 1080);
}

// During a drag the overlay alone holds the moving box, and the model gets it once, on release. A
// write for each move would make optionsChanged fire for every step of the pointer.
TEST_F(EditorScreens, DraggingTheBoxWritesOnceOnReleaseAndStaysInsideThePicture)
{
    open(QStringLiteral("video.resize"));
    dropFiles({clip(QStringLiteral("crop-drag.mp4"), 1, QStringLiteral("640x360"), false)});
    clickTile(QStringLiteral("r1x1"));
    auto *overlay = shown<CropOverlay>(QStringLiteral("cropOverlay"));
    ASSERT_NE(overlay, nullptr);
    // The spy is created after the shape is picked, so the write made by the tile isn't counted.
    QSignalSpy writes(model->toolModel<ResizeCropModel>(ToolIds::videoResize), &BatchToolModel::optionsChanged);

    // Move the box 60 points to the right: nothing is written until the release.
    const QRectF before = model->toolModel<ResizeCropModel>(ToolIds::videoResize)->options().cropNorm;
    // The square box takes 360 / 640 = 0.5625 of the width, leaving 0.21875 free on each side. The
    // 60-point move must fit into that, so the overlay has to be at least 275 points wide for the
    // exact check below to hold.
    const QPoint centre = overlay->pixelRect().center().toPoint();
    // Press, moves and release are sent separately here, not through dragOn, because the state
    // just before the release is what matters.
    QTest::mousePress(overlay, Qt::LeftButton, {}, centre);
    for (int step = 1; step <= 6; ++step) {
        const QPoint at = centre + QPoint(10 * step, 0);
        QMouseEvent move(QEvent::MouseMove, at, overlay->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(overlay, &move);
    }
    EXPECT_EQ(writes.count(), 0);
    // The overlay's own box has already moved while the model still holds the old one.
    EXPECT_GT(overlay->shownNorm().x(), before.x());
    QTest::mouseRelease(overlay, Qt::LeftButton, {}, centre + QPoint(60, 0));
    EXPECT_EQ(writes.count(), 1);
    // Points become a fraction of the overlay's width: on an overlay 600 points wide, 60 points
    // add 0.1 to x.
    EXPECT_NEAR(model->toolModel<ResizeCropModel>(ToolIds::videoResize)->options().cropNorm.x(), before.x() + 60.0 / overlay->width(), 1e-9);

    // A corner dragged far past the picture's edge leaves a box inside it.
    writes.clear();
    // Two points in from the corner, so the press lands on the box and still takes hold of its
    // corner.
    const QPoint corner = overlay->pixelRect().bottomRight().toPoint() - QPoint(2, 2);
    dragOn(overlay, corner, corner + QPoint(2000, 2000));
    EXPECT_EQ(writes.count(), 1);
    const QRectF after = model->toolModel<ResizeCropModel>(ToolIds::videoResize)->options().cropNorm;
    EXPECT_GE(after.left(), 0);
    EXPECT_GE(after.top(), 0);
    EXPECT_LE(after.right(), 1 + 1e-9);
    EXPECT_LE(after.bottom(), 1 + 1e-9);
    // The two fractions are of different sides, so a square box has unequal ones: 0.5625 × 640 and
    // 1 × 360 are both 360 pixels. One pixel of difference is allowed.
    EXPECT_NEAR(after.width() * 640, after.height() * 360, 1.0); // still square in pixels
}

TEST_F(EditorScreens, ResizeOutputFillsFromTheCropThenMakesTheTypedSize)
{
    open(QStringLiteral("video.resize"));
    dropFiles({clip(QStringLiteral("crop-resize.mp4"), 1, QStringLiteral("1920x1080"), false)});
    clickTile(QStringLiteral("r9x16"));
    QWidget *panel = openOptions();
    ASSERT_NE(panel, nullptr);
    auto *resizeOn = panel->findChild<pv::Switch *>(QStringLiteral("resizeCropInspector.resize"));
    ASSERT_NE(resizeOn, nullptr);
    click(resizeOn);
    ASSERT_TRUE(model->toolModel<ResizeCropModel>(ToolIds::videoResize)->options().resizeEnabled);
    // Switching resizing on starts from the crop's size in pixels, so the output is unchanged
    // until a side is typed.
    EXPECT_EQ(model->toolModel<ResizeCropModel>(ToolIds::videoResize)->options().outputWidth, 608);
    EXPECT_EQ(model->toolModel<ResizeCropModel>(ToolIds::videoResize)->options().outputHeight, 1080);
    auto *width = panel->findChild<QLineEdit *>(QStringLiteral("resizeCropInspector.width"));
    auto *height = panel->findChild<QLineEdit *>(QStringLiteral("resizeCropInspector.height"));
    ASSERT_TRUE(width && height);
    EXPECT_EQ(width->accessibleName(), QStringLiteral("Width"));
    EXPECT_EQ(height->accessibleName(), QStringLiteral("Height"));
    // Selecting the old text first makes the typed digits replace it. The values are checked
    // without pressing Return, so the fields must store while typing.
    width->selectAll();
    QTest::keyClicks(width, QStringLiteral("304"));
    height->selectAll();
    QTest::keyClicks(height, QStringLiteral("540"));
    EXPECT_EQ(model->toolModel<ResizeCropModel>(ToolIds::videoResize)->options().outputWidth, 304);
    EXPECT_EQ(model->toolModel<ResizeCropModel>(ToolIds::videoResize)->options().outputHeight, 540);
    // A side past the cap reads and stores as the cap.
    height->selectAll();
    QTest::keyClicks(height, QStringLiteral("100000"));
    // The model is capped while the digits are still being typed; the field's own text is checked
    // only after Return, so the user's typing isn't required to change under the cursor.
    EXPECT_EQ(model->toolModel<ResizeCropModel>(ToolIds::videoResize)->options().outputHeight, ResizeCropOptions::maxSide);
    QTest::keyClick(height, Qt::Key_Return);
    // The field writes the number in the locale's way, possibly with group separators, so the
    // expected text goes through QLocale too.
    EXPECT_EQ(height->text(), QLocale().toString(ResizeCropOptions::maxSide));
    height->selectAll();
    QTest::keyClicks(height, QStringLiteral("540"));
    EXPECT_EQ(mainButton()->spec().title, QStringLiteral("Crop & resize"));
    QTest::keyClick(window.get(), Qt::Key_Escape);
    settle();
    // With resizing on, the figure shows the typed output size and no longer the 608 × 1080 crop.
    EXPECT_EQ(figureValue(), QStringLiteral("304 × 540"));

    startWithKeys();
    JobRunner *runner = model->toolModel<ResizeCropModel>(ToolIds::videoResize)->runner();
    ASSERT_TRUE(finishes(runner));
    const QJsonObject stream = videoStream(output(runner));
    EXPECT_EQ(stream.value(QStringLiteral("width")).toInt(), 304);
    EXPECT_EQ(stream.value(QStringLiteral("height")).toInt(), 540);

    // Resizing off and the original shape: nothing left to do.
    runner->reset();
    settle();
    panel = openOptions();
    ASSERT_NE(panel, nullptr);
    // The switch isn't checked for null here because click() does that and fails the test.
    click(panel->findChild<pv::Switch *>(QStringLiteral("resizeCropInspector.resize")));
    QTest::keyClick(window.get(), Qt::Key_Escape);
    settle();
    // Both halves of the job have to be undone: resizing is off already, and the original shape
    // removes the crop, which disables the button again.
    clickTile(QStringLiteral("original"));
    EXPECT_EQ(mainButton()->spec().title, QStringLiteral("Crop"));
    EXPECT_FALSE(mainButton()->isEnabled());
    EXPECT_EQ(figureValue(), QStringLiteral("—"));
}

TEST_F(EditorScreens, AShapePickedBeforeTheProbeEndsIsCroppedToThatShape)
{
    // The clip's facts arrive only when the test lets them.
    ProbeGate &gate = holdProbes();

    open(QStringLiteral("video.resize"));
    const QString path = clip(QStringLiteral("crop-early.mp4"), 1, QStringLiteral("640x360"), false);
    drag({QUrl::fromLocalFile(path)}, true);
    // Picked as soon as the clip is on the stage, while its size is still being read.
    ASSERT_EQ(model->files().size(), 1);
    // Both conditions are needed: the model must have taken up this file, and the tile must be
    // there to be clicked. The size isn't waited for, as it can't arrive while the gate is shut.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return model->toolModel<ResizeCropModel>(ToolIds::videoResize)->preparedFileID() == model->files().first().id &&
               shown<QAbstractButton>(QStringLiteral("presetTiles.r9x16"));
    }, 5000));
    // Makes sure the gate really holds the size back; otherwise the click would come after the
    // probe and the test would prove nothing about an early pick.
    ASSERT_FALSE(model->files().first().pixelSize.has_value());
    auto *tile = shown<QAbstractButton>(QStringLiteral("presetTiles.r9x16"));
    QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
    // The shape is remembered at once, although no box of that shape can be worked out without the
    // clip's size.
    EXPECT_EQ(model->toolModel<ResizeCropModel>(ToolIds::videoResize)->options().aspect, CropAspect::r9x16);
    gate.open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->files().first().pixelSize.has_value(); }, 20000));
    // The stage sees the size on its next refresh and centres the 9:16 box.
    const auto ratio = [&] {
        // Turns the stored fractions into a ratio in pixels of the 640 × 360 clip. An uncropped
        // box gives 1.78, well away from the 0.5625 wanted, so the wait can't end early on it.
        const QRectF box = model->toolModel<ResizeCropModel>(ToolIds::videoResize)->options().cropNorm;
        return box.width() * 640 / (box.height() * 360);
    };
    (void)QTest::qWaitFor([&] { return std::abs(ratio() - 9.0 / 16.0) < 0.01; }, 5000);
    // The wait's own result is dropped because this check fails in the same case and also prints
    // the ratio reached.
    EXPECT_NEAR(ratio(), 9.0 / 16.0, 0.01);

    startWithKeys();
    JobRunner *runner = model->toolModel<ResizeCropModel>(ToolIds::videoResize)->runner();
    ASSERT_TRUE(finishes(runner));
    const QJsonObject stream = videoStream(output(runner));
    // 360 × 9 / 16 is 202.5, and the output is 202 wide; the 1080p clip's 607.5 became 608. Both
    // fit rounding to the nearest even number, while plain rounding up would give 203 here.
    EXPECT_EQ(stream.value(QStringLiteral("width")).toInt(), 202);
    EXPECT_EQ(stream.value(QStringLiteral("height")).toInt(), 360);
}

// --- Watermark -----------------------------------------------------------------------------------------------

class WatermarkScreens : public EditorScreens {
protected:
    // Null while no video is on the stage, when the file slot is shown instead; canvas() passes
    // that null on.
    WatermarkEditor *editor() const { return shown<WatermarkEditor>(QStringLiteral("watermarkEditor")); }
    WatermarkCanvas *canvas() const { return editor() ? editor()->canvas() : nullptr; }

    QString png(const QString &name, QColor color, QSize size = {40, 20})
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        const QString file = path(name);
        EXPECT_TRUE(image.save(file));
        return file;
    }

    // A PDF with no pages, enough to stand for a file of the wrong kind. The QFile closes as the
    // method returns, so the content is on disk before a caller uses the path.
    QString pdf(const QString &name)
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
                   "2 0 obj << /Type /Pages /Kids [] /Count 0 >> endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n");
        return file.fileName();
    }

    // The middle of a layer in canvas coordinates, taken from where the canvas lays it out at its
    // present size. Without the layer the point is null, which QTest's mouse functions take as the
    // widget's centre.
    QPoint centreOf(WatermarkTarget target) const
    {
        WatermarkLayerView *layer = canvas()->layer(target);
        return layer ? layer->contentRect(canvas()->size()).center().toPoint() : QPoint();
    }
};

// An audio file is dropped first, so the watermark tool starts with a file it can't use and has to
// ask for a video beside it.
TEST_F(WatermarkScreens, TheSlotAsksForAVideoAndTakesTheFirstDropped)
{
    open(QStringLiteral("video.watermark"));
    dropFiles({MediaFixtures::sineWav()});
    ASSERT_TRUE(dynamic_cast<WatermarkStage *>(stage()));
    ASSERT_TRUE(dynamic_cast<WatermarkStrip *>(strip()));
    auto *slot = shown<FileSlot>(QStringLiteral("fileSlot"));
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->chooseButton()->text(), QStringLiteral("Choose video"));
    EXPECT_EQ(slot->box()->height(), FileSlot::emptyHeight(FileKind::video));
    EXPECT_EQ(mainButton()->spec().title, QStringLiteral("Add watermark"));
    EXPECT_FALSE(mainButton()->isEnabled());

    // Only a PDF: refused, nothing changes.
    EXPECT_FALSE(dropOn(slot, {pdf(QStringLiteral("doc.pdf"))}));
    EXPECT_EQ(model->files().size(), 1);

    const QString first = clip(QStringLiteral("wm-first.mp4"), 2, QStringLiteral("320x180"), false);
    const QString second = clip(QStringLiteral("wm-second.mp4"), 2, QStringLiteral("320x180"), false);
    // Of two videos and a PDF only the first video is taken. The list then holds two files, the
    // audio and that video.
    EXPECT_TRUE(dropOn(slot, {first, second, pdf(QStringLiteral("doc2.pdf"))}));
    settle();
    ASSERT_EQ(model->files().size(), 2);
    EXPECT_EQ(model->files().first().kind, FileKind::audio); // the audio stays
    EXPECT_EQ(WatermarkStage::video(model->files())->url.toLocalFile(), first);
    EXPECT_NE(editor(), nullptr);

    // The chooser asks for one video and the slot takes it in place of the old one.
    FilePanelRequest asked;
    // Stands in for the system's file dialog: it records the request and answers at once with the
    // second video. It captures locals by reference, so the chooser may be opened only while this
    // test body runs.
    model->setFilePanelPresenter([&](const FilePanelRequest &request, const std::function<void(const QList<QUrl> &)> &chosen) {
        asked = request;
        chosen({QUrl::fromLocalFile(second)});
    });
    model->removeFile(WatermarkStage::video(model->files())->id);
    settle();
    // Looked up again, since the editor took the slot's place in between and the earlier pointer
    // may be stale.
    slot = shown<FileSlot>(QStringLiteral("fileSlot"));
    ASSERT_NE(slot, nullptr);
    click(slot->chooseButton());
    EXPECT_TRUE(asked.singleSelection);
    EXPECT_EQ(asked.prompt, QStringLiteral("Choose"));
    EXPECT_EQ(WatermarkStage::video(model->files())->url.toLocalFile(), second);
}

TEST_F(WatermarkScreens, TextIsEditedInPlaceAndStoredOnce)
{
    open(QStringLiteral("video.watermark"));
    dropFiles({clip(QStringLiteral("wm-text.mp4"), 2, QStringLiteral("320x180"), false)});
    ASSERT_NE(editor(), nullptr);
    click(shown<StripChip>(QStringLiteral("watermarkStrip.text")));
    EXPECT_EQ(model->toolModel<WatermarkModel>(ToolIds::videoWatermark)->selected(), WatermarkTarget::text);
    EXPECT_EQ(model->toolModel<WatermarkModel>(ToolIds::videoWatermark)->spec().text, QStringLiteral("Your text"));
    ASSERT_NE(canvas()->layer(WatermarkTarget::text), nullptr);
    EXPECT_EQ(figureValue(), QStringLiteral("Text"));
    EXPECT_TRUE(mainButton()->isEnabled());

    // specChanged also reports changes other than the text, so only signals that arrive with a
    // different text are counted. `last` moves along with each one, so a change is counted once
    // however many signals follow it.
    int textWrites = 0;
    QString last = model->toolModel<WatermarkModel>(ToolIds::videoWatermark)->spec().text;
    QObject::connect(model->toolModel<WatermarkModel>(ToolIds::videoWatermark), &WatermarkEditorModel::specChanged, [&] {
        if (model->toolModel<WatermarkModel>(ToolIds::videoWatermark)->spec().text != last) {
            ++textWrites;
            last = model->toolModel<WatermarkModel>(ToolIds::videoWatermark)->spec().text;
        }
    });
    QTest::mouseDClick(canvas(), Qt::LeftButton, {}, centreOf(WatermarkTarget::text));
    settle();
    QLineEdit *field = editor()->textField();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(spoken(field), QStringLiteral("Type your text"));
    EXPECT_EQ(canvas()->layer(WatermarkTarget::text), nullptr); // the field takes the layer's place
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("Hello"));
    QTest::keyClick(field, Qt::Key_Return);
    settle();
    // Leaving the field a second time must not write again, which the count of 1 below confirms.
    // The same click on the background also clears the selection.
    click(canvas(), QPoint(5, 5)); // the background: the edit is already committed
    EXPECT_EQ(model->toolModel<WatermarkModel>(ToolIds::videoWatermark)->spec().text, QStringLiteral("Hello"));
    EXPECT_EQ(textWrites, 1);
    EXPECT_FALSE(editor()->isEditingText());
    EXPECT_EQ(model->toolModel<WatermarkModel>(ToolIds::videoWatermark)->selected(), std::nullopt);

    // A blank draft turns the text off and keeps the text.
    QTest::mouseDClick(canvas(), Qt::LeftButton, {}, centreOf(WatermarkTarget::text));
    settle();
    ASSERT_NE(editor()->textField(), nullptr);
    editor()->textField()->setText(QStringLiteral("   "));
    // Escape ends the edit but isn't a cancel: the blank draft is still acted on. Keeping "Hello"
    // in the spec means the text isn't lost when it is switched off.
    QTest::keyClick(editor()->textField(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(model->toolModel<WatermarkModel>(ToolIds::videoWatermark)->spec().textEnabled);
    EXPECT_EQ(model->toolModel<WatermarkModel>(ToolIds::videoWatermark)->spec().text, QStringLiteral("Hello"));
}

TEST_F(WatermarkScreens, LayersMoveAndResizeOnceAndTheControlsFollowTheSelection)
{
    open(QStringLiteral("video.watermark"));
    dropFiles({clip(QStringLiteral("wm-move.mp4"), 2, QStringLiteral("320x180"), false)});
    click(shown<StripChip>(QStringLiteral("watermarkStrip.text")));
    ASSERT_NE(canvas()->layer(WatermarkTarget::text), nullptr);
    QSignalSpy writes(model->toolModel<WatermarkModel>(ToolIds::videoWatermark), &WatermarkEditorModel::specChanged);

    const QPoint from = centreOf(WatermarkTarget::text);
    // Far beyond the top left corner, so the placement has to be clamped. It is the layer's centre
    // that stops at 0, which lets part of the layer hang outside the picture.
    dragOn(canvas(), from, from - QPoint(2000, 2000));
    EXPECT_EQ(writes.count(), 1);
    EXPECT_EQ(model->toolModel<WatermarkModel>(ToolIds::videoWatermark)->spec().textPlacement.centerX, 0);
    EXPECT_EQ(model->toolModel<WatermarkModel>(ToolIds::videoWatermark)->spec().textPlacement.centerY, 0);

    writes.clear();
    const double size = model->toolModel<WatermarkModel>(ToolIds::videoWatermark)->spec().textPlacement.sizeFraction;
    QWidget *knob = canvas()->resizeKnob();
    ASSERT_TRUE(knob->isVisible());
    EXPECT_EQ(spoken(knob), QStringLiteral("Drag to resize"));
    // The knob may move with the layer as it grows; dragOn works in screen positions, so the
    // pointer still travels 40 points in all.
    dragOn(knob, knob->rect().center(), knob->rect().center() + QPoint(40, 0));
    EXPECT_EQ(writes.count(), 1);
    // A sideways pull counts at half its length, measured against the canvas height: on a canvas
    // 400 points high, 40 points add 40 × 0.5 / 400 = 0.05.
    EXPECT_NEAR(model->toolModel<WatermarkModel>(ToolIds::videoWatermark)->spec().textPlacement.sizeFraction, size + 40 * 0.5 / canvas()->height(), 1e-9);

    // The panel of the selected text: its controls read their names, and its slider the rounded percentage.
    auto *controls = shown<QWidget>(QStringLiteral("watermarkEditor.textControls"));
    ASSERT_NE(controls, nullptr);
    for (const char *name : {"watermarkEditor.color", "watermarkEditor.bold", "watermarkEditor.italic", "watermarkEditor.removeText"}) {
        auto *button = controls->findChild<QPushButton *>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_FALSE(spoken(button).isEmpty()) << name;
    }
    EXPECT_EQ(spoken(controls->findChild<QPushButton *>(QStringLiteral("watermarkEditor.color"))), QStringLiteral("Color"));
    click(controls->findChild<QPushButton *>(QStringLiteral("watermarkEditor.italic")));
    EXPECT_TRUE(model->toolModel<WatermarkModel>(ToolIds::videoWatermark)->spec().textItalic);
    click(controls->findChild<QPushButton *>(QStringLiteral("watermarkEditor.removeText")));
    EXPECT_FALSE(model->toolModel<WatermarkModel>(ToolIds::videoWatermark)->spec().textEnabled);
    // Taking the text away also removes its controls, and the button for removing the video is on
    // show instead.
    EXPECT_EQ(shown<QWidget>(QStringLiteral("watermarkEditor.textControls")), nullptr);
    EXPECT_EQ(spoken(shown<QWidget>(QStringLiteral("watermarkEditor.removeVideo"))), QStringLiteral("Remove the video"));
}

TEST_F(WatermarkScreens, ALogoDroppedOnTheAddRowIsBurntInWhereItIsShown)
{
    open(QStringLiteral("video.watermark"));
    dropFiles({MediaFixtures::solidClip(QStringLiteral("blue"), QStringLiteral("320x180"), 0, 2.0)});
    ASSERT_NE(editor(), nullptr);
    QWidget *addRow = editor()->findChild<QWidget *>(QStringLiteral("watermarkEditor.addRow"));
    ASSERT_NE(addRow, nullptr);
    const QString logo = png(QStringLiteral("logo.png"), Qt::red);
    // The drop goes to the editor, at the place of its add row, and not to the row itself.
    // geometry() is in the coordinates of the row's parent, so this holds as long as the row sits
    // directly in the editor. The PDF comes first to show that it is skipped and doesn't spoil the
    // drop.
    EXPECT_TRUE(dropOn(editor(), {pdf(QStringLiteral("skip.pdf")), logo}, addRow->geometry().center()));
    settle();
    EXPECT_TRUE(model->toolModel<WatermarkModel>(ToolIds::videoWatermark)->spec().logoEnabled);
    EXPECT_EQ(model->toolModel<WatermarkModel>(ToolIds::videoWatermark)->selected(), WatermarkTarget::logo);
    ASSERT_NE(canvas()->layer(WatermarkTarget::logo), nullptr);
    auto *controls = shown<QWidget>(QStringLiteral("watermarkEditor.logoControls"));
    ASSERT_NE(controls, nullptr);
    EXPECT_EQ(spoken(controls->findChild<QPushButton *>(QStringLiteral("watermarkEditor.removeLogo"))), QStringLiteral("Remove logo"));
    EXPECT_EQ(figureValue(), QStringLiteral("Logo"));

    // A FIFO named like a picture never reaches the picture reader.
    const QString fifo = path(QStringLiteral("pipe.png"));
    // Opening a FIFO for reading blocks until something writes to it, so a reader that trusted the
    // .png ending would hang the test. The earlier logo has to stay in place.
    ASSERT_EQ(ExternalTools::run(QStringLiteral("mkfifo"), {fifo}).exitCode, 0);
    model->toolModel<WatermarkModel>(ToolIds::videoWatermark)->setLogo(QUrl::fromLocalFile(fifo));
    EXPECT_EQ(model->toolModel<WatermarkModel>(ToolIds::videoWatermark)->spec().logoURL, QUrl::fromLocalFile(logo));

    // The logo's box as the editor shows it, in the frame's pixels.
    const QRectF onScreen = canvas()->layer(WatermarkTarget::logo)->contentRect(canvas()->size());
    // From canvas points to frame pixels: on a canvas 640 points wide the scale is 0.5, and x =
    // 480 becomes 240. One factor serves both directions because the canvas is taken to have the
    // frame's shape.
    const double scale = 320.0 / canvas()->width();
    const QRect logoBox = QRectF(onScreen.topLeft() * scale, onScreen.size() * scale).toRect();

    startWithKeys();
    JobRunner *runner = model->toolModel<WatermarkModel>(ToolIds::videoWatermark)->runner();
    ASSERT_TRUE(finishes(runner));
    const QString out = output(runner);
    ASSERT_FALSE(out.isEmpty());
    // The same moment is taken from the source and the output, so the logo should be the only real
    // difference between them.
    const QImage before = frameAt(model->files().first().url.toLocalFile(), 1, QStringLiteral("before.png"));
    const QImage after = frameAt(out, 1, QStringLiteral("after.png"));
    ASSERT_EQ(before.size(), after.size());
    const QColor inside = after.pixelColor(logoBox.center());
    // Wide limits, not pure red: the conversion to video colours and the compression both shift
    // the values.
    EXPECT_GT(inside.red(), 150) << inside.name().toStdString();
    EXPECT_LT(inside.blue(), 100) << inside.name().toStdString();
    // Everywhere away from the logo the frame is unchanged, but for the re-encode's rounding.
    for (const QPoint at : {QPoint(10, 10), QPoint(160, 90), QPoint(40, 150), QPoint(300, 20)}) {
        // A guard on the test itself: if the logo's default place or size changes and covers a
        // sample point, this fails plainly. The margin of 4 pixels keeps clear of colour smeared
        // around the logo's edge by the encoder.
        ASSERT_FALSE(logoBox.adjusted(-4, -4, 4, 4).contains(at));
        const QColor a = before.pixelColor(at), b = after.pixelColor(at);
        // The three channels' differences are added up, so 10 in each is just allowed.
        EXPECT_LE(std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()), 30)
            << at.x() << "," << at.y();
    }
}

// The view's idea of playing and the media player's own state change at different times; the test
// follows both through play and pause.
TEST_F(WatermarkScreens, PlaysAndPausesUnderTheLayers)
{
    // The media framework starts its pipeline on threads of its own: on a loaded machine that takes a while.
    constexpr int kMediaWait = 30'000;
    open(QStringLiteral("video.watermark"));
    dropFiles({clip(QStringLiteral("wm-play.mp4"), 3, QStringLiteral("320x180"), false)});
    WatermarkPlayback *playback = editor()->findChild<WatermarkPlayback *>();
    ASSERT_NE(playback, nullptr);
    // The player isn't there as soon as the editor is, so the play button is pressed only once it
    // exists.
    ASSERT_TRUE(QTest::qWaitFor([&] { return playback->hasPlayer(); }, kMediaWait));
    QPushButton *play = playback->playButton();
    EXPECT_EQ(spoken(play), QStringLiteral("Play"));
    click(play);
    ASSERT_TRUE(QTest::qWaitFor([&] { return playback->isPlaying(); }, kMediaWait));
    EXPECT_EQ(spoken(play), QStringLiteral("Pause"));
    // The scrubber moves on as the clip plays.
    QSlider *scrubber = playback->scrubber();
    ASSERT_TRUE(QTest::qWaitFor([&] { return scrubber->value() > 100; }, kMediaWait)) << scrubber->value();
    click(play);
    // Checked without any wait: the view must count as paused straight after the click, before the
    // player has confirmed it.
    EXPECT_FALSE(playback->isPlaying());
    // Once the player itself reports the pause, nothing it still had on its way may start the view again.
    const auto *player = playback->findChild<HeroPlayerController *>();
    ASSERT_NE(player, nullptr);
    // Waiting runs the event loop, so late reports from the player are delivered here. The check
    // that follows would catch one that set the view playing again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return player->playbackState() == QMediaPlayer::PausedState; }, kMediaWait));
    EXPECT_FALSE(playback->isPlaying()) << "playing resumed by itself";
    EXPECT_EQ(play->property("symbol").toString(), QStringLiteral("play.fill"));
    EXPECT_EQ(spoken(play), QStringLiteral("Play"));
    // Pausing keeps the position reached; a playhead back at the start would fail here.
    EXPECT_GT(playback->playhead(), 0.1);
}

} // namespace
