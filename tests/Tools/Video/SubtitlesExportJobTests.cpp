// The subtitles export job: output names and lanes, its sentences, and the files it writes.

#include "Tools/Video/Subtitles/SubtitlesExportJob.h"

#include "Engine/ToolError.h"
#include "Support/ExportFixtures.h"
#include "Support/MediaFixtures.h"
#include "Support/ProgressLog.h"
#include "Support/TestSandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// The file need not exist: QFileInfo reports a size of 0 for a missing path, which is enough for
// the naming tests and for subtitle files.
FileItem itemAt(const QString &path)
{
    return FileItem(QUuid::createUuid(), QUrl::fromLocalFile(path), FileKind::video, QFileInfo(path).size());
}

// Language and style keep their defaults, since the tests here vary the kind of output.
SubtitlesOptions optionsFor(SubtitleOutput output)
{
    SubtitlesOptions options;
    options.output = output;
    return options;
}

// Static, so the random ids are made once and later calls return the same captions. The texts hold
// a letter outside ASCII and a line break, to show how both are written to a file. The second
// caption starts exactly where the first ends.
const QList<Caption> &twoCaptions()
{
    static const QList<Caption> captions{Caption{QUuid::createUuid(), 0, 1.5, QStringLiteral("Caf\u00E9 opens.")},
                                         Caption{QUuid::createUuid(), 1.5, 2, QStringLiteral("Come in,\nplease")}};
    return captions;
}

TEST(SubtitlesExportJobNamesTest, NamedAfterTheSourceAndRunInTheirLane)
{
    // Just the last extension is replaced: Interview.final.mov keeps its ".final", and a name
    // without an extension gets one added. Text files run in the light lane, while burning in
    // re-encodes a movie and runs in the heavy one.
    const struct {
        const char *source;
        SubtitleOutput output;
        const char *name;
        JobClass lane;
    } cases[] = {
        {"/videos/Interview.final.mov", SubtitleOutput::srt, "Interview.final.srt", JobClass::light},
        {"/videos/Interview.final.mov", SubtitleOutput::vtt, "Interview.final.vtt", JobClass::light},
        {"/videos/Interview.final.mov", SubtitleOutput::burnIn, "Interview.final subtitled.mp4", JobClass::heavy},
        {"/videos/clip", SubtitleOutput::vtt, "clip.vtt", JobClass::light},
    };
    for (const auto &c : cases) {
        const FileItem item = itemAt(QString::fromUtf8(c.source));
        EXPECT_EQ(SubtitlesExportJob::outputName(item, c.output), QString::fromUtf8(c.name));
        EXPECT_EQ(SubtitlesExportJob(item, twoCaptions(), optionsFor(c.output)).jobClass(), c.lane) << c.name;
    }
}

class SubtitlesExportJobTest : public TestSandbox {
protected:
    QString staging()
    {
        const QString folder = path(QStringLiteral("staging"));
        QDir().mkpath(folder);
        return folder;
    }

    // Builds a new job for each call and runs it into the staging folder, creating that folder if
    // needed. Progress and cancelling are optional, so a test passes them when it checks them.
    JobOutput run(const QString &source, const QList<Caption> &captions, SubtitleOutput output,
                  const ProgressCallback &progress = {}, const CancelToken &cancel = CancelToken())
    {
        return SubtitlesExportJob(itemAt(source), captions, optionsFor(output))
            .run(QUrl::fromLocalFile(staging()), progress, cancel);
    }

