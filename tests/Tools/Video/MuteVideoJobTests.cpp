/*
 * Checks that muting a video keeps its picture and drops the sound, whether the picture is copied
 * packet by packet or has to be re-encoded. Each run goes from a source in the sandbox through
 * mute(), which hands the job a shared staging folder, and failureOf() turns an expected ToolError
 * into its sentence. Written files are probed and compared with their source by stream count,
 * packet hashes, rotation and duration. Failing runs must also leave the staging folder empty.
 */
#include "Tools/Video/Mute/MuteVideoJob.h"

#include "Engine/ToolError.h"
#include "Tools/Video/Mute/VideoMuter.h"
#include "Support/ExportFixtures.h"
#include "Support/ExternalTools.h"
#include "Support/TestSandbox.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// The source must be on disk before this is called: QFileInfo reports a size of 0 for a missing
// file.
FileItem itemFor(const QString &path)
{
    return FileItem(QUuid::createUuid(), QUrl::fromLocalFile(path), FileKind::video, QFileInfo(path).size());
}

class MuteTest : public TestSandbox {
protected:
    // Can be called repeatedly in one test: mkpath also succeeds on an existing folder and keeps
    // its contents, so a file put there beforehand is still present when mute() asks for the
    // folder again.
    QString staging()
    {
        const QString folder = path(QStringLiteral("staging"));
        QDir().mkpath(folder);
        return folder;
    }

    // Runs the job to its end with a token nobody cancels. A ToolError passes through to the
    // caller. Progress values are collected in the order they arrive, or dropped when reports is
    // null.
    JobOutput mute(const QString &source, std::vector<double> *reports = nullptr)
    {
        return MuteVideoJob(itemFor(source))
            .run(QUrl::fromLocalFile(staging()),
                 [reports](double value) {
                     if (reports)
                         reports->push_back(value);
                 },
                 CancelToken());
    }

    // Returns the user's sentence of a failed run, or an empty string when the run succeeds, so a
    // comparison with the expected sentence fails in that case too. Exceptions of other types are
    // not caught here.
    QString failureOf(const QString &source)
    {
        try {
            mute(source);
        } catch (const ToolError &error) {
            return error.userMessage();
        }
        return {};
    }
};

struct MuteCase {
    const char *name;
    const char *fileName;
    // 0 makes a source that is silent from the start, which must still give a normal output.
    int audioTracks;
    bool rotated;
};

// WithParamInterface adds just the parameter, because MuteTest already brings the testing::Test
// base; TestWithParam would bring in a second one.
class MuteCases : public MuteTest, public ::testing::WithParamInterface<MuteCase> {};

TEST_P(MuteCases, CopiesThePictureUnchangedWithoutAnySound)
{
    const MuteCase &param = GetParam();
    const QString source = path(QString::fromLatin1(param.fileName));
    ExportFixtures::ClipSpec spec;
    spec.audioTracks = param.audioTracks;
    ASSERT_TRUE(ExportFixtures::makeClip(source, spec));
    // The rotation mark is set after the clip is made and before the run, so that the source and
    // the output can be compared with the same mark in place.
    if (param.rotated) {
        ASSERT_TRUE(ExportFixtures::markRotated90(source));
    }

    std::vector<double> reports;
    const JobOutput output = mute(source, &reports);
    const QString written = output.url.toLocalFile();

    EXPECT_TRUE(written.endsWith(QStringLiteral(" muted.mp4")));
    EXPECT_EQ(output.byteSize, QFileInfo(written).size());
    EXPECT_EQ(ExportFixtures::streamCount(written, QStringLiteral("audio")), 0);
    EXPECT_EQ(ExportFixtures::streamCount(written, QStringLiteral("video")), 1);
    // Equal packet hashes show that the compressed picture was copied: a re-encode could look the
    // same but would give other packets.
    EXPECT_EQ(ExportFixtures::videoPacketHashes(written), ExportFixtures::videoPacketHashes(source));
    // The rotation is compared separately because the hashes cover the packets alone; losing it
    // would show a portrait clip lying on its side.
    EXPECT_EQ(ExportFixtures::rotation(written), ExportFixtures::rotation(source));
    EXPECT_NEAR(ExportFixtures::streamDuration(written, QStringLiteral("video")),
                ExportFixtures::streamDuration(source, QStringLiteral("video")), 1e-3);
    // Must be an ASSERT: back() on an empty vector is undefined. The last report has to be exactly
    // 1.0, not just close to it.
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), 1.0);
}

