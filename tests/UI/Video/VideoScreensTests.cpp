// The video tools' screens driven as a person would, in the real main window over a real application model:
// files dropped on the window, tiles and panels clicked, Ctrl+Return to start; outputs checked with ffprobe.

#include "UI/Video/VideoScreensFixture.h"

#include "App/ToolModels/CompressModel.h"
#include "App/ToolModels/ConvertVideoModel.h"
#include "App/ToolModels/ExtractAudioModel.h"
#include "App/ToolModels/ExtractFramesModel.h"
#include "App/ToolModels/GifModel.h"
#include "App/ToolModels/MergeModel.h"
#include "App/ToolModels/MuteModel.h"
#include "App/ToolModels/SpeedModel.h"
#include "Model/ToolIds.h"
#include "UI/Components/LabeledSlider.h"
#include "UI/Shell/StageContainer.h"
#include "UI/Stage/JobQueueModel.h"
#include "UI/Stage/JobStage.h"
#include "UI/Stage/QueueCard.h"
#include "UI/Strips/MainButton.h"
#include "UI/Strips/OptionsButton.h"
#include "UI/Strips/PresetTiles.h"
#include "UI/Strips/SizeGauge.h"
#include "UI/Strips/StripProgress.h"
#include "UI/Strips/ToolStrip.h"
#include "UI/Video/CompressBatchStrip.h"
#include "UI/Video/CompressStage.h"
#include "UI/Video/CompressStrip.h"
#include "UI/Video/ExtractAudioStage.h"
#include "UI/Video/ExtractAudioStrip.h"
#include "UI/Video/ExtractFramesStage.h"
#include "UI/Video/ExtractFramesStrip.h"
#include "UI/Video/GifPreviewPanel.h"
#include "UI/Video/GifStage.h"
#include "UI/Video/GifStrip.h"
#include "UI/Video/MergeClipDelegate.h"
#include "UI/Video/MergeClipList.h"
#include "UI/Video/MergeClipRow.h"
#include "UI/Video/MergeClipRowLook.h"
#include "UI/Video/MergeClipsModel.h"
#include "UI/Video/MergeStage.h"
#include "UI/Video/MergeStrip.h"
#include "UI/Video/MuteStage.h"
#include "UI/Video/MuteStrip.h"
#include "UI/Video/SpeedStage.h"
#include "UI/Video/SpeedStrip.h"
#include "UI/Video/VideoConvertStage.h"
#include "UI/Video/VideoConvertStrip.h"
#include "UI/Video/ResizeCropStage.h"
#include "UI/Video/ResizeCropStrip.h"
#include "UI/Video/TrimStage.h"
#include "UI/Video/TrimStrip.h"
#include "UI/Video/WatermarkStage.h"
#include "UI/Video/WatermarkStrip.h"

#include "UI/Components/HeroPlayerController.h"
#include "UI/Components/MediaThumbnail.h"
#include "UI/Components/VideoScrubber.h"
#include "UI/Stage/FilePreview.h"
#include "UI/Video/ReadingClip.h"

#include "DesignSystem/Kit/Segmented.h"
#include "DesignSystem/Kit/SwapHost.h"
#include "DesignSystem/Kit/Switch.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Tells whether a widget is of type T by its run-time type, so a null or foreign widget gives
// false. Each instance is a plain function, which lets its address fill the function pointers of
// ScreenCase.
template <class T> bool holds(QWidget *widget) { return dynamic_cast<T *>(widget) != nullptr; }

// Shared helpers for the screen tests. They search the window again on each call instead of
// keeping pointers, so after a tool change or a state change the next call answers for the screen
// now in place.
class VideoScreens : public VideoScreensTest {
protected:
    // The container is used without a null check, here and in strip(), so the window must already
    // be built when either is called.
    QWidget *stage() const { return window->findChild<StageContainer *>(QStringLiteral("stageContainer"))->currentStage(); }
    QWidget *strip() const { return window->findChild<ToolStrip *>(QStringLiteral("toolStrip"))->currentStrip(); }

    MainButton *mainButton() const { return shown<MainButton>(QStringLiteral("controlStrip.main")); }

    // Clicks the middle of the widget and then settles, so the next line of a test already sees
    // the effect. A null widget records a failure and leaves this helper alone: the calling test
    // runs on, and needs its own ASSERT where it must stop.
    void click(QWidget *widget)
    {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        settle();
    }
    // Tiles are found by object name, the prefix plus the preset's identifier: "mp3" looks for
    // "presetTiles.mp3".
    void clickTile(const QString &id) { click(shown<QAbstractButton>(QStringLiteral("presetTiles.") + id)); }

    /// Opens the strip's Options panel and returns it.
    QWidget *openOptions()
    {
        auto *options = shown<OptionsButton>(QStringLiteral("controlStrip.options"));
        // EXPECT with a hand-written return, because GoogleTest's ASSERT macros can be used only
        // in functions that return void.
        EXPECT_NE(options, nullptr);
        if (!options)
            return nullptr;
        click(options);
        // Null when the click opened no popover. Callers assert on the result before they search
        // the panel for controls.
        return options->popover() ? options->popover()->panel() : nullptr;
    }

    // Figures of the queue card as they stand now. Without a card the list is empty, so a
    // comparison of labels fails with a readable difference instead of crashing.
    QList<QueueFigure> figures() const
    {
        auto *queue = window->findChild<QueueCard *>(QStringLiteral("queueCard"));
        return queue ? queue->figures() : QList<QueueFigure>{};
    }

    // Looks a figure up by its exact label. A missing label gives a text such as "<no Files>", so
    // the failed comparison itself says which figure was absent.
    static QString figureValue(const QList<QueueFigure> &figures, const QString &label)
    {
        for (const QueueFigure &figure : figures)
            if (figure.label == label)
                return figure.value;
        return QStringLiteral("<no %1>").arg(label);
    }
};

// Each tool's identifier builds its own stage and strip.
struct ScreenCase {
    // The toolId opens the tool, and its part after "video." also becomes the test's name, so it
    // has to be unique in the list and made of letters, digits or underscores there.
    const char *toolId;
    bool (*isStage)(QWidget *);
    bool (*isStrip)(QWidget *);
};

class EveryVideoScreen : public VideoScreens, public ::testing::WithParamInterface<ScreenCase> {};