    // A file that cannot be opened reads as empty. The expected bytes are never empty, so the
    // comparison then fails instead of passing by accident.
    static QByteArray contents(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(SubtitlesExportJobTest, NoCaptionsFailsForEveryOutputBeforeWritingAnything)
{
    // Goes through allCases, so an output added there later is held to the same rule without a
    // change here.
    for (SubtitleOutput output : SubtitleOutputs::allCases()) {
        try {
            run(MediaFixtures::solidClip(QStringLiteral("red")), {}, output);
            ADD_FAILURE() << "exported no captions as " << SubtitleOutputs::toString(output).toStdString();
        } catch (const ToolError &error) {
            EXPECT_EQ(error.userMessage(), QStringLiteral("There are no captions to export yet."));
            // Nothing technical went wrong, so there is no detail to show beside the sentence.
            EXPECT_TRUE(error.detail().isEmpty());
        }
    }
    // staging() makes the folder if it is missing, so this tells an empty folder from one that
    // does not exist.
    EXPECT_TRUE(QDir(staging()).isEmpty());
}

TEST_F(SubtitlesExportJobTest, SubtitleFilesAreUtf8WithoutAMarkAndReportOnlyTheirEnd)
{
    // The accented letter becomes the two bytes C3 A9, and no byte order mark comes first. SRT
    // numbers its cues and uses a comma before the milliseconds; WebVTT starts with its header
    // line and uses a full stop. A blank line ends each cue. In these literals a hex digit must
    // not directly follow \xA9, or the escape would swallow it.
    const struct {
        SubtitleOutput output;
        QByteArray bytes;
    } cases[] = {
        {SubtitleOutput::srt, QByteArray("1\n00:00:00,000 --> 00:00:01,500\nCaf\xC3\xA9 opens.\n\n"
                                         "2\n00:00:01,500 --> 00:00:02,000\nCome in,\nplease\n\n")},
        {SubtitleOutput::vtt, QByteArray("WEBVTT\n\n00:00:00.000 --> 00:00:01.500\nCaf\xC3\xA9 opens.\n\n"
                                         "00:00:01.500 --> 00:00:02.000\nCome in,\nplease\n\n")},
    };
    const QString source = path(QStringLiteral("Talk.mov")); // never opened for a subtitle file
    for (const auto &c : cases) {
        // A new log for each case, so the check for exactly one report is not disturbed by the
        // case before.
        ProgressLog log;
        const JobOutput output = run(source, twoCaptions(), c.output, log.sink());
        const QString written = output.url.toLocalFile();
        EXPECT_EQ(QFileInfo(written).fileName(), SubtitlesExportJob::outputName(itemAt(source), c.output));
        EXPECT_EQ(contents(written), c.bytes);
        // The size counts bytes, not characters, so the accented letter counts twice.
        EXPECT_EQ(output.byteSize, c.bytes.size());
        EXPECT_EQ(log.values, QList<double>{1.0});
    }
}

TEST_F(SubtitlesExportJobTest, CancelledBeforeWritingLeavesNothing)
{
    CancelToken cancel;
    // Fired before the job starts, so the job has to look at the token before it creates its file.
    cancel.cancel();
    EXPECT_THROW(run(path(QStringLiteral("Talk.mov")), twoCaptions(), SubtitleOutput::srt, {}, cancel), Cancelled);
    EXPECT_TRUE(QDir(staging()).isEmpty());
}

TEST_F(SubtitlesExportJobTest, AFileThatCannotBeWrittenSaysSoWithTheReason)
{
    // Built directly and not through run(), which would create the staging folder; here the target
    // folder has to be missing.
    const SubtitlesExportJob job(itemAt(path(QStringLiteral("Talk.mov"))), twoCaptions(),
                                 optionsFor(SubtitleOutput::vtt));
    try {
        job.run(QUrl::fromLocalFile(path(QStringLiteral("missing/folder"))), {}, CancelToken());
        ADD_FAILURE() << "a subtitle file was reported written into a missing folder";
    } catch (const ToolError &error) {
        EXPECT_EQ(error.userMessage(), QStringLiteral("Couldn't write the subtitle file."));
        // The reason comes from the failed write and its wording may depend on the system, so the
        // test asks only that there is one.
        EXPECT_FALSE(error.detail().isEmpty());
    }
}

TEST_F(SubtitlesExportJobTest, BurnInWritesTheSubtitledMovieAndEndsAtOne)
{
    ProgressLog log;
    // The 440 gives the clip a tone, which is why one audio stream is expected in the result.
    const JobOutput output = run(MediaFixtures::solidClip(QStringLiteral("green"), QStringLiteral("160x120"), 440),
                                 twoCaptions(), SubtitleOutput::burnIn, log.sink());
    const QString written = output.url.toLocalFile();
    // Only the ending is compared, which leaves the shared fixture's own file name out of the
    // test.
    EXPECT_TRUE(written.endsWith(QStringLiteral(" subtitled.mp4")));
    EXPECT_EQ(output.byteSize, QFileInfo(written).size());
    EXPECT_EQ(ExportFixtures::codecName(written, QStringLiteral("video")), QStringLiteral("h264"));
    EXPECT_EQ(ExportFixtures::streamCount(written, QStringLiteral("audio")), 1);
    // Stops the test on an empty log, because calling last() on an empty list is not allowed.
    ASSERT_FALSE(log.values.isEmpty());
    EXPECT_EQ(log.values.last(), 1.0);
}

} // namespace
