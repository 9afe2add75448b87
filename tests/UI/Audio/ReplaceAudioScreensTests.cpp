// The replace-audio screens in the main window over a real application model: the slot, the editor with its
// lanes and preview, drops, drags and the run; outputs checked with ffprobe and ffmpeg's astats.

#include "UI/Audio/AudioScreensFixture.h"

#include "App/Background/BackgroundWork.h"
#include "Model/ToolIds.h"
#include "UI/Audio/AudioTexts.h"
#include "UI/Audio/ReplaceAudioPlayback.h"
#include "UI/Audio/ReplacePreviewBuilder.h"
#include "UI/Components/FileSlot.h"
#include "UI/Components/Filmstrip.h"
#include "UI/Components/HeroPlayerController.h"

#include "App/FilePanels.h"
#include "App/ToolModels/ReplaceAudioModel.h"
#include "Model/FileKind.h"
#include "Support/ExportFixtures.h"

#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// Ties the window to the replace-audio model: gestures go to the editor, its lanes and its add
// row, and the tests then read the clips back from the model or measure the written files.
class ReplaceAudioScreens : public AudioScreensTest {
protected:
    /// Opens the tool with a 10-s clip and the given audio files, and waits for the editor and its preview.
    ReplaceAudioEditor *openWith(const QStringList &audios)
    {
        open(QStringLiteral("video.replaceAudio"));
        // The video leads the list and the audio files follow in the caller's order, which is also
        // the order the tests expect of the clips and lanes.
        dropFiles(QStringList{clip(QStringLiteral("replace-10.mp4"), 10)} + audios);
        ReplaceAudioEditor *shownEditor = editor();
        // ASSERT can't be used in a function that returns a value, so a missing editor is reported
        // here and returned as null. Callers must check for that before they use it.
        EXPECT_NE(shownEditor, nullptr);
        if (shownEditor) {
            EXPECT_TRUE(previewSettles(shownEditor));
        }
        return shownEditor;
    }