// The clip is dropped before the tool is opened, so the screen is built with a file already in the
// model. That matters for compress, which shows CompressStrip for one clip but CompressBatchStrip
// for two.
TEST_P(EveryVideoScreen, BuildsItsOwnStageAndStrip)
{
    const ScreenCase &c = GetParam();
    dropFiles({clip(QStringLiteral("screen-a.mp4"), 2)});
    open(QString::fromLatin1(c.toolId));
    settle();
    EXPECT_TRUE(c.isStage(stage())) << stage()->metaObject()->className();
    QWidget *own = strip();
    // Some tools put their strip inside a SwapHost that switches between several. The host is then
    // not the strip to judge, so the check goes to the one it currently shows; other strips are
    // checked directly.
    if (auto *host = qobject_cast<pv::SwapHost *>(own))
        own = host->current();
    // The current strip may be null. The check then returns false, and the message prints "none"
    // instead of reading a class name through a null pointer.
    EXPECT_TRUE(c.isStrip(own)) << (own ? own->metaObject()->className() : "none");
}

// One test for each tool. The name generator cuts the six characters "video." from the identifier,
// so "video.gif" becomes "gif"; the dot has to go because GoogleTest does not accept it in a test
// name.
INSTANTIATE_TEST_SUITE_P(
    Tools, EveryVideoScreen,
    ::testing::Values(ScreenCase{"video.compress", holds<CompressStage>, holds<CompressStrip>},
                      ScreenCase{"video.convert", holds<VideoConvertStage>, holds<VideoConvertStrip>},
                      ScreenCase{"video.gif", holds<GifStage>, holds<GifStrip>},
                      ScreenCase{"video.mute", holds<MuteStage>, holds<MuteStrip>},
                      ScreenCase{"video.extractAudio", holds<ExtractAudioStage>, holds<ExtractAudioStrip>},
                      ScreenCase{"video.frames", holds<ExtractFramesStage>, holds<ExtractFramesStrip>},
                      ScreenCase{"video.speed", holds<SpeedStage>, holds<SpeedStrip>},
                      ScreenCase{"video.merge", holds<MergeStage>, holds<MergeStrip>},
                      ScreenCase{"video.trim", holds<TrimStage>, holds<TrimStrip>},
                      ScreenCase{"video.resize", holds<ResizeCropStage>, holds<ResizeCropStrip>},
                      ScreenCase{"video.watermark", holds<WatermarkStage>, holds<WatermarkStrip>}),
    [](const ::testing::TestParamInfo<ScreenCase> &info) { return std::string(info.param.toolId).substr(6); });

// Follows the queue card's four figures through a batch: before the start, at the first progress
// tick and after the end. The labels are compared as whole lists, so a change in their order fails
// as well as a change in wording.
TEST_F(VideoScreens, CompressTwoClipsShowsEstimatesThenTimeLeftThenTook)
{
    open(QStringLiteral("video.compress"));
    dropFiles({clip(QStringLiteral("compress-a.mp4"), 3), clip(QStringLiteral("compress-b.mp4"), 2)});
    // Guards the static_cast below, which checks nothing itself: with another stage on show the
    // test stops here.
    ASSERT_EQ(stage()->property("objectName").toString(), QStringLiteral("compressStage"));
    auto *compressStage = static_cast<CompressStage *>(stage());
    EXPECT_EQ(compressStage->stateKey(), QStringLiteral("queue"));
    auto *queue = window->findChild<QueueCard *>(QStringLiteral("queueCard"));
    ASSERT_NE(queue, nullptr);
    // Both rows need an estimate of their own before the start, since the card's "After
    // (estimated)" figure is checked right after.
    for (const QueueRow &row : queue->model()->rows())
        EXPECT_TRUE(row.afterEstimate.has_value()) << row.file.displayName().toStdString();
    QStringList labels;
    for (const QueueFigure &figure : figures())
        labels << figure.label;
    EXPECT_EQ(labels, (QStringList{"Before", "After (estimated)", "Saved", "Files"}));
    EXPECT_EQ(figureValue(figures(), QStringLiteral("Files")), QStringLiteral("2"));
    ASSERT_TRUE(holds<CompressBatchStrip>(static_cast<pv::SwapHost *>(strip())->current()));
    EXPECT_EQ(mainButton()->spec().title, QStringLiteral("Compress 2 videos"));

    // What shows the moment the batch starts: the batch's time left, and the destinations fixed.
    QStringList runningLabels, tileNames;
    QString timeLeftNote;
    // Starts as true, the opposite of what is expected later, so the test cannot pass on a handler
    // that never reached a visible tile.
    bool tilesTakeClicks = true;
    JobRunner *runner = model->toolModel<CompressModel>(ToolIds::videoCompress)->runner();
    // Read at the first progress tick, when every view has taken the running state in.
    QObject::connect(runner, &JobRunner::itemChanged, window.get(), [&] {
        // Takes a single snapshot: once labels have been gathered, later ticks return at once.
        // Ticks that come while the runner is not running are passed over, since the card would
        // not show the running figures then.
        if (!runner->isRunning() || !runningLabels.isEmpty())
            return;
        for (const QueueFigure &figure : figures()) {
            runningLabels << figure.label;
            if (figure.label == QLatin1String("Time left"))
                timeLeftNote = figure.note.value_or(QString());
        }
        for (auto *tiles : window->findChildren<PresetTiles *>())
            if (tiles->isVisibleTo(window.get())) {
                tilesTakeClicks = tiles->tilesEnabled();
                for (auto *tile : tiles->findChildren<QAbstractButton *>())
                    tileNames << spoken(tile);
            }
    });
    startWithKeys();
    ASSERT_TRUE(finishes(runner));
    // "Time left" now stands where "Files" stood, and the other three labels keep their places.
    EXPECT_EQ(runningLabels, (QStringList{"Before", "After (estimated)", "Saved", "Time left"}));
    EXPECT_EQ(timeLeftNote, QStringLiteral("on this computer"));
    EXPECT_FALSE(tilesTakeClicks);
    EXPECT_EQ(tileNames, (QStringList{"WhatsApp, 16 MB each", "Discord, 10 MB each", "Email, 25 MB each"}));
    // The runner can be finished before the views have caught up, so the event loop gets its turn
    // before the figures are read again.
    settle();
    QStringList doneLabels;
    for (const QueueFigure &figure : figures())
        doneLabels << figure.label;
    // After the run the size is measured and no longer estimated, so "After" loses its suffix, and
    // "Took" replaces "Time left".
    EXPECT_EQ(doneLabels, (QStringList{"Before", "After", "Saved", "Took"}));
    EXPECT_EQ(runner->successCount(), 2);
}

