#include "Tools/Video/ReplaceAudio/ReplaceAudioJob.h"

#include "Support/ExportFixtures.h"
#include "Support/TestSandbox.h"
#include "VideoToolFixtures.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using namespace VideoToolFixtures;

class ReplaceAudioJobTest : public TestSandbox {
protected:
    QString staging()
    {
        const QString folder = path(QStringLiteral("staging"));
        QDir().mkpath(folder);
        return folder;
    }
};

TEST_F(ReplaceAudioJobTest, NewSoundOnlyWhereItsClipsLieWithFadeAndLoop)
{
    // 3 s of video with its own 1000 Hz tone; a 440 Hz clip at 0.2 s played once, and a 1500 Hz clip of
    // 0.5 s looped from 2 s to the end with a fade-out.
    const QString video = solidClip(QStringLiteral("red"), QStringLiteral("160x120"), 1000, 3.0);
    const FileItem item(QUuid::createUuid(), QUrl::fromLocalFile(video), FileKind::video, QFileInfo(video).size());
    AudioClip once(QUuid::createUuid(), QUuid::createUuid(), QUrl::fromLocalFile(toneWav(440, 1.0)),
                   QStringLiteral("low"), 1.0);
    once.audioStart = 0.2;
    AudioClip looped(QUuid::createUuid(), QUuid::createUuid(), QUrl::fromLocalFile(toneWav(1500, 0.5)),
                     QStringLiteral("high"), 0.5);
    looped.audioStart = 2.0;
    looped.loop = true;
    looped.fade = true;

    const JobOutput output =
        ReplaceAudioJob(item, {once, looped}).run(QUrl::fromLocalFile(staging()), {}, CancelToken());
    const QString written = output.url.toLocalFile();
    EXPECT_EQ(ExportFixtures::streamCount(written, QStringLiteral("audio")), 1);
    EXPECT_NEAR(ExportFixtures::formatDuration(written), 3.0, 0.1);
    const std::vector<float> sound = decodedSound(written);
    EXPECT_LT(rms(sound, 0.0, 0.15), 2e-3);
    EXPECT_NEAR(dominantFrequency(sound, 0.3, 1.1), 440, 15);
    EXPECT_LT(rms(sound, 1.3, 1.9), 2e-3); // the video's own 1000 Hz tone is gone
    const double full = rms(sound, 2.05, 2.4);
    EXPECT_NEAR(dominantFrequency(sound, 2.05, 2.45), 1500, 40);
    EXPECT_GT(full, 0.05);
    // The loop goes on past the clip's 0.5 s, fading out over its last half second.
    EXPECT_GT(rms(sound, 2.5, 2.6), full * 0.7);
    EXPECT_LT(rms(sound, 2.93, 2.98), full * 0.25);
}

} // namespace