// The name field becomes the end of the test's name, so it has to be unique within the suite and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Mute, MuteCases,
                         ::testing::Values(MuteCase{"oneAudioTrack", "Holiday.mp4", 1, false},
                                           MuteCase{"twoAudioTracks", "Interview.mp4", 2, false},
                                           MuteCase{"noSound", "Silent.mp4", 0, false},
                                           MuteCase{"quickTimeMovie", "Camera.mov", 1, false},
                                           MuteCase{"portrait", "Phone.mov", 1, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(MuteTest, AnAudioOnlyFileHasNoVideoToKeep)
{
    const QString source = path(QStringLiteral("voice.m4a"));
    ExportFixtures::ClipSpec spec;
    spec.video = false;
    ASSERT_TRUE(ExportFixtures::makeClip(source, spec));
    EXPECT_EQ(failureOf(source), QStringLiteral("This file has no video to keep."));
    // The refused run may not leave a partial file behind. staging() creates the folder if needed,
    // so this looks at a real, empty folder.
    EXPECT_TRUE(QDir(staging()).isEmpty());
}

/// A picture an MPEG-4 file cannot hold as it is stored, and the encoder that writes it.
struct UncopyableCase {
    const char *name;
    const char *fileName;
    const char *encoder;
};

class MuteUncopyable : public MuteTest, public ::testing::WithParamInterface<UncopyableCase> {};

// Such a picture cannot be copied: the muted movie carries it re-encoded, whole, and still without sound.
TEST_P(MuteUncopyable, IsReencodedIntoTheMutedMovie)
{
    const UncopyableCase &param = GetParam();
    const QString source = path(QString::fromLatin1(param.fileName));
    // Both inputs are generated: 1 s of a 160x120 test pattern at 25 pictures a second, and a 1 s
    // tone, so the source has sound to lose. The container follows from the file name's extension.
    ASSERT_TRUE(ExternalTools::ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                       QStringLiteral("testsrc2=size=160x120:rate=25:duration=1"),
                                       QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                       QStringLiteral("sine=duration=1"), QStringLiteral("-c:v"),
                                       QString::fromLatin1(param.encoder), source}));
    const QString written = mute(source).url.toLocalFile();
    EXPECT_EQ(ExportFixtures::codecName(written, QStringLiteral("video")), QStringLiteral("h264"));
    EXPECT_EQ(ExportFixtures::streamCount(written, QStringLiteral("audio")), 0);
    // 25 pictures a second for 1 s gives 25, so a picture dropped or doubled by the re-encode
    // shows up here.
    EXPECT_EQ(ExportFixtures::shownFrameCount(written), 25);
    // One picture lasts 1/25 = 0.04 s, so the tolerance allows a difference of one picture and a
    // millisecond for rounding.
    EXPECT_NEAR(ExportFixtures::streamDuration(written, QStringLiteral("video")), ExportFixtures::formatDuration(source),
                0.041);
}

INSTANTIATE_TEST_SUITE_P(Mute, MuteUncopyable,
                         ::testing::Values(UncopyableCase{"quickTimeAnimation", "animation.mov", "qtrle"},
                                           UncopyableCase{"cinepakAvi", "tree.avi", "cinepak"},
                                           UncopyableCase{"msMpeg4Avi", "walk.avi", "msmpeg4"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(MuteTest, AnUnreadableFileFailsWithTheReadSentenceAndTheMediaLayersReason)
{
    const QString source = writeFile(QStringLiteral("notes.mp4"), "plain text");
    try {
        mute(source);
        // FAIL returns from the test at once, so the folder check below runs only after the
        // expected ToolError.
        FAIL() << "the mute succeeded";
    } catch (const ToolError &error) {
        EXPECT_EQ(error.userMessage(), QStringLiteral("Pellovane couldn't read this video."));
        EXPECT_EQ(error.path(), source);
        EXPECT_EQ(error.stage(), QStringLiteral("open"));
        // Only its presence is checked, since the wording comes from the media layer and not from
        // the tool.
        EXPECT_FALSE(error.detail().isEmpty());
    }
    EXPECT_TRUE(QDir(staging()).isEmpty());
}

TEST_F(MuteTest, AnOldOutputOfTheSameNameIsReplaced)
{
    const QString source = path(QStringLiteral("clip.mp4"));
    ASSERT_TRUE(ExportFixtures::makeClip(source));
    // Has to match the name the job gives its output for clip.mp4, or the run would write beside
    // this file and replace nothing.
    const QString old = QDir(staging()).filePath(QStringLiteral("clip muted.mp4"));
    QFile file(old);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("old");
    // Closing flushes the three bytes to disk before the job meets the file.
    file.close();

    // The same path must come back, not a numbered variant; the hashes below then show that the
    // old bytes gave way to the movie.
    EXPECT_EQ(mute(source).url.toLocalFile(), old);
    EXPECT_EQ(ExportFixtures::videoPacketHashes(old), ExportFixtures::videoPacketHashes(source));
}

TEST(MuteVideoJobNames, OutputNameDropsOnlyTheLastExtension)
{
    // The name is worked out from the item alone, so the path need not exist and the size can be
    // 0.
    const auto name = [](const QString &file) {
        return MuteVideoJob::outputName(
            FileItem(QUuid::createUuid(), QUrl::fromLocalFile(QStringLiteral("/v/") + file), FileKind::video, 0));
    };
    EXPECT_EQ(name(QStringLiteral("Holiday.mov")), QStringLiteral("Holiday muted.mp4"));
    EXPECT_EQ(name(QStringLiteral("a.b.mov")), QStringLiteral("a.b muted.mp4"));
    EXPECT_EQ(MuteVideoJob(FileItem()).jobClass(), JobClass::heavy);
}

} // namespace