// Aiming for quality leaves the job without a size limit, and both the gauge before the start and
// the progress text during the run have to show that. The finished file is then probed for the
// chosen codec.
TEST_F(VideoScreens, CompressOneClipForQualityInHevcHasNoLimit)
{
    open(QStringLiteral("video.compress"));
    dropFiles({clip(QStringLiteral("compress-one.mp4"), 2)});
    ASSERT_TRUE(holds<CompressStrip>(static_cast<pv::SwapHost *>(strip())->current()));
    clickTile(QStringLiteral("custom"));
    QWidget *panel = openOptions();
    ASSERT_NE(panel, nullptr);
    click(panel->findChild<QAbstractButton *>(QStringLiteral("segmented.quality")));
    auto *codec = panel->findChild<QComboBox *>(QStringLiteral("compressOptionsPanel.codec"));
    ASSERT_NE(codec, nullptr);
    codec->setCurrentIndex(codec->findData(QStringLiteral("hevc")));
    // Changing the index in code does not emit activated, which Qt sends for a user's choice only.
    // The test emits it by hand, as a click in the list would, and then checks that the model took
    // the codec.
    Q_EMIT codec->activated(codec->currentIndex());
    EXPECT_EQ(model->toolModel<CompressModel>(ToolIds::videoCompress)->options().customAim, CustomAim::quality);
    EXPECT_EQ(model->toolModel<CompressModel>(ToolIds::videoCompress)->options().codec, Compress::VideoCodec::hevc);
    // Escape goes to the widget that has the focus, as a real key press would; the window itself
    // stands in when nothing is focused.
    QTest::keyClick(window->focusWidget() ? window->focusWidget() : window.get(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(shown<OptionsButton>(QStringLiteral("controlStrip.options"))->popover(), nullptr) << "Esc closes Options";

    auto *gauge = shown<SizeGauge>(QStringLiteral("sizeGauge"));
    ASSERT_NE(gauge, nullptr);
    // No limit is an empty optional, not zero. The reference text then begins with "from " instead
    // of naming a limit.
    EXPECT_EQ(gauge->values().limit, std::nullopt);
    EXPECT_TRUE(SizeGauge::referenceText(gauge->values()).startsWith(QStringLiteral("from ")));

    QString heading;
    JobRunner *runner = model->toolModel<CompressModel>(ToolIds::videoCompress)->runner();
    QObject::connect(runner, &JobRunner::itemChanged, window.get(), [&] {
        // Keeps the first text that is not empty. Ticks that arrive before the progress strip is
        // on show, or before it has a trailing text, leave the heading empty and the next tick
        // tries again.
        if (auto *progress = shown<StripProgress>(QStringLiteral("stripProgress")); progress && heading.isEmpty())
            heading = progress->values().trailing.value_or(QString());
    });
    startWithKeys();
    ASSERT_TRUE(finishes(runner));
    EXPECT_TRUE(heading.startsWith(QStringLiteral("Heading for ~"))) << heading.toStdString();
    // Without a limit there is nothing for the expected size to be a part "of", so the word must
    // be absent from the heading.
    EXPECT_FALSE(heading.contains(QStringLiteral(" of "))) << heading.toStdString();
    EXPECT_EQ(ExternalTools::firstStream(output(runner), QStringLiteral("video")).value(QStringLiteral("codec_name")).toString(),
              QStringLiteral("hevc"));
}

// Takes one stage through preview, failure and preview again. The file has a video's extension but
// no media in it, so it is accepted into the list and fails only when the job runs.
TEST_F(VideoScreens, ARefusedFileShowsItsSentenceAndTryAgainBringsBackThePreview)
{
    open(QStringLiteral("video.compress"));
    const QString broken = MediaFixtures::notMedia(root(), QStringLiteral("notes.mp4"));
    model->receive({QUrl::fromLocalFile(broken)}, false);
    settle();
    auto *compressStage = static_cast<CompressStage *>(stage());
    ASSERT_TRUE(compressStage->stateKey().startsWith(QStringLiteral("preview:")));
    // The job is started on the model directly, not with Ctrl+Return. What is under test here is
    // how the stage shows the failure, not the way the job is started.
    model->toolModel<CompressModel>(ToolIds::videoCompress)->start(model->files());
    ASSERT_TRUE(finishes(model->toolModel<CompressModel>(ToolIds::videoCompress)->runner()));
    settle();
    ASSERT_TRUE(compressStage->stateKey().startsWith(QStringLiteral("failed:")));
    // The sentence is taken from the runner's own item and compared with the label, so the test
    // holds for whatever wording the failure has, as long as there is some and the screen repeats
    // it unchanged.
    const QString sentence = model->toolModel<CompressModel>(ToolIds::videoCompress)->runner()->items().first().state.message();
    EXPECT_FALSE(sentence.isEmpty());
    EXPECT_EQ(label(QStringLiteral("failedResult.message")), sentence);
    click(shown<QPushButton>(QStringLiteral("failedResult.retry")));
    EXPECT_TRUE(compressStage->stateKey().startsWith(QStringLiteral("preview:"))) << compressStage->stateKey().toStdString();
}

// Delete is sent to the focused stage while no job is running. Both sides are checked: the model's
// file list must be empty, and the stage must have followed it to its "empty" state.
TEST_F(VideoScreens, DeleteClearsTheIdleCompressListOnly)
{
    open(QStringLiteral("video.compress"));
    dropFiles({clip(QStringLiteral("compress-a.mp4"), 3), clip(QStringLiteral("compress-b.mp4"), 2)});
    auto *compressStage = static_cast<CompressStage *>(stage());
    compressStage->setFocus();
    QTest::keyClick(compressStage, Qt::Key_Delete);
    settle();
    EXPECT_TRUE(model->files().isEmpty());
    EXPECT_EQ(compressStage->stateKey(), QStringLiteral("empty"));
}

// ProRes 422 fixes the container to MOV. The choice shows in the strip's working text, in the
// inspector's locked container control, and finally in the extension and codec of the file.
TEST_F(VideoScreens, ConvertToProResSaysMovAndEstimatesNothing)
{
    open(QStringLiteral("video.convert"));
    dropFiles({clip(QStringLiteral("convert.mp4"), 2)});
    clickTile(QStringLiteral("proRes422"));
    auto *convertStrip = static_cast<VideoConvertStrip *>(strip());
    EXPECT_EQ(convertStrip->jobStrip()->spec().workingDetail, QStringLiteral("to MOV · ProRes 422"));
    // The gauge shows this text, not a figure, for a ProRes job that has not been started.
    EXPECT_EQ(label(QStringLiteral("sizeGauge.size")), QStringLiteral("Estimating…"));
    QWidget *panel = openOptions();
    ASSERT_NE(panel, nullptr);
    auto *container = panel->findChild<pv::Segmented *>(QStringLiteral("videoConvertInspector.container"));
    ASSERT_NE(container, nullptr);
    // The control is both disabled and set to "mov": the user sees which container will be used
    // but cannot pick another, and the note tested below is shown along with it.
    EXPECT_FALSE(container->isEnabled());
    EXPECT_EQ(container->selection(), QStringLiteral("mov"));
    EXPECT_TRUE(panel->findChild<pv::Label *>(QStringLiteral("videoConvertInspector.movNote"))->isVisibleTo(panel));
    shown<OptionsButton>(QStringLiteral("controlStrip.options"))->popover()->dismiss();
    settle();

    startWithKeys();
    JobRunner *runner = model->toolModel<ConvertVideoModel>(ToolIds::videoConvert)->runner();
    ASSERT_TRUE(finishes(runner));
    const QString out = output(runner);
    EXPECT_TRUE(out.endsWith(QStringLiteral(".mov"))) << out.toStdString();
    EXPECT_EQ(ExternalTools::firstStream(out, QStringLiteral("video")).value(QStringLiteral("codec_name")).toString(),
              QStringLiteral("prores"));
}

// Combines two choices: the audio is switched off in the Options panel, then the tile
// "sameAsSource" keeps the video as it is. The source is probed as well as the output, so no codec
// or frame count is written into the test.
TEST_F(VideoScreens, RewrapWithoutAudioKeepsTheCodecAndEveryFrame)
{
    open(QStringLiteral("video.convert"));
    const QString source = clip(QStringLiteral("rewrap.mp4"), 2);
    dropFiles({source});
    QWidget *panel = openOptions();
    ASSERT_NE(panel, nullptr);
    auto *keepAudio = panel->findChild<pv::Switch *>(QStringLiteral("videoConvertInspector.keepAudio"));
    ASSERT_NE(keepAudio, nullptr);
    // A click flips the switch, so this relies on keepAudio being on to begin with; the next check
    // would fail if the default changed.
    click(keepAudio);
    EXPECT_FALSE(model->toolModel<ConvertVideoModel>(ToolIds::videoConvert)->options().keepAudio);
    EXPECT_TRUE(panel->findChild<pv::Label *>(QStringLiteral("videoConvertInspector.audioNote"))->isVisibleTo(panel));
    shown<OptionsButton>(QStringLiteral("controlStrip.options"))->popover()->dismiss();
    settle();
    clickTile(QStringLiteral("sameAsSource"));
    startWithKeys();
    JobRunner *runner = model->toolModel<ConvertVideoModel>(ToolIds::videoConvert)->runner();
    ASSERT_TRUE(finishes(runner));
    const QString out = output(runner);
    // An empty object stands for "no such stream", which is how the absence of sound is checked.
    EXPECT_TRUE(ExternalTools::firstStream(out, QStringLiteral("audio")).isEmpty());
    const QJsonObject before = ExternalTools::firstStream(source, QStringLiteral("video"));
    const QJsonObject after = ExternalTools::firstStream(out, QStringLiteral("video"));
    EXPECT_EQ(after.value(QStringLiteral("codec_name")), before.value(QStringLiteral("codec_name")));
    // The codec's name alone would also match after a new encode, so the frame count is compared
    // too, to show that none were dropped or added.
    EXPECT_EQ(after.value(QStringLiteral("nb_frames")), before.value(QStringLiteral("nb_frames")));
}

// Picks the format by tile and the bitrate in the panel, then checks both in the file. The panel
// must show the MP3 settings as soon as the MP3 tile is chosen.
TEST_F(VideoScreens, ExtractAudioAsMp3At320)
{
    open(QStringLiteral("video.extractAudio"));
    dropFiles({clip(QStringLiteral("extract.mp4"), 3)});
    clickTile(QStringLiteral("mp3"));
    QWidget *panel = openOptions();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->findChild<QWidget *>(QStringLiteral("extractAudioInspector.mp3"))->isVisibleTo(panel));
    auto *quality = panel->findChild<QComboBox *>(QStringLiteral("extractAudioInspector.quality"));
    ASSERT_NE(quality, nullptr);
    // The entry is found by its visible text, so rewording it in the list breaks this test.
    // Setting the index does not emit activated, hence the next line.
    quality->setCurrentIndex(quality->findText(QStringLiteral("320 kbps")));
    Q_EMIT quality->activated(quality->currentIndex());
    EXPECT_EQ(panel->findChild<pv::Label *>(QStringLiteral("extractAudioInspector.qualityCaption"))->text(),
              QStringLiteral("Constant 320 kbps — the highest MP3 bitrate."));
    shown<OptionsButton>(QStringLiteral("controlStrip.options"))->popover()->dismiss();
    settle();
    startWithKeys();
    JobRunner *runner = model->toolModel<ExtractAudioModel>(ToolIds::videoExtractAudio)->runner();
    ASSERT_TRUE(finishes(runner));
    const QString out = output(runner);
    EXPECT_TRUE(out.endsWith(QStringLiteral(".mp3"))) << out.toStdString();
    const QJsonObject audio = ExternalTools::firstStream(out, QStringLiteral("audio"));
    EXPECT_EQ(audio.value(QStringLiteral("codec_name")).toString(), QStringLiteral("mp3"));
    // The probe gives the bit rate as text and in bits per second, so 320 kbps reads "320000".
    EXPECT_EQ(audio.value(QStringLiteral("bit_rate")).toString(), QStringLiteral("320000"));
}

// Sets both sliders by keyboard and follows the interval to the files: one frame every 2 s of a 10
// s clip makes 10 / 2 = 5, first as the panel's note and then as the number of JPEG files.
TEST_F(VideoScreens, FramesEveryTwoSecondsAsJpeg)
{
    open(QStringLiteral("video.frames"));
    dropFiles({clip(QStringLiteral("frames.mp4"), 10)});
    QWidget *panel = openOptions();
    ASSERT_NE(panel, nullptr);
    auto *interval = panel->findChild<LabeledSlider *>(QStringLiteral("extractFramesInspector.interval"));
    ASSERT_NE(interval, nullptr);
    interval->slider()->setFocus();
    // Home puts the slider at its minimum, so the result does not depend on the default. From 0.5
    // s, three steps of 0.5 s lead to 0.5 + 3 × 0.5 = 2.0 s.
    QTest::keyClick(interval->slider(), Qt::Key_Home);
    for (int step = 0; step < 3; ++step)
        QTest::keyClick(interval->slider(), Qt::Key_Right);
    settle();
    EXPECT_EQ(model->toolModel<ExtractFramesModel>(ToolIds::videoFrames)->options().intervalSeconds, 2.0) << "arrows step the slider by 0.5 s";
    EXPECT_EQ(interval->valueText(), QStringLiteral("2s"));
    EXPECT_EQ(panel->findChild<pv::Label *>(QStringLiteral("extractFramesInspector.note"))->text(), QStringLiteral("About 5 frames."));
    click(panel->findChild<QAbstractButton *>(QStringLiteral("segmented.jpeg")));
    auto *quality = panel->findChild<LabeledSlider *>(QStringLiteral("extractFramesInspector.quality"));
    ASSERT_TRUE(quality->isVisibleTo(panel));
    quality->slider()->setFocus();
    // Again from the minimum, so that seven steps end at 0.85 whatever the quality was before.
    QTest::keyClick(quality->slider(), Qt::Key_Home);
    for (int step = 0; step < 7; ++step)
        QTest::keyClick(quality->slider(), Qt::Key_Right);
    settle();
    // Compared with a small tolerance because 0.85 has no exact binary form; the 2.0 above has one
    // and is compared exactly.
    EXPECT_DOUBLE_EQ(model->toolModel<ExtractFramesModel>(ToolIds::videoFrames)->options().jpegQuality, 0.85);
    EXPECT_EQ(quality->valueText(), QStringLiteral("85%"));
    EXPECT_EQ(spoken(quality->valueLabel()), QStringLiteral("85%"));
    shown<OptionsButton>(QStringLiteral("controlStrip.options"))->popover()->dismiss();
    settle();
    EXPECT_TRUE(shown<QAbstractButton>(QStringLiteral("presetTiles.custom"))->isChecked()) << "2 s is no preset";

    startWithKeys();
    JobRunner *runner = model->toolModel<ExtractFramesModel>(ToolIds::videoFrames)->runner();
    ASSERT_TRUE(finishes(runner));
    // For this tool the job's output is a folder that holds the frames, not a single file.
    const QDir folder(output(runner));
    EXPECT_EQ(folder.entryList({QStringLiteral("*.jpg")}, QDir::Files).size(), 5) << folder.path().toStdString();
}

// Marks seconds 2 to 4 of a 6 s clip, sets a width of 320, builds a preview and then the GIF
// itself. Each change on the scrubber has to reach the model's options at once, without settling
// in between.
TEST_F(VideoScreens, GifOfAMarkedRangeWithAPreview)
{
    open(QStringLiteral("video.gif"));
    dropFiles({clip(QStringLiteral("gif.mp4"), 6, QStringLiteral("640x360"))});
    auto *scrubber = shown<VideoScrubber>(QStringLiteral("gifStage.scrubber"));
    ASSERT_NE(scrubber, nullptr);
    ASSERT_EQ(scrubber->segments().size(), 1);
    // A fresh scrubber has one segment that ends where the clip does, so without any marking the
    // GIF would run to the clip's end.
    EXPECT_DOUBLE_EQ(scrubber->segments().first().end, model->files().first().durationSeconds.value());
    scrubber->setActiveStart(2);
    scrubber->setActiveEnd(4);
    EXPECT_EQ(model->toolModel<GifModel>(ToolIds::videoGif)->options().rangeStart, 2.0);
    EXPECT_EQ(model->toolModel<GifModel>(ToolIds::videoGif)->options().rangeEnd, 4.0);

    clickTile(QStringLiteral("custom"));
    QWidget *panel = openOptions();
    ASSERT_NE(panel, nullptr);
    auto *width = panel->findChild<LabeledSlider *>(QStringLiteral("gifInspector.width"));
    ASSERT_TRUE(width && width->isVisibleTo(panel));
    width->slider()->setFocus();
    QTest::keyClick(width->slider(), Qt::Key_Home);
    for (int step = 0; step < 4; ++step)
        QTest::keyClick(width->slider(), Qt::Key_Right);
    EXPECT_EQ(model->toolModel<GifModel>(ToolIds::videoGif)->options().customWidth, 320.0);
    shown<OptionsButton>(QStringLiteral("controlStrip.options"))->popover()->dismiss();
    settle();

    auto *preview = shown<GifPreviewPanel>(QStringLiteral("gifPreview"));
    ASSERT_NE(preview, nullptr);
    click(shown<QPushButton>(QStringLiteral("gifPreview.build")));
    // The preview is built in the background, so its state is polled for up to 30 s, and the size
    // label is read only after "ready".
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview->state() == QLatin1String("ready"); }, 30000));
    settle();
    EXPECT_TRUE(label(QStringLiteral("gifPreview.size")).startsWith(QStringLiteral("Looks like about ")));
    // A handle moved: the preview on show no longer matches the options.
    scrubber->setActiveStart(2.5);
    EXPECT_EQ(preview->state(), QStringLiteral("none"));
    // Puts the start back for the real run. Left at 2.5, the GIF would last 4 − 2.5 = 1.5 s and
    // miss the duration check below, which allows 2.0 ± 0.25 s.
    scrubber->setActiveStart(2);

    startWithKeys();
    JobRunner *runner = model->toolModel<GifModel>(ToolIds::videoGif)->runner();
    ASSERT_TRUE(finishes(runner));
    const QString out = output(runner);
    EXPECT_EQ(ExternalTools::firstStream(out, QStringLiteral("video")).value(QStringLiteral("width")).toInt(), 320);
    EXPECT_NEAR(probedDuration(out), 2.0, 0.25);
}

