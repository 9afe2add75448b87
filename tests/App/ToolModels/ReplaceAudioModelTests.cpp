/*
 * Checks how the model turns a list of audio files into editable clips and how a batch takes those
 * clips with it. The tests feed files in through sync, change clips through setClips, and read
 * back clips() or the runner's items. Repeated syncs on one model show what survives from one list
 * to the next and how often clipsChanged fires. The fixture test at the end starts a batch, waits
 * for it to finish and inspects the streams of the exported file.
 */
#include "App/ToolModels/ReplaceAudioModel.h"
#include "BatchModelChecks.h"
#include "Support/ExportFixtures.h"
#include "Support/MediaFixtures.h"
#include "Support/TestSandbox.h"

#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace BatchModelChecks;

namespace {

// Passing std::nullopt gives a file whose length is not known yet, which sync must accept as well
// as a measured one.
FileItem audio(const QString &name, std::optional<double> seconds)
{
    FileItem file = absentFile(name, FileKind::audio);
    file.durationSeconds = seconds;
    return file;
}

TEST(ReplaceAudioModel, StartsWithoutClipsAndStartsNothingWithoutThem)
{
    ReplaceAudioModel model;
    EXPECT_TRUE(model.clips().isEmpty());
    EXPECT_EQ(model.runner()->parent(), &model);

    QSignalSpy itemsChanged(model.runner(), &JobRunner::itemsChanged);
    model.start(absentFile(QStringLiteral("video.mp4")));
    EXPECT_EQ(itemsChanged.count(), 0);
    EXPECT_FALSE(model.runner()->batchStartedAt().has_value());
}

TEST(ReplaceAudioModel, EveryAudioFileGetsAWholeFileClipInListOrder)
{
    ReplaceAudioModel model;
    const FileItem song = audio(QStringLiteral("Song.m4a"), 10);
    const FileItem voice = audio(QStringLiteral("Voice over.wav"), std::nullopt);

    model.sync({song, voice});

    ASSERT_EQ(model.clips().size(), 2);
    const AudioClip &first = model.clips()[0];
    EXPECT_EQ(first.audioID, song.id);
    EXPECT_EQ(first.url, song.url);
    EXPECT_EQ(first.name, QStringLiteral("Song.m4a"));
    EXPECT_EQ(first.sourceDuration, 10.0);
    EXPECT_EQ(first.audioStart, 0.0);
    EXPECT_EQ(first.trimStart, 0.0);
    EXPECT_EQ(first.trimEnd, 10.0);
    EXPECT_FALSE(first.loop);
    EXPECT_FALSE(first.fade);
    EXPECT_FALSE(first.id.isNull());
    const AudioClip &second = model.clips()[1];
    EXPECT_EQ(second.audioID, voice.id);
    EXPECT_EQ(second.name, QStringLiteral("Voice over.wav"));
    // An unknown length becomes 0 for both the source duration and the trim end, so this clip
    // covers an empty range until a later sync brings the real length.
    EXPECT_EQ(second.sourceDuration, 0.0);
    EXPECT_EQ(second.trimEnd, 0.0);
    EXPECT_NE(second.id, first.id);
}

TEST(ReplaceAudioModel, SyncKeepsEditsFillsInLateDurationsAndFollowsTheList)
{
    ReplaceAudioModel model;
    FileItem song = audio(QStringLiteral("Song.m4a"), 10);
    FileItem voice = audio(QStringLiteral("Voice.wav"), std::nullopt);
    model.sync({song, voice});

    // The edited values differ from the defaults, so a clip rebuilt by sync instead of kept would
    // show up in the comparison below.
    QList<AudioClip> edited = model.clips();
    edited[0].audioStart = 3;
    edited[0].trimStart = 1;
    edited[0].trimEnd = 8;
    edited[0].loop = true;
    edited[1].audioStart = 2;
    edited[1].fade = true;
    model.setClips(edited);

    // Created after setClips, so the counts below cover what sync announces and nothing earlier.
    QSignalSpy changed(&model, &ReplaceAudioModel::clipsChanged);
    model.sync({song, voice});
    EXPECT_EQ(model.clips(), edited);
    EXPECT_EQ(changed.count(), 0);

    // The voice's duration arrives; the song's probe now says something else, which changes nothing.
    voice.durationSeconds = 6;
    song.durationSeconds = 11;
    model.sync({song, voice});
    EXPECT_EQ(changed.count(), 1);
    ASSERT_EQ(model.clips().size(), 2);
    EXPECT_EQ(model.clips()[0], edited[0]);
    // Of the voice's edits, the start at 2 s and the fade survive; the source duration and trim
    // end move from 0 to 6.
    AudioClip measured = edited[1];
    measured.sourceDuration = 6;
    measured.trimStart = 0;
    measured.trimEnd = 6;
    EXPECT_EQ(model.clips()[1], measured);

    // The song leaves the list and music joins it: the voice keeps its clip, the music's goes to the end.
    const FileItem music = audio(QStringLiteral("Music.mp3"), 30);
    model.sync({music, voice});
    ASSERT_EQ(model.clips().size(), 2);
    EXPECT_EQ(model.clips()[0], measured);
    EXPECT_EQ(model.clips()[1].audioID, music.id);
    // Removing the song and adding the music in one sync is announced once, taking the count from
    // 1 to 2.
    EXPECT_EQ(changed.count(), 2);

    model.sync({});
    EXPECT_TRUE(model.clips().isEmpty());
    EXPECT_EQ(changed.count(), 3);
}

class ReplaceAudioRun : public TestSandbox {};

TEST_F(ReplaceAudioRun, GivesTheVideoTheClipsItStartedWith)
{
    ReplaceAudioModel model;
    FileItem tone = existingFile(MediaFixtures::sineWav());
    // The length is set by hand so that the clip spans 0 to 1 s from its first sync.
    tone.durationSeconds = 1;
    model.sync({tone});
    const FileItem silent = existingFile(MediaFixtures::h264Silent());
    model.start(silent);
    model.sync({}); // the batch keeps its own clips
    model.start(silent);
    ASSERT_EQ(model.runner()->items().size(), 1);
    EXPECT_EQ(model.runner()->items().first().source, silent);

    ASSERT_TRUE(waitUntilFinished(*model.runner()));
    const QString output = singleOutput(*model.runner());
    ASSERT_FALSE(output.isEmpty());
    EXPECT_TRUE(QFileInfo(output).fileName().endsWith(QStringLiteral(" new audio.mp4")));
    // The model's own clip list was empty by the time the batch finished, so this audio stream
    // comes from the clips taken at start.
    EXPECT_EQ(ExportFixtures::streamCount(output, QStringLiteral("audio")), 1);
    EXPECT_EQ(ExportFixtures::streamCount(output, QStringLiteral("video")), 1);
}

} // namespace
