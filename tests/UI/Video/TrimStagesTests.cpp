// The video and the audio trim stages share one stage and differ only in how it is set up. Each case drives one
// of them in the real main window over a real application model and checks what its set-up decides: the file it
// works on, what shows while the file's length is read, the scrubber's picture, the one-file note, when the
// marked ranges start over, and that removing from the stage empties the whole list.

#include "UI/Audio/AudioScreensFixture.h"

#include "Model/ToolIds.h"
#include "UI/Components/Filmstrip.h"
#include "UI/Components/VideoScrubber.h"
#include "UI/Components/Waveform.h"
#include "UI/Stage/FilePreview.h"
#include "UI/Video/ReadingClip.h"
#include "UI/Video/TrimStage.h"

#include "App/ToolModels/AudioTrimModel.h"
#include "App/ToolModels/TrimModel.h"

#include <gtest/gtest.h>

namespace {

// Long enough for a loaded machine to build its first media view; each wait ends once its state shows.
constexpr int waitMs = 20000;

struct TrimCase {
    const char *toolId;
    const char *stageName; ///< the stage's object name, and the prefix of its editor's and scrubber's
    bool audio;            ///< works on tones and shows their waveform, else on clips and their frames
    const char *note;      ///< the one-file note up to the file's name
    bool readingChip;      ///< a file being read carries the chip "Reading the clip…"
    QStringList keepGoing;
};

void PrintTo(const TrimCase &c, std::ostream *out) { *out << c.toolId; }

class TrimStages : public AudioScreensTest, public ::testing::WithParamInterface<TrimCase> {
protected:
    const TrimCase &trimCase() const { return GetParam(); }

    /// A tone or a 160×120 clip of `seconds`.
    QString media(const QString &name, double seconds) const
    {
        if (trimCase().audio)
            return tone(name + QStringLiteral(".m4a"), seconds);
        return clip(name + QStringLiteral(".mp4"), seconds);
    }

    QString named(const char *part) const { return QString::fromLatin1(trimCase().stageName) + QLatin1String(part); }
    VideoScrubber *scrubber() const { return shown<VideoScrubber>(named(".scrubber")); }
    QWidget *editor() const { return shown<QWidget>(named(".editor")); }

    TrimOptions options() const { return trimCase().audio ? model->toolModel<AudioTrimModel>(ToolIds::audioTrim)->options() : model->toolModel<TrimModel>(ToolIds::videoTrim)->options(); }
    void setOptions(const TrimOptions &options)
    {
        if (trimCase().audio)
            model->toolModel<AudioTrimModel>(ToolIds::audioTrim)->setOptions(options);
        else
            model->toolModel<TrimModel>(ToolIds::videoTrim)->setOptions(options);
    }
    void setActiveSegmentID(const std::optional<QUuid> &id)
    {
        if (trimCase().audio)
            model->toolModel<AudioTrimModel>(ToolIds::audioTrim)->setActiveSegmentID(id);
        else
            model->toolModel<TrimModel>(ToolIds::videoTrim)->setActiveSegmentID(id);
    }

    /// Adds `path` after the listed files and waits until it is probed.
    void append(const QString &path)
    {
        model->receive({QUrl::fromLocalFile(path)}, true);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            const QList<FileItem> &files = model->files();
            return !files.isEmpty() && files.last().url.toLocalFile() == path && files.last().durationSeconds;
        }, 20000));
    }

    /// Waits until the scrubber shows one range from 0 to `end`, active.
    bool showsOneWholeRange(double end)
    {
        return QTest::qWaitFor([&] {
            VideoScrubber *shownScrubber = scrubber();
            if (!shownScrubber || shownScrubber->segments().size() != 1)
                return false;
            const TrimSegment &range = shownScrubber->segments().first();
            return range.start == 0 && std::abs(range.end - end) < 0.1 && shownScrubber->activeId() == range.id;
        }, waitMs);
    }

    bool emptyStateShown() const { return shown<QWidget>(QStringLiteral("toolEmptyState")) != nullptr; }

    QString note() const
    {
        auto *text = shown<pv::Label>(QStringLiteral("stageNote.text"));
        return text ? text->text() : QString();
    }

};