// Moves the screen from the reading clip to the scrubber and checks that the player already
// running is handed over. The first setFiles gives an item without a duration; the second gives
// the same item with the values a probe would have filled in.
TEST_F(VideoScreens, GifScrubberTakesOverThePlayerOfTheClipBeingRead)
{
    open(QStringLiteral("video.gif"));
    const std::optional<FileItem> listed =
        FileItem::fromUrl(QUrl::fromLocalFile(clip(QStringLiteral("gif-reading.mp4"), 3, QStringLiteral("320x180"))));
    ASSERT_TRUE(listed);
    model->setFiles({*listed}); // listed, not probed yet
    settle();
    auto *reading = shown<ReadingClip>(QStringLiteral("readingClip"));
    ASSERT_NE(reading, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return reading->preview()->controller() != nullptr; }, 5000));
    // A QPointer turns null when its object is destroyed. That is what lets the check further down
    // notice a player that was torn down; a plain pointer would dangle instead.
    QPointer<HeroPlayerController> player = reading->preview()->controller();
    // A duration above 2.5 s for a 3 s clip shows that the player has really opened the file and
    // that there is a working player to hand over.
    ASSERT_TRUE(QTest::qWaitFor([&] { return player->duration() > 2.5; }, 10000)) << "the preview never opened the clip";

    // A copy of the listed item, not a new one made from the address, so that the screen sees the
    // same file with more known about it.
    FileItem probed = *listed;
    probed.durationSeconds = 3;
    probed.pixelSize = QSizeF(320, 180);
    model->setFiles({probed});
    settle();
    auto *scrubber = shown<VideoScrubber>(QStringLiteral("gifStage.scrubber"));
    ASSERT_NE(scrubber, nullptr);
    ASSERT_TRUE(player) << "the reading clip's player was torn down";
    // With QObject, the parent also owns the object. The player must now belong to the scrubber,
    // or it would be destroyed together with the reading clip.
    EXPECT_EQ(player->parent(), scrubber);
    EXPECT_TRUE(scrubber->hasPlayer());
    // Counted in the whole window, so a second player started anywhere on the screen is caught,
    // even if the scrubber uses the first one.
    EXPECT_EQ(window->findChildren<HeroPlayerController *>().size(), 1) << "a second player was started";
    // It plays for the scrubber now: a seek there moves it.
    scrubber->seek(1.5);
    EXPECT_DOUBLE_EQ(player->playhead(), 1.5);
    EXPECT_FALSE(player->isPlaying());
}

