// Renders the audio screens in each state, light and dark, into <build>/gallery/audio-<state>-<scheme>.png for a
// person to look at. It asserts that every state was reached and drawn, and that a screen reader walking the
// window in each state finds every painted text named.

#include "UI/Audio/AudioScreensFixture.h"

#include "App/ToolModels/AudioTrimModel.h"
#include "Model/ToolIds.h"
#include "UI/AccessibilityWalk.h"
#include "UI/ViewsCaughtUp.h"

#include "UI/Components/FileSlot.h"

#include "App/ToolModels/AudioConvertModel.h"
#include "App/ToolModels/ReplaceAudioModel.h"
#include "DesignSystem/Appearance.h"
#include "DesignSystem/Kit/Segmented.h"

#include <QDir>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

class AudioGallery : public AudioScreensTest {
protected:
    QString folder() const
    {
        // Resolved from the executable's folder rather than the working directory, so the pictures
        // land in the same place however the test is started.
        const QString path = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../gallery"));
        QDir().mkpath(path);
        return path;
    }

    /// Saves the window in both schemes as audio-<state>-<scheme>.png, after walking it as a screen reader would.
    void capture(const QString &state)
    {
        settle();
        waitForPictures();
        // EXPECT rather than ASSERT, so a state with faults still gets its pictures. The
        // comparison with an empty list prints the fault lines when it fails.
        EXPECT_EQ(accessibilityFaults(window.get()), QStringList()) << state.toStdString();
        for (const bool dark : {false, true}) {
            window->setPalette(pv::Appearance::makePalette(dark));
            settle();
            waitForPictures();
            const QImage image = window->grab().toImage();
            const QString file = QStringLiteral("%1/audio-%2-%3.png")
                                     .arg(folder(), state, dark ? QStringLiteral("dark") : QStringLiteral("light"));
            // A failed save leaves this function, not the test that called it; the test goes on
            // with its next step.
            ASSERT_TRUE(image.save(file)) << file.toStdString();
        }
        // The light palette is put back so that the steps after a capture, and the next
        // accessibility walk, start from the same look.
        window->setPalette(pv::Appearance::makePalette(false));
        settle();
        waitForPictures();
    }
};

// Goes through the screen's states in one run, each built on the one before: empty slot, filled
// slot, slot under a drag, editor without clips, editor with two lanes. Moving a step changes what
// the later pictures show.
TEST_F(AudioGallery, ReplaceAudioSlotAndEditor)
{
    window->resize(1240, 900);
    open(QStringLiteral("video.replaceAudio"));
    settle();
    waitForPictures();
    capture(QStringLiteral("replace-empty"));
    const QString song = tone(QStringLiteral("gallery-song-20.m4a"), 20);
    const QString voice = tone(QStringLiteral("gallery-voice-4.m4a"), 4, 660);
    dropFiles({song, voice});
    capture(QStringLiteral("replace-slot"));
    auto *slot = shown<FileSlot>(QStringLiteral("fileSlot"));
    ASSERT_NE(slot, nullptr);
    // The drag event keeps just a pointer to this data, so it has to live as long as the event
    // does.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(song)});
    QDragEnterEvent enter(slot->rect().center(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Sent straight to the slot, with no real drag by the system. sendEvent returns after the slot
    // has handled it, so the targeted state can be checked on the next line.
    QCoreApplication::sendEvent(slot, &enter);
    EXPECT_TRUE(slot->isTargeted());
    capture(QStringLiteral("replace-slot-targeted"));
    QDragLeaveEvent leave;
    // Ends the drag, so that the slot is not left targeted for what follows.
    QCoreApplication::sendEvent(slot, &leave);

    // The editor without clips, then with two lanes: a looped, faded song and a voice of which part is used.
    model->clearFiles();
    // Removes clips that the drops above may have left, since the next picture is of an editor
    // without any.
    model->toolModel<ReplaceAudioModel>(ToolIds::videoReplaceAudio)->setClips({});
    model->receive({QUrl::fromLocalFile(clip(QStringLiteral("gallery-video-12.mp4"), 12, QStringLiteral("640x360")))}, false);
    // The editor is tested first, so files().first() is not read before there is an editor. The
    // duration arrives later than the file, hence the wait of up to 20 s.
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor() != nullptr && model->files().first().durationSeconds; }, 20000));
    ASSERT_TRUE(previewSettles(editor()));
    capture(QStringLiteral("replace-editor-empty"));
    model->addSlotAudios({QUrl::fromLocalFile(song), QUrl::fromLocalFile(voice)});
    ASSERT_TRUE(QTest::qWaitFor([&] {
        // The size is checked before at(1) is read. The second clip's length has to be known
        // because its trim is set below.
        return model->toolModel<ReplaceAudioModel>(ToolIds::videoReplaceAudio)->clips().size() == 2 && model->toolModel<ReplaceAudioModel>(ToolIds::videoReplaceAudio)->clips().at(1).sourceDuration > 0;
    }, 20000));
    // Edits a copy and hands it back in one call, so the model gets both clips' changes together.
    QList<AudioClip> clips = model->toolModel<ReplaceAudioModel>(ToolIds::videoReplaceAudio)->clips();
    clips[0].audioStart = 2;
    clips[0].loop = true;
    clips[0].fade = true;
    clips[1].audioStart = 5;
    clips[1].trimStart = 1;
    clips[1].trimEnd = 3;
    model->toolModel<ReplaceAudioModel>(ToolIds::videoReplaceAudio)->setClips(clips);
    ASSERT_TRUE(previewSettles(editor()));
    // At 4.5 s the song, placed at 2 s, has begun, while the voice, placed at 5 s, has not.
    editor()->seek(4.5);
    capture(QStringLiteral("replace-editor-lanes"));
}