    /// Sends a drop of `paths` to the editor's add row; whether it was taken.
    bool dropOnAddRow(const QStringList &paths)
    {
        auto *row = shown<QWidget>(QStringLiteral("replaceAudioEditor.addRow"));
        EXPECT_NE(row, nullptr);
        QList<QUrl> urls;
        for (const QString &p : paths)
            urls << QUrl::fromLocalFile(p);
        // The drag events keep just a pointer to this data, so it has to outlive both of them. It
        // stays on the stack until the function returns.
        QMimeData data;
        data.setUrls(urls);
        // Qt gives a drop to a widget that has taken the drag's enter, so the enter must be sent
        // before the drop, as in a real drag.
        QDragEnterEvent enter(row->rect().center(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(row, &enter);
        QDropEvent drop(QPointF(row->rect().center()), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(row, &drop);
        // Waits for the background lane first and settles the window after it, so that whatever
        // the work sent back is handled before the caller looks at the clips.
        BackgroundWork::lane(BackgroundWork::Lane::light).waitForDone();
        settle();
        return drop.isAccepted();
    }

    // The file object closes when the function returns, which flushes the text, so the path the
    // caller gets leads to a finished file.
    QString pdf()
    {
        const QString file = path(QStringLiteral("paper.pdf"));
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("%PDF-1.4\n%%EOF\n");
        return file;
    }

    ReplaceAudioModel *replace() const { return model->toolModel<ReplaceAudioModel>(ToolIds::videoReplaceAudio); }
};

TEST_F(ReplaceAudioScreens, AudioAloneShowsTheVideoSlotThenAVideoGivesOneWholeLanePerAudio)
{
    open(QStringLiteral("video.replaceAudio"));
    settle();
    EXPECT_EQ(label(QStringLiteral("toolEmptyState.prompt")), QStringLiteral("Drop a video and the new audio"));
    EXPECT_EQ(label(QStringLiteral("toolEmptyState.formats")), QStringLiteral("MP4 · MOV · M4V, then M4A · MP3 · WAV"));

    dropFiles({tone(QStringLiteral("a-4.m4a"), 4), tone(QStringLiteral("b-6.m4a"), 6, 660)});
    auto *slot = shown<FileSlot>(QStringLiteral("fileSlot"));
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(label(QStringLiteral("fileSlot.label")), QStringLiteral("Video"));
    EXPECT_EQ(slot->box()->height(), 200);
    EXPECT_EQ(label(QStringLiteral("fileSlot.prompt")), QStringLiteral("Drop a video, or choose one"));
    EXPECT_EQ(slot->chooseButton()->text(), QStringLiteral("Choose video"));
    // Both audio files are already listed at this point. Their clips are made once a video is
    // there to place them on.
    EXPECT_TRUE(replace()->clips().isEmpty()) << "no clips while there is no video";

    // The slot's chooser asks for one video and takes it.
    const QString video = clip(QStringLiteral("replace-10.mp4"), 10);
    // The presenter stands in for the file dialog and answers at once, inside the click. It holds
    // the test's locals by reference, so it must not be called after the test body ends.
    model->setFilePanelPresenter([&](const FilePanelRequest &request, const std::function<void(const QList<QUrl> &)> &chosen) {
        EXPECT_TRUE(request.singleSelection);
        chosen({QUrl::fromLocalFile(video)});
    });
    click(slot->chooseButton());
    // The editor is looked up afresh on each poll, because it doesn't exist until the video has
    // been taken in.
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor() != nullptr && editor()->lanes().size() == 2; }, 20000));
    const QList<AudioClip> clips = replace()->clips();
    ASSERT_EQ(clips.size(), 2);
    // In list order (the fixtures' names carry a prefix of their own).
    EXPECT_TRUE(clips.at(0).name.endsWith(QStringLiteral("a-4.m4a"))) << clips.at(0).name.toStdString();
    EXPECT_TRUE(clips.at(1).name.endsWith(QStringLiteral("b-6.m4a"))) << clips.at(1).name.toStdString();
    for (const AudioClip &c : clips) {
        EXPECT_EQ(c.audioStart, 0);
        EXPECT_EQ(c.trimStart, 0);
        EXPECT_NEAR(c.trimEnd, c.sourceDuration, 1e-9);
        // The bound of 3.9 s suits both tones, the 4 s one and the 6 s one, with a little room for
        // the length the probe reports.
        EXPECT_GT(c.sourceDuration, 3.9);
    }
    EXPECT_EQ(label(QStringLiteral("replaceAudioEditor.hint")), QStringLiteral("Drag a clip to move it · drag its edges to trim."));
    EXPECT_EQ(mainButton()->spec().title, QStringLiteral("Replace audio"));
    EXPECT_TRUE(mainButton()->isEnabled());
}

TEST_F(ReplaceAudioScreens, PlayRestartsNearTheEndAndAScrubPauses)
{
    ReplaceAudioEditor *shownEditor = openWith({tone(QStringLiteral("play-3.m4a"), 3)});
    ASSERT_NE(shownEditor, nullptr);
    ReplaceAudioPlayback *playback = shownEditor->playback();
    QPushButton *play = shownEditor->playButton();
    EXPECT_EQ(spoken(play), QStringLiteral("Play"));

    // Each seek lands (its frame is shown) before the next press, as a person's would.
    const auto settled = [&] {
        // A player that doesn't exist yet counts as not settled, so the wait goes on instead of
        // using a null pointer.
        return QTest::qWaitFor([&] { return shownEditor->player() && shownEditor->player()->isSettled(); }, 10000);
    };
    ASSERT_TRUE(settled());
    // With 0.04 s left of the 10 s video, play must start over from the beginning. The later seek
    // to 9.9 is on the other side of that limit and plays on to the end.
    shownEditor->seek(9.96);
    ASSERT_TRUE(settled());
    click(play);
    // The start is polled for, and any playhead under 2 s is accepted, since play has already
    // moved on by the time the check runs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return playback->isPlaying() && playback->playhead() < 2; }, 10000))
        << playback->playhead();
    EXPECT_EQ(play->property("symbol").toString(), QStringLiteral("pause.fill"));

    // A press on the film strip's middle while playing: paused at half the video.
    Filmstrip *strip = shownEditor->filmstrip();
    QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(strip->width() / 2, strip->height() / 2));
    QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(strip->width() / 2, strip->height() / 2));
    settle();
    EXPECT_FALSE(playback->isPlaying());
    // The tolerance is one pixel's worth of time: the strip spans 10 s, so at a width of 500
    // pixels a press may be off by 0.02 s.
    EXPECT_NEAR(playback->playhead(), 5.0, 10.0 / strip->width() + 1e-9);
    EXPECT_EQ(play->property("symbol").toString(), QStringLiteral("play.fill"));
    EXPECT_EQ(spoken(play), QStringLiteral("Play"));

    ASSERT_TRUE(settled());
    shownEditor->seek(9.9);
    ASSERT_TRUE(settled());
    click(play);
    // Checked right after the click, without a wait: just 0.1 s is left, and a wait could run past
    // the end and find the player stopped.
    EXPECT_TRUE(playback->isPlaying());
    EXPECT_GE(playback->playhead(), 9.9);
    // At the end the button offers to play again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !playback->isPlaying(); }, 15000)) << playback->playhead();
    EXPECT_EQ(play->property("symbol").toString(), QStringLiteral("play.fill"));
}