// Checks the size at which thumbnails are decoded, and that the delegate for painted rows and the
// live row both get theirs.
TEST_F(VideoScreens, MergeRowThumbnailsArriveMadeAtTheTilesSize)
{
    open(QStringLiteral("video.merge"));
    QStringList clips;
    for (int index = 1; index <= 4; ++index)
        clips << clip(QStringLiteral("merge-thumb-%1.mp4").arg(index), 1, QStringLiteral("640x360"), false);
    dropFiles(clips);
    auto *list = shown<MergeClipList>(QStringLiteral("mergeStage.list"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->clips()->rowCount(), clips.size());
    // The live row's tile and the painted rows ask the cache for the same picture.
    const auto cached = [&](const FileItem &file) {
        return services->thumbnails().cached(file.url, MergeClipRowLook::thumbnailRequestSize);
    };
    // Waits until the last of the four is in the cache. An empty file list would satisfy this at
    // once, which is why the row count is asserted first.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return std::all_of(model->files().begin(), model->files().end(), [&](const FileItem &file) { return cached(file).has_value(); });
    }, 20000));
    // The requested size is in points and a dense screen needs two pixels for each, so twice the
    // request is the upper bound for the longer side.
    const int widest = int(2 * MergeClipRowLook::thumbnailRequestSize);
    for (const FileItem &file : model->files()) {
        // Decoded small on the worker (twice the asked points at most), not at a large preview's size.
        const QSize size = cached(file)->size();
        EXPECT_LE(std::max(size.width(), size.height()), widest) << size.width() << "x" << size.height();
        EXPECT_GE(size.width(), MergeClipRowLook::thumbnailSize.width()) << "too small to fill the tile";
        EXPECT_TRUE(list->delegate()->thumbnail(file.url).has_value());
    }
    ASSERT_NE(list->liveRow(), nullptr);
    // The cache being filled does not mean that the live row has its picture yet, so this gets a
    // wait of its own.
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->liveRow()->thumbnail()->image().has_value(); }, 5000));
}