// Takes the convert screen from queue to finished run, then the trim screen from a file without a
// length to a marked part and its options.
TEST_F(AudioGallery, ConvertAndTrimScreensAndStrips)
{
    open(QStringLiteral("audio.convert"));
    dropFiles({tone(QStringLiteral("gallery-a-60.m4a"), 60), tone(QStringLiteral("gallery-b-30.m4a"), 30, 660)});
    capture(QStringLiteral("convert-queue"));
    auto *mp3 = shown<QAbstractButton>(QStringLiteral("presetTiles.mp3"));
    ASSERT_NE(mp3, nullptr);
    click(mp3);
    ASSERT_NE(openOptions(), nullptr);
    capture(QStringLiteral("convert-options-mp3"));
    closeOptions();
    startWithKeys();
    // The running state is entered some time after the start keys, so it is polled for up to 5 s
    // before the picture is taken.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->toolModel<AudioConvertModel>(ToolIds::audioConvert)->runner()->isRunning(); }, 5000));
    capture(QStringLiteral("convert-running"));
    // The run has to end before the trim tool opens, so that no conversion goes on behind the
    // later pictures.
    ASSERT_TRUE(finishes(model->toolModel<AudioConvertModel>(ToolIds::audioConvert)->runner()));

    open(QStringLiteral("audio.trim"));
    // A file whose length never comes: the file's preview stays.
    model->receive({QUrl::fromLocalFile(MediaFixtures::notMedia(root(), QStringLiteral("reading.m4a")))}, false);
    settle();
    waitForPictures();
    capture(QStringLiteral("trim-preview"));
    dropFiles({tone(QStringLiteral("gallery-trim-95.m4a"), 95)});
    TrimOptions options = model->toolModel<AudioTrimModel>(ToolIds::audioTrim)->options();
    // Marks 10 s to 40 s, which is 30 s of the 95 s tone.
    options.segments = {TrimSegment{QUuid::createUuid(), 10, 40}};
    model->toolModel<AudioTrimModel>(ToolIds::audioTrim)->setOptions(options);
    capture(QStringLiteral("trim-scrubber"));
    QWidget *panel = openOptions();
    ASSERT_NE(panel, nullptr);
    // Looked up inside the panel, which is why the panel is checked for null first.
    click(panel->findChild<pv::Segmented *>(QStringLiteral("audioTrimInspector.format"))->segment(QStringLiteral("mp3")));
    capture(QStringLiteral("trim-options-mp3"));
    closeOptions();
}

} // namespace