TEST_P(TrimStages, ReadTheirFileThenMarkItWholeAndStartOverOnlyForAnotherFile)
{
    const TrimCase &c = trimCase();
    open(QString::fromLatin1(c.toolId));
    ASSERT_TRUE(QTest::qWaitFor([&] { return emptyStateShown(); }, waitMs));
    auto *stage = qobject_cast<RangeTrimStage *>(this->stage());
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->objectName(), QString::fromLatin1(c.stageName));
    QStringList keepGoing;
    for (const Tool &tool : stage->jobStage()->keepGoingTools())
        keepGoing << tool.id;
    EXPECT_EQ(keepGoing, c.keepGoing);

    // Two files whose length never comes: the first one itself, chip or not, under the note, and nothing marked.
    const QString suffix = c.audio ? QStringLiteral(".m4a") : QStringLiteral(".mp4");
    model->receive({QUrl::fromLocalFile(MediaFixtures::notMedia(root(), QStringLiteral("reading-1") + suffix)),
                    QUrl::fromLocalFile(MediaFixtures::notMedia(root(), QStringLiteral("reading-2") + suffix))},
                   false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor() && shown<FilePreview>(QStringLiteral("filePreview")); }, waitMs));
    EXPECT_EQ(shown<ReadingClip>(QStringLiteral("readingClip")) != nullptr, c.readingChip);
    EXPECT_EQ(scrubber(), nullptr);
    EXPECT_EQ(note(), QString::fromLatin1(c.note) + model->files().first().displayName() + QLatin1Char('.'));
    EXPECT_TRUE(options().segments.isEmpty());
    // Its remove action empties the whole list.
    QTest::mouseClick(shown<QWidget>(QStringLiteral("filePreview.remove")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->files().isEmpty() && emptyStateShown(); }, waitMs));

    // A probed file is marked whole, alone without a note; a clip's picture keeps its shape, a tone shows its wave.
    dropFiles({media(QStringLiteral("first"), 6)});
    ASSERT_TRUE(showsOneWholeRange(6));
    EXPECT_TRUE(note().isEmpty());
    if (c.audio) {
        EXPECT_NE(scrubber()->findChild<Waveform *>(), nullptr);
        EXPECT_EQ(scrubber()->findChild<Filmstrip *>(), nullptr);
    } else {
        EXPECT_NE(scrubber()->findChild<Filmstrip *>(), nullptr);
        QWidget *picture = scrubber()->findChild<QWidget *>(QStringLiteral("videoScrubber.thumbnail"))->parentWidget();
        ASSERT_TRUE(QTest::qWaitFor([&] { return picture->height() > 0; }, waitMs));
        EXPECT_NEAR(double(picture->width()) / picture->height(), 160.0 / 120.0, 0.02);
    }

    // The model's ranges and active range, however changed, show on the scrubber.
    TrimOptions marked = options();
    const TrimSegment middle{QUuid::createUuid(), 1, 3};
    marked.segments = {middle};
    setOptions(marked);
    ASSERT_TRUE(QTest::qWaitFor([&] { return scrubber()->segments() == QList<TrimSegment>{middle}; }, waitMs));
    setActiveSegmentID(middle.id);
    ASSERT_TRUE(QTest::qWaitFor([&] { return scrubber()->activeId() == middle.id; }, waitMs));

    // A second file: still the first, with the note naming it, and its ranges kept.
    const QString firstName = model->files().first().displayName();
    append(media(QStringLiteral("second"), 4));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !note().isEmpty(); }, waitMs));
    EXPECT_EQ(note(), QString::fromLatin1(c.note) + firstName + QLatin1Char('.'));
    EXPECT_EQ(options().segments, QList<TrimSegment>{middle});
    EXPECT_EQ(scrubber()->segments(), QList<TrimSegment>{middle});

    // Another file first: its ranges start over, whole.
    model->removeFiles({model->files().first().id});
    ASSERT_TRUE(showsOneWholeRange(4));
    EXPECT_TRUE(note().isEmpty());

    // The scrubber's remove action empties the whole list too.
    append(media(QStringLiteral("third"), 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !note().isEmpty(); }, waitMs));
    QTest::mouseClick(scrubber()->findChild<QWidget *>(QStringLiteral("videoScrubber.removeFile")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->files().isEmpty() && emptyStateShown(); }, waitMs));
}

TEST_P(TrimStages, MarkTheFileWholeOnceItsLengthArrives)
{
    ProbeGate &gate = holdProbes();
    open(QString::fromLatin1(trimCase().toolId));
    drag({QUrl::fromLocalFile(media(QStringLiteral("held"), 3))}, true);
    ASSERT_EQ(model->files().size(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor() && shown<FilePreview>(QStringLiteral("filePreview")); }, waitMs));
    EXPECT_EQ(scrubber(), nullptr);
    EXPECT_TRUE(options().segments.isEmpty());

    gate.open();
    ASSERT_TRUE(showsOneWholeRange(3));
    EXPECT_EQ(options().segments, scrubber()->segments());
}

INSTANTIATE_TEST_SUITE_P(
    Tools, TrimStages,
    ::testing::Values(TrimCase{"video.trim", "trimStage", false, "Trim works on one clip at a time, using ", true,
                               {"video.compress", "video.gif", "video.subtitles"}},
                      TrimCase{"audio.trim", "audioTrimStage", true, "Trim works on one file at a time, using ", false,
                               {"audio.convert", "ai.transcribe"}}),
    [](const ::testing::TestParamInfo<TrimCase> &info) { return std::string(info.param.audio ? "Audio" : "Video"); });

// The audio trim works on the first audio file only: a list with none shows its first file as it is, marks
// nothing and starts no range over.
class AudioTrimStages : public AudioScreensTest {};

TEST_F(AudioTrimStages, ShowAListWithoutAudioAsItIs)
{
    model->select(*ToolCatalog::tool(QStringLiteral("audio.trim")));
    dropFiles({clip(QStringLiteral("no-audio-here.mp4"), 2)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown<FilePreview>(QStringLiteral("filePreview")) != nullptr; }, waitMs));
    EXPECT_NE(shown<QWidget>(QStringLiteral("audioTrimStage.editor")), nullptr);
    EXPECT_EQ(shown<QWidget>(QStringLiteral("audioTrimStage.scrubber")), nullptr);
    EXPECT_EQ(shown<QWidget>(QStringLiteral("stageNote")), nullptr);
    EXPECT_TRUE(model->toolModel<AudioTrimModel>(ToolIds::audioTrim)->options().segments.isEmpty());
    EXPECT_TRUE(model->toolModel<TrimModel>(ToolIds::videoTrim)->options().segments.isEmpty());
}

} // namespace