// Hundreds of clips appear at once, as painted rows: the list holds every clip from the first refresh that
// shows any, one live row holds the widgets, and the rows stand in the files' order, one under the other.
TEST_F(VideoScreens, TwoHundredMergeClipsAppearAtOnceAsPaintedRows)
{
    open(QStringLiteral("video.merge"));
    const QString source = clip(QStringLiteral("merge-many.mp4"), 1);
    QList<FileItem> files;
    // One short clip is made and then copied 200 times, which gives every row its own address
    // without running the encoder again.
    for (int index = 0; index < 200; ++index) {
        const QString copy = path(QStringLiteral("merge-many-%1.mp4").arg(index));
        ASSERT_TRUE(QFile::copy(source, copy));
        files << FileItem::fromUrl(QUrl::fromLocalFile(copy)).value();
    }
    model->setFiles(files);
    MergeClipList *list = nullptr;
    // Stops at the first moment any row is present, because the next check depends on it: if rows
    // were added in portions, the count at that moment would be below 200.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        list = shown<MergeClipList>(QStringLiteral("mergeStage.list"));
        return list && list->clips()->rowCount() > 0;
    }, 5000));
    EXPECT_EQ(list->clips()->rowCount(), files.size()) << "the rows came a few per turn";
    // The list is as tall as all its rows together, so it does not scroll by itself, and the row
    // positions below can be computed from the row number alone.
    EXPECT_EQ(list->height(), int(files.size()) * MergeClipRowLook::rowHeight);
    EXPECT_EQ(window->findChildren<MergeClipRow *>().size(), 1) << "a widget per row";
    settle();
    // The batches of the layout follow within a few turns.
    const QModelIndex last = list->clips()->index(int(files.size()) - 1);
    // Rows are laid out from the top, so once the last has a valid rectangle the rest can be
    // measured too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->visualRect(last).isValid(); }, 5000));
    for (int row = 0; row < files.size(); ++row) {
        SCOPED_TRACE(row);
        const QModelIndex index = list->clips()->index(row);
        // The identifier ties the row to its file; the names alone would not show that the model
        // kept the order in which the files were set.
        EXPECT_EQ(index.data(MergeClipsModel::FileIdRole).toUuid(), files[row].id);
        EXPECT_EQ(list->visualRect(index).top(), row * MergeClipRowLook::rowHeight);
        EXPECT_EQ(list->visualRect(index).height(), MergeClipRowLook::rowHeight);
    }
    // Before any pointer movement the live row stands for the first file and covers that row's
    // painted rectangle exactly.
    EXPECT_EQ(list->liveRow()->file().id, files.first().id);
    EXPECT_EQ(list->liveRow()->geometry(), list->visualRect(list->clips()->index(0)));
}

// Runs a preset to the end, then sets a custom factor and checks the texts that follow from it. At
// double speed a 10 s clip becomes 10 / 2 = 5 s.
TEST_F(VideoScreens, SpeedDoubleHalvesTheLengthAndCustomSlowsDown)
{
    open(QStringLiteral("video.speed"));
    dropFiles({clip(QStringLiteral("speed.mp4"), 10)});
    clickTile(QStringLiteral("double"));
    startWithKeys();
    JobRunner *runner = model->toolModel<SpeedModel>(ToolIds::videoSpeed)->runner();
    ASSERT_TRUE(finishes(runner));
    EXPECT_NEAR(probedDuration(output(runner)), 5.0, 0.05);
    // Takes the runner out of its finished state, so that the screen offers its options again for
    // the second half of the test.
    runner->reset();
    settle();

    QWidget *panel = openOptions();
    ASSERT_NE(panel, nullptr);
    click(panel->findChild<QAbstractButton *>(QStringLiteral("speedPresetPicker.custom")));
    auto *custom = panel->findChild<LabeledSlider *>(QStringLiteral("speedInspector.custom"));
    ASSERT_TRUE(custom && custom->isVisibleTo(panel));
    custom->slider()->setFocus();
    QTest::keyClick(custom->slider(), Qt::Key_Home);
    for (int step = 0; step < 4; ++step)
        QTest::keyClick(custom->slider(), Qt::Key_Right);
    settle();
    EXPECT_DOUBLE_EQ(model->toolModel<SpeedModel>(ToolIds::videoSpeed)->options().customFactor, 0.45);
    EXPECT_EQ(custom->valueText(), QStringLiteral("0.45×"));
    EXPECT_TRUE(panel->findChild<pv::Label *>(QStringLiteral("speedInspector.pitch"))->text().startsWith(QStringLiteral("At this speed")));
    auto *speedStage = static_cast<SpeedStage *>(stage());
    // The title is read without starting a job: it follows the chosen factor, and a factor below 1
    // changes both this text and the main button from speeding up to slowing down.
    EXPECT_EQ(speedStage->jobStage()->workingTitle(), QStringLiteral("Slowing down to 0.45×"));
    EXPECT_EQ(mainButton()->spec().title, QStringLiteral("Slow down"));
}