TEST_F(ReplaceAudioScreens, ADragWritesTheClipOnceAtReleaseAndThePreviewFollows)
{
    ReplaceAudioEditor *shownEditor = openWith({tone(QStringLiteral("drag-4.m4a"), 4)});
    ASSERT_NE(shownEditor, nullptr);
    ASSERT_EQ(shownEditor->lanes().size(), 1);
    AudioClipLane *lane = shownEditor->lanes().first();
    // The spy is attached after the editor has settled, so the writes that created the clip aren't
    // counted.
    QSignalSpy writes(replace(), &ReplaceAudioModel::clipsChanged);
    const double dx = 150;
    // The gesture is spelled out here because dragLane lets go before it returns, while this test
    // has to look at the lane in the middle of a drag.
    const QPointF from = lane->partRect(AudioClipLane::Part::bar).center();
    QTest::mousePress(lane, Qt::LeftButton, {}, from.toPoint());
    for (int step = 1; step <= 5; ++step) {
        const QPointF at = from + QPointF(dx * step / 5, 0);
        QMouseEvent move(QEvent::MouseMove, at, lane->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(lane, &move);
    }
    // During the drag the new position lives in the lane alone. The model hears of it at release,
    // so one gesture is one write and not one per mouse move.
    EXPECT_EQ(writes.count(), 0);
    EXPECT_TRUE(lane->isDragging());
    EXPECT_GT(lane->shown().audioStart, 0);
    QMouseEvent release(QEvent::MouseButtonRelease, from + QPointF(dx, 0), lane->mapToGlobal(from + QPointF(dx, 0)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(lane, &release);
    EXPECT_EQ(writes.count(), 1);
    const double start = replace()->clips().first().audioStart;
    // The strip's width stands for 10 s, so on a strip 750 pixels wide the 150 pixels would be 2
    // s. The press is rounded to whole pixels while the moves are not, which the tolerance allows
    // for.
    EXPECT_NEAR(start, dx * 10.0 / shownEditor->filmstrip()->width(), 0.01);

    ASSERT_TRUE(previewSettles(shownEditor));
    const QString preview = shownEditor->previewPath();
    ASSERT_FALSE(preview.isEmpty());
    EXPECT_TRUE(QFileInfo(preview).fileName().startsWith(QStringLiteral("pellovane-replace-preview-")));
    // The folder that holds the preview must not be readable by the group or by others.
    EXPECT_EQ(QFileInfo(QFileInfo(preview).path()).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
    // Equal packet hashes mean that the video stream was copied into the preview as it was,
    // without encoding it again.
    EXPECT_EQ(ExportFixtures::videoPacketHashes(preview),
              ExportFixtures::videoPacketHashes(clip(QStringLiteral("replace-10.mp4"), 10)));
    // The clip now starts later, so the preview must be silent up to that point and sound after
    // it. Both measurements stay 0.05 s clear of the edge.
    EXPECT_LT(ExportFixtures::tone(preview, 0.05, start - 0.1).rmsDb, -50.0);
    EXPECT_GT(ExportFixtures::tone(preview, start + 0.05, 0.5).rmsDb, -30.0);
}

TEST_F(ReplaceAudioScreens, ADraggedLaneRepaintsWhereTheClipWasAndIs)
{
    ReplaceAudioEditor *shownEditor = openWith({tone(QStringLiteral("stale-4.m4a"), 4)});
    ASSERT_NE(shownEditor, nullptr);
    AudioClipLane *lane = shownEditor->lanes().first();
    settle();
    // The lane repaints only parts of itself: what the window shows must still match a full fresh render.
    const QRect area(lane->mapTo(window.get(), QPoint(0, 0)), lane->size());
    // This reads the pixels already on the screen, while freshRender paints the window anew, so an
    // area the lane failed to repaint shows up as a difference. Both are brought to one format
    // because images of different formats don't compare equal.
    const auto shownOnScreen = [&] {
        return window->screen()
            ->grabWindow(window->winId(), area.x(), area.y(), area.width(), area.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    const auto freshRender = [&] { return window->grab(area).toImage().convertToFormat(QImage::Format_RGB32); };
    // Each drag starts where the last one ended: a move right, a trim from the right and a move
    // left, so that old pixels are uncovered on both sides of the bar.
    for (const auto &[part, dx] : {std::pair{AudioClipLane::Part::bar, 180.0}, std::pair{AudioClipLane::Part::endHandle, -60.0},
                                   std::pair{AudioClipLane::Part::bar, -120.0}}) {
        dragLane(lane, part, dx);
        settle();
        const QImage shown = shownOnScreen();
        ASSERT_FALSE(shown.isNull());
        EXPECT_EQ(shown, freshRender()) << "stale pixels after a drag of " << dx;
    }
}

TEST_F(ReplaceAudioScreens, TheAddRowTakesAudioAndRefusesAnythingElse)
{
    ReplaceAudioEditor *shownEditor = openWith({tone(QStringLiteral("first-2.m4a"), 2)});
    ASSERT_NE(shownEditor, nullptr);
    // A mixed drop is taken for the sake of its audio: the two tones become clips beside the
    // first, three in all, and the PDF adds none. On its own the PDF is refused.
    EXPECT_TRUE(dropOnAddRow({tone(QStringLiteral("second-2.m4a"), 2, 550), tone(QStringLiteral("third-2.m4a"), 2, 660), pdf()}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return replace()->clips().size() == 3; }, 20000));
    EXPECT_FALSE(dropOnAddRow({pdf()}));
    EXPECT_EQ(replace()->clips().size(), 3);
    // A file already listed adds nothing.
    dropOnAddRow({tone(QStringLiteral("first-2.m4a"), 2)});
    EXPECT_EQ(replace()->clips().size(), 3);

    // A lane's remove control takes its file out, and with it only that clip.
    AudioClipLane *second = shownEditor->lanes().at(1);
    EXPECT_EQ(spoken(second->removeButton()), QStringLiteral("Remove this audio"));
    click(second->removeButton());
    // The lanes follow the order of the clips, so taking out the lane at index 1 leaves the first
    // and the third.
    ASSERT_EQ(replace()->clips().size(), 2);
    EXPECT_TRUE(replace()->clips().at(0).name.endsWith(QStringLiteral("first-2.m4a")));
    EXPECT_TRUE(replace()->clips().at(1).name.endsWith(QStringLiteral("third-2.m4a")));
}

TEST_F(ReplaceAudioScreens, TheAddChipAsksForAudioOnlyAndNeverReplacesTheVideo)
{
    ReplaceAudioEditor *shownEditor = openWith({tone(QStringLiteral("chip-2.m4a"), 2)});
    ASSERT_NE(shownEditor, nullptr);
    ASSERT_TRUE(AudioTexts::replaceVideo(model->files()).has_value());
    const QString video = AudioTexts::replaceVideo(model->files())->url.toLocalFile();
    const auto videosListed = [&] {
        // Counts anew at each call, so the same helper serves after the list has changed.
        return std::count_if(model->files().begin(), model->files().end(),
                             [](const FileItem &file) { return file.kind == FileKind::video; });
    };
    QList<FilePanelRequest> requests;
    QList<QUrl> answer;
    // Each request is recorded and answered with whatever answer holds at that moment, so one
    // presenter serves all three picks.
    model->setFilePanelPresenter([&](const FilePanelRequest &request, FilePanelChosen chosen) {
        requests << request;
        chosen(answer);
    });
    const auto pick = [&](const QList<QUrl> &urls) {
        // The answer must be set before the click, because the presenter hands it over while the
        // click is still being handled.
        answer = urls;
        click(shown<QWidget>(QStringLiteral("replaceAudioStrip.add")));
        BackgroundWork::lane(BackgroundWork::Lane::light).waitForDone();
        settle();
    };

    pick({QUrl::fromLocalFile(tone(QStringLiteral("chip-3.m4a"), 3, 550)),
          QUrl::fromLocalFile(tone(QStringLiteral("chip-5.m4a"), 2, 660))});
    ASSERT_EQ(requests.size(), 1);
    // This refers to an element of the list, and the next pick appends to that list and may move
    // it, so the request is examined before then.
    const FilePanelRequest &request = requests.first();
    EXPECT_EQ(request.mode, FilePanelRequest::Mode::files);
    EXPECT_EQ(request.prompt, QStringLiteral("Add"));
    EXPECT_FALSE(request.singleSelection);
    EXPECT_EQ(request.mimeTypes, FileKinds::openPanelContentTypes(FileKind::audio));
    EXPECT_FALSE(request.mimeTypes.filter(QStringLiteral("audio/")).isEmpty());
    EXPECT_TRUE(request.mimeTypes.filter(QStringLiteral("video/")).isEmpty()) << "videos are not offered";
    ASSERT_TRUE(QTest::qWaitFor([&] { return replace()->clips().size() == 3; }, 20000));
    EXPECT_TRUE(replace()->clips().at(1).name.endsWith(QStringLiteral("chip-3.m4a")));
    EXPECT_TRUE(replace()->clips().at(2).name.endsWith(QStringLiteral("chip-5.m4a")));

    // A video typed in past the filter, then an empty confirmation: neither changes the list.
    pick({QUrl::fromLocalFile(clip(QStringLiteral("other-4.mp4"), 4))});
    pick({});
    // All three clicks asked for files, and just the first changed anything: one video and three
    // audio files make the four listed.
    EXPECT_EQ(requests.size(), 3);
    EXPECT_EQ(replace()->clips().size(), 3);
    EXPECT_EQ(model->files().size(), 4);
    EXPECT_EQ(videosListed(), 1);
    ASSERT_TRUE(AudioTexts::replaceVideo(model->files()).has_value());
    EXPECT_EQ(AudioTexts::replaceVideo(model->files())->url.toLocalFile(), video) << "the video stays";
    // The same editor object is still shown, so adding audio didn't rebuild the screen.
    EXPECT_EQ(editor(), shownEditor);
}

TEST_F(ReplaceAudioScreens, ALoopedFadedClipFromTwoSecondsFillsTheVideoAndFadesOut)
{
    ReplaceAudioEditor *shownEditor = openWith({tone(QStringLiteral("loop-3.m4a"), 3)});
    ASSERT_NE(shownEditor, nullptr);
    AudioClipLane *lane = shownEditor->lanes().first();
    // Two seconds to the right on the timeline's scale.
    dragLane(lane, AudioClipLane::Part::bar, 2.0 / 10.0 * shownEditor->filmstrip()->width());
    settle();
    // The measured start is kept and used below, since a drag lands on pixels and need not give
    // exactly 2 s.
    const double start = replace()->clips().first().audioStart;
    EXPECT_NEAR(start, 2.0, 0.05);
    EXPECT_EQ(spoken(lane->loopButton()), QStringLiteral("Loop the audio to fill the video"));
    click(lane->loopButton());
    click(lane->fadeButton());
    EXPECT_TRUE(replace()->clips().first().loop);
    EXPECT_TRUE(replace()->clips().first().fade);
    EXPECT_EQ(spoken(lane->loopButton()), QStringLiteral("Looping to fill the video — click to stop"));

    startWithKeys();
    JobRunner *runner = replace()->runner();
    ASSERT_TRUE(finishes(runner));
    const QString out = output(runner);
    ASSERT_FALSE(out.isEmpty());
    EXPECT_NEAR(ExportFixtures::streamDuration(out, QStringLiteral("audio")),
                ExportFixtures::streamDuration(out, QStringLiteral("video")), 0.05);
    EXPECT_LT(ExportFixtures::tone(out, 0.1, start - 0.2).rmsDb, -50.0);
    // The tone lasts 3 s and starts at 2 s, so without looping it would end at about 5 s. Sound
    // from 5 to 7 s shows that it repeats.
    const double steady = ExportFixtures::tone(out, 5.0, 2.0).rmsDb;
    EXPECT_GT(steady, -30.0);
    // Still at full level just before 8 s, so the fade has not begun too early.
    EXPECT_GT(ExportFixtures::tone(out, 7.6, 0.2).rmsDb, -30.0);
    const double fading = ExportFixtures::tone(out, 8.5, 0.4).rmsDb;
    const double last = ExportFixtures::tone(out, 9.5, 0.4).rmsDb;
    // The level has to fall in steps: at least 1 dB below the steady part at 8.5 s, then at least
    // 3 dB lower again at 9.5 s.
    EXPECT_LT(fading, steady - 1.0);
    EXPECT_LT(last, fading - 3.0);
    EXPECT_TRUE(QFile::exists(clip(QStringLiteral("replace-10.mp4"), 10)));
}

TEST_F(ReplaceAudioScreens, TrimThenSlipKeepsOnlyTheChosenTone)
{
    ReplaceAudioEditor *shownEditor = openWith({twoTone(QStringLiteral("two-tone.m4a"))});
    ASSERT_NE(shownEditor, nullptr);
    AudioClipLane *lane = shownEditor->lanes().first();
    const double pixelsPerSecond = shownEditor->filmstrip()->width() / 10.0;
    // The right edge back by three seconds: only the 440 Hz half is used.
    dragLane(lane, AudioClipLane::Part::endHandle, -3.0 * pixelsPerSecond);
    settle();
    // A copy, because the slip below changes the model's clip and the length before it is needed
    // for comparison.
    AudioClip trimmed = replace()->clips().first();
    EXPECT_NEAR(trimmed.trimEnd, 3.0, 0.05);
    ASSERT_FALSE(lane->partRect(AudioClipLane::Part::window).isEmpty()) << "part of the song goes unheard";
    EXPECT_EQ(label(QStringLiteral("audioClipLane.partOfSong")), QStringLiteral("Part of the song"));

    // The window slipped to the song's second half: the 880 Hz tone.
    const double songWidth = lane->partRect(AudioClipLane::Part::window).width() * 2;
    // The drag goes further than the window has room to move, so it must stop at the song's end:
    // the start becomes 6 - 3 = 3 s and the length stays the same.
    dragLane(lane, AudioClipLane::Part::window, songWidth);
    settle();
    const AudioClip slipped = replace()->clips().first();
    EXPECT_NEAR(slipped.trimEnd - slipped.trimStart, trimmed.trimEnd - trimmed.trimStart, 1e-9);
    EXPECT_NEAR(slipped.trimStart, 6.0 - (trimmed.trimEnd - trimmed.trimStart), 1e-9);

    startWithKeys();
    JobRunner *runner = replace()->runner();
    ASSERT_TRUE(finishes(runner));
    const QString out = output(runner);
    // Measured from 0.3 to 2.7 s, inside the 3 s that the clip plays. A tolerance of 30 Hz around
    // 880 leaves no room for the 440 Hz tone.
    const ExportFixtures::Tone heard = ExportFixtures::tone(out, 0.3, 2.4);
    EXPECT_NEAR(heard.frequency, 880, 30);
    EXPECT_GT(heard.rmsDb, -30.0);
    // The clip isn't looped, so after its 3 s the rest of the 10 s video has to be silent.
    EXPECT_LT(ExportFixtures::tone(out, 3.3, 6.0).rmsDb, -50.0);
}

TEST_F(ReplaceAudioScreens, RemovingTheVideoBringsBackTheSlotAndLeavesNoPreviewFile)
{
    ReplaceAudioEditor *shownEditor = openWith({tone(QStringLiteral("gone-2.m4a"), 2)});
    ASSERT_NE(shownEditor, nullptr);
    ASSERT_FALSE(shownEditor->previewPath().isEmpty());
    // Makes sure that the search by name does find the preview now, or the empty list expected at
    // the end would prove nothing.
    EXPECT_FALSE(previewFiles().isEmpty());
    auto *remove = shown<QAbstractButton>(QStringLiteral("replaceAudioEditor.remove"));
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(spoken(remove), QStringLiteral("Remove the video"));
    click(remove);
    EXPECT_NE(shown<FileSlot>(QStringLiteral("fileSlot")), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([] {
        // Runs pending deleteLater calls on every poll, so that objects that clean up when they
        // are destroyed get to do so within the 5 s.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The search covers the whole temporary folder by name, so a preview left there by another
        // run would also keep this from becoming empty.
        return previewFiles().isEmpty();
    }, 5000)) << previewFiles().join(u' ').toStdString();
    EXPECT_EQ(replace()->clips().size(), 1) << "the clips stay for the next video";
}

} // namespace