// Sends drag events to the list by hand, then merges. The third clip's name contains "<i>" so that
// the tooltip can be tested with a name that looks like markup.
TEST_F(VideoScreens, MergeRowsReorderByDropAndRefuseOtherText)
{
    open(QStringLiteral("video.merge"));
    dropFiles({clip(QStringLiteral("merge-1.mp4"), 2), clip(QStringLiteral("merge-2.mp4"), 2),
               clip(QStringLiteral("<i>merge-3.mp4"), 3)});
    // The order before any drop, kept as a copy because the model's own list changes; the later
    // checks refer to the clips by their place in it.
    const QList<FileItem> before = model->files();
    EXPECT_EQ(label(QStringLiteral("mergeStage.hint")), QStringLiteral("Drag a clip to change the order"));
    auto *list = shown<MergeClipList>(QStringLiteral("mergeStage.list"));
    ASSERT_NE(list, nullptr);
    QWidget *viewport = list->viewport();
    const QRect third = list->visualRect(list->clips()->index(2));
    ASSERT_FALSE(third.isEmpty());
    ASSERT_NE(list->liveRow(), nullptr);
    EXPECT_NE(list->liveRow()->file().id, before[2].id) << "the third row must be painted for the drops to mean anything";
    // Plays a drag over one point and tells whether it was accepted. As in a real drag, a refused
    // enter is not followed by a drop. The events borrow the data, so the caller keeps ownership
    // and can use the same payload several times.
    const auto dropOn = [&](const QPoint &at, QMimeData *data, bool drop) {
        QDragEnterEvent enter(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &enter);
        const bool accepted = enter.isAccepted();
        if (accepted && drop) {
            QDropEvent dropped(QPointF(at), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(viewport, &dropped);
        }
        return accepted;
    };
    std::unique_ptr<QMimeData> hello(new QMimeData);
    hello->setText(QStringLiteral("hello"));
    // Asks for the drop as well, but plain text is already refused on entering, and no row may be
    // left marked as the target.
    EXPECT_FALSE(dropOn(third.center(), hello.get(), true));
    EXPECT_FALSE(list->dropTarget().isValid());
    std::unique_ptr<QMimeData> payload(MergeClipRow::mimeData(before[0].id));
    // Hovering marks the row the drag is over, and leaving takes the mark away.
    EXPECT_TRUE(dropOn(third.center(), payload.get(), false));
    EXPECT_EQ(list->dropTarget(), list->clips()->index(2));
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(viewport, &leave);
    EXPECT_FALSE(list->dropTarget().isValid());
    EXPECT_TRUE(dropOn(third.center(), payload.get(), true));
    settle();
    QList<QUuid> order;
    for (const FileItem &file : model->files())
        order << file.id;
    // The dragged clip goes in front of the row it is dropped on. Clip 0 taken out of [0, 1, 2]
    // leaves [1, 2], and put in front of clip 2 it gives [1, 0, 2].
    EXPECT_EQ(order, (QList<QUuid>{before[1].id, before[0].id, before[2].id}));
    // The numbers belong to the places, not to the clips, so both moved rows must read a new
    // number.
    EXPECT_EQ(list->clips()->index(0).data(Qt::AccessibleTextRole).toString(), QStringLiteral("1. ") + before[1].displayName());
    EXPECT_EQ(list->clips()->index(1).data(Qt::AccessibleTextRole).toString(), QStringLiteral("2. ") + before[0].displayName());

    // The pointer over the third row brings the live row there (from over the first, so that it moves at
    // all); a name that looks like markup shows as itself in its tooltip.
    QTest::mouseMove(viewport, list->visualRect(list->clips()->index(0)).center());
    QTest::mouseMove(viewport, third.center());
    MergeClipRow *live = list->liveRow();
    ASSERT_NE(live, nullptr);
    ASSERT_EQ(live->file().id, before[2].id);
    // Positions count from one, as the numbers on screen do, so the row at index 2 is number 3.
    EXPECT_EQ(live->position(), 3);
    auto *name = live->findChild<QWidget *>(QStringLiteral("mergeClipRow.name"));
    ASSERT_NE(name, nullptr);
    QTextDocument tip;
    tip.setHtml(name->toolTip());
    // Qt shows a tooltip as rich text if it looks like markup. In that case the text is rendered
    // first, otherwise it is taken as it stands; either way the reader must see the plain file
    // name.
    EXPECT_EQ(Qt::mightBeRichText(name->toolTip()) ? tip.toPlainText() : name->toolTip(), before[2].displayName());
    // Makes sure the check above means something: if the fixture had removed the "<i>", any
    // tooltip would have passed.
    EXPECT_TRUE(before[2].displayName().contains(QStringLiteral("<i>")));

    clickTile(QStringLiteral("portrait"));
    EXPECT_EQ(mainButton()->spec().title, QStringLiteral("Merge 3 videos"));
    startWithKeys();
    JobRunner *runner = model->toolModel<MergeModel>(ToolIds::videoMerge)->runner();
    ASSERT_TRUE(finishes(runner));
    const QJsonObject video = ExternalTools::firstStream(output(runner), QStringLiteral("video"));
    // The portrait tile must give a picture taller than it is wide. The length is the sum of the
    // clips, 2 + 2 + 3 = 7 s, with 0.3 s allowed for joining them.
    EXPECT_GT(video.value(QStringLiteral("height")).toInt(), video.value(QStringLiteral("width")).toInt());
    EXPECT_NEAR(probedDuration(output(runner)), 7.0, 0.3);
}

// Removing the sound must leave the video as it was, so the number of video packets in the output
// is compared with that of the source.
TEST_F(VideoScreens, MuteKeepsThePictureAndDropsTheSound)
{
    open(QStringLiteral("video.mute"));
    const QString a = clip(QStringLiteral("mute-a.mp4"), 2);
    dropFiles({a, clip(QStringLiteral("mute-b.mp4"), 2)});
    auto *queue = window->findChild<QueueCard *>(QStringLiteral("queueCard"));
    ASSERT_NE(queue, nullptr);
    for (const QueueRow &row : queue->model()->rows())
        EXPECT_EQ(row.afterEstimate, row.file.byteSize);
    EXPECT_EQ(mainButton()->spec().title, QStringLiteral("Mute 2 videos"));
    startWithKeys();
    JobRunner *runner = model->toolModel<MuteModel>(ToolIds::videoMute)->runner();
    ASSERT_TRUE(finishes(runner));
    ASSERT_EQ(runner->results().size(), 2);
    // The first result is compared with clip a below, so this relies on the results coming in the
    // order in which the files were dropped.
    const QString out = runner->results().first().outputURL.toLocalFile();
    EXPECT_TRUE(ExternalTools::firstStream(out, QStringLiteral("audio")).isEmpty());
    EXPECT_EQ(ExternalTools::copiedPacketRows(out, QStringLiteral("0:v")).size(),
              ExternalTools::copiedPacketRows(a, QStringLiteral("0:v")).size());
}

// A 10 s clip turned into ProRes gives the job time to be caught running. The test waits for the
// cancel button before pressing the keys, since a shortcut sent earlier would find nothing to
// cancel.
TEST_F(VideoScreens, CtrlPeriodCancelsARunningJob)
{
    open(QStringLiteral("video.convert"));
    dropFiles({clip(QStringLiteral("long.mp4"), 10, QStringLiteral("640x360"))});
    clickTile(QStringLiteral("proRes422"));
    JobRunner *runner = model->toolModel<ConvertVideoModel>(ToolIds::videoConvert)->runner();
    startWithKeys();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown<MainButton>(QStringLiteral("jobStrip.cancel")) != nullptr; }, 5000));
    QTest::keyClick(window.get(), Qt::Key_Period, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !runner->isRunning(); }, 20000));
    // A cancelled job has stopped but does not count as finished, and it must not leave a result
    // behind.
    EXPECT_FALSE(runner->isFinished());
    EXPECT_TRUE(runner->results().isEmpty());
}

} // namespace

namespace {

// Screen readers read what a sighted user reads, and Tab goes through a panel in reading order.
TEST_F(VideoScreens, TitlesValuesTilesFiguresRowsNotesAndButtonsReadTheirTexts)
{
    open(QStringLiteral("video.merge"));
    dropFiles({clip(QStringLiteral("merge-1.mp4"), 2), clip(QStringLiteral("merge-2.mp4"), 2)});
    EXPECT_EQ(spoken(shown<pv::Label>(QStringLiteral("mergeStage.title"))), QStringLiteral("Plays top to bottom"));
    EXPECT_EQ(spoken(shown<pv::Label>(QStringLiteral("mergeStage.hint"))), QStringLiteral("Drag a clip to change the order"));
    // The rows are painted and have no widgets of their own, so they are reached as children of
    // the list's accessible interface, and there must be one for each clip.
    QAccessibleInterface *rows = QAccessible::queryAccessibleInterface(shown<MergeClipList>(QStringLiteral("mergeStage.list")));
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->childCount(), 2);
    const QString firstName = model->files().first().displayName();
    EXPECT_EQ(rows->child(0)->text(QAccessible::Name), QStringLiteral("1. ") + firstName);
    EXPECT_EQ(rows->child(1)->text(QAccessible::Name), QStringLiteral("2. ") + model->files().at(1).displayName());
    EXPECT_EQ(spoken(shown<QAbstractButton>(QStringLiteral("presetTiles.portrait"))), QStringLiteral("9:16, Portrait"));
    // Two clips of 2 s each make a result of 4 s, read as "0:04".
    EXPECT_TRUE(spoken(shown<QWidget>(QStringLiteral("stripFigure"))).startsWith(QStringLiteral("Result, 0:04")));
    EXPECT_EQ(spoken(mainButton()), QStringLiteral("Merge 2 videos"));

    open(QStringLiteral("video.gif"));
    settle();
    auto *note = shown<QWidget>(QStringLiteral("stageNote"));
    ASSERT_NE(note, nullptr);
    // The GIF tool takes one clip although two are listed, and the note names the first of them.
    EXPECT_EQ(spoken(note), QStringLiteral("GIFs are made one clip at a time, using ") + firstName + QLatin1Char('.'));
    EXPECT_EQ(spoken(shown<QPushButton>(QStringLiteral("gifPreview.build"))), QStringLiteral("Preview the GIF"));

    open(QStringLiteral("video.speed"));
    settle();
    QWidget *panel = openOptions();
    ASSERT_NE(panel, nullptr);
    click(panel->findChild<QAbstractButton *>(QStringLiteral("speedPresetPicker.custom")));
    auto *custom = panel->findChild<LabeledSlider *>(QStringLiteral("speedInspector.custom"));
    // Choosing the custom row without touching the slider leaves it at 2×.
    EXPECT_EQ(spoken(custom->valueLabel()), QStringLiteral("2×"));
    EXPECT_EQ(spoken(custom->slider()), QStringLiteral("Speed"));
    EXPECT_EQ(spoken(panel->findChild<pv::Label *>(QStringLiteral("speedInspector.pitch"))),
              QStringLiteral("Keeps the original pitch, so voices still sound natural."));
    EXPECT_EQ(spoken(panel->findChild<pv::Label *>(QStringLiteral("form.header"))), QStringLiteral("Speed"));

    // Tab order: the rows top to bottom, then the slider.
    QStringList order;
    QWidget *first = panel->findChild<QAbstractButton *>(QStringLiteral("speedPresetPicker.quarter"));
    first->setFocus(Qt::TabFocusReason);
    QWidget *at = first;
    // Follows the focus chain by hand instead of pressing Tab. The chain is a ring, so the limit
    // of eight steps ends the walk: seven preset rows and one slider.
    for (int step = 0; step < 8 && at; ++step) {
        order << at->objectName();
        at = at->nextInFocusChain();
        // Skips widgets that Tab would not stop at, either because their focus policy leaves it
        // out or because they are hidden in the panel. It cannot circle for ever, as the first
        // button itself meets both conditions.
        while (at && (!(at->focusPolicy() & Qt::TabFocus) || !at->isVisibleTo(panel)))
            at = at->nextInFocusChain();
    }
    EXPECT_EQ(order, (QStringList{"speedPresetPicker.quarter", "speedPresetPicker.half", "speedPresetPicker.oneAndHalf",
                                  "speedPresetPicker.double", "speedPresetPicker.triple", "speedPresetPicker.quadruple",
                                  "speedPresetPicker.custom", "labeledSlider.slider"}));
}

} // namespace
