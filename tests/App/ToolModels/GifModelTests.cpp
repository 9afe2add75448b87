/*
 * Checks the model behind the GIF tool: its starting state, the planned size and range, the
 * preview and the batch that makes the final file. A preview is built in the background into a
 * temporary file that the model owns, and isBuildingPreview tells when it has ended, with or
 * without a result. The tests follow that file through reuse, invalidation, a change of clip and
 * the end of the model. Those that need real frames use generated clips and wait on the event
 * loop.
 */
#include "App/ToolModels/GifModel.h"

#include "App/Background/BackgroundWork.h"
#include "Engine/JobRunner.h"
#include "Support/ExternalTools.h"
#include "Support/MediaFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// In milliseconds, and an upper bound: the waits end as soon as their condition holds.
constexpr int kEncodeTimeout = 120'000;

// Size and duration are given by hand so that a test can leave them unknown. The id is new on each
// call, so two items for one path count as different files.
FileItem clipItem(const QString &path, std::optional<QSizeF> pixelSize, std::optional<double> duration)
{
    FileItem item(QUuid::createUuid(), QUrl::fromLocalFile(path), FileKind::video, QFileInfo(path).size());
    item.pixelSize = pixelSize;
    item.durationSeconds = duration;
    return item;
}

/// A real 1 s 1920×1080 clip, as the probes would describe it.
FileItem fullHD()
{
    return clipItem(MediaFixtures::clip(QStringLiteral("full-hd-1s.mp4"),
                                        MediaFixtures::videoSource(1.0, QStringLiteral("1920x1080"), 10)),
                    QSizeF(1920, 1080), 1.0);
}

GifOptions withPreset(GifPreset preset)
{
    GifOptions options;
    options.preset = preset;
    return options;
}

// Callers compare this list before and after a build rather than expecting it to be empty, because
// the temporary folder is shared and may hold previews from elsewhere.
QStringList previewsInTemp()
{
    return QDir(QDir::tempPath()).entryList({QStringLiteral("pellovane-gif-preview-*.gif")}, QDir::Files);
}

// Waits for the worker and then delivers what it posted. The second pass picks up events that
// handling the first ones may have queued.
void settle()
{
    BackgroundWork::lane(BackgroundWork::Lane::lengthy).waitForDone();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

TEST(GifModel, StartsSmallWithTheWholeClipAndNoPreview)
{
    GifModel model;
    const GifOptions expectedOptions{GifPreset::small, 480, 12, std::nullopt, std::nullopt, false, 10};
    // The values are read by property name. A name the model does not declare gives an invalid
    // QVariant, which fails the comparison.
    const QList<std::pair<const char *, QVariant>> starting{
        {"options", QVariant::fromValue(expectedOptions)},
        {"previewURL", QVariant::fromValue(std::optional<QUrl>())},
        {"previewBytes", QVariant::fromValue(std::optional<qint64>())},
        {"isBuildingPreview", QVariant(false)},
        {"preparedFileID", QVariant::fromValue(std::optional<QUuid>())},
        {"previewOptions", QVariant::fromValue(std::optional<GifOptions>())},
    };
    for (const auto &[name, value] : starting)
        EXPECT_EQ(model.property(name), value) << name;
    EXPECT_FALSE(model.rangeID().isNull());
    EXPECT_NE(GifModel().rangeID(), model.rangeID());
    EXPECT_EQ(model.runner()->parent(), &model);
}

TEST(GifModel, PlansFromTheClipsFactsOrAssumedOnes)
{
    struct Case {
        GifPreset preset;
        std::optional<QSizeF> size;
        std::optional<double> duration;
        int width;
        int height;
        double end;
    };
    // Medium is 720 wide, and 720 × 1080 / 1920 = 405 becomes the even 404; small gives 480 × 1080
    // / 1920 = 270. Without a duration the end is 0. The path leads nowhere, so planning cannot
    // depend on reading the file.
    const QList<Case> table{
        {GifPreset::medium, QSizeF(1920, 1080), 4.0, 720, 404, 4.0},
        {GifPreset::small, QSizeF(1920, 1080), 4.0, 480, 270, 4.0},
        {GifPreset::small, std::nullopt, 4.0, 480, 480, 4.0}, // a square of the base width
        {GifPreset::medium, QSizeF(1920, 1080), std::nullopt, 720, 404, 0.0},
    };
    for (const Case &c : table) {
        GifModel model;
        model.setOptions(withPreset(c.preset));
        const GifPlan plan = model.plan(clipItem(QStringLiteral("/nowhere/clip.mp4"), c.size, c.duration));
        EXPECT_EQ(plan.width, c.width);
        EXPECT_EQ(plan.height, c.height);
        EXPECT_EQ(plan.end, c.end);
    }
}

TEST(GifModel, BuildsAPrivatePreviewAtMost360WideAndDeletesItWhenInvalidated)
{
    const FileItem clip = fullHD();
    ASSERT_FALSE(clip.url.isEmpty());
    GifModel model;
    model.setOptions(withPreset(GifPreset::medium));
    ASSERT_EQ(model.plan(clip).width, 720);
    ASSERT_EQ(model.plan(clip).height, 404);

    model.buildPreview(clip);
    // The flag must already be up when buildPreview returns, or the wait below would end before
    // the work had begun.
    EXPECT_TRUE(model.isBuildingPreview());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isBuildingPreview(); }, kEncodeTimeout));
    ASSERT_TRUE(model.previewURL().has_value());
    const QString path = model.previewURL()->toLocalFile();
    const QFileInfo file(path);
    EXPECT_EQ(file.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    EXPECT_TRUE(file.fileName().startsWith("pellovane-gif-preview-"));
    EXPECT_EQ(file.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());
    EXPECT_EQ(model.previewBytes(), file.size());
    EXPECT_EQ(model.previewOptions(), model.options());

    const QJsonObject stream = ExternalTools::firstStream(path, QStringLiteral("video"));
    EXPECT_EQ(stream.value("codec_name").toString(), "gif");
    // The preview is narrower than the planned 720 and keeps the plan's proportions: 360 × 404 /
    // 720 = 202.
    EXPECT_EQ(stream.value("width").toInt(), 360);
    EXPECT_EQ(stream.value("height").toInt(), 202);

    // Attached after the first build, so a count of zero means the repeated call did not raise the
    // flag even briefly.
    QSignalSpy building(&model, &GifModel::isBuildingPreviewChanged);
    model.buildPreview(clip); // made with these options already: nothing
    EXPECT_EQ(building.count(), 0);
    EXPECT_EQ(model.previewURL(), QUrl::fromLocalFile(path));

    model.invalidatePreview();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(model.previewURL(), std::nullopt);
    EXPECT_EQ(model.previewBytes(), std::nullopt);
    EXPECT_EQ(model.previewOptions(), std::nullopt);
}

TEST(GifModel, ThePreviewGoesAwayWithTheModel)
{
    const FileItem clip = fullHD();
    QString path;
    {
        GifModel model;
        model.buildPreview(clip);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isBuildingPreview(); }, kEncodeTimeout));
        ASSERT_TRUE(model.previewURL().has_value());
        path = model.previewURL()->toLocalFile();
        ASSERT_TRUE(QFile::exists(path));
    }
    // The path was copied out of the model, so the check can run after the destructor has removed
    // the file.
    EXPECT_FALSE(QFile::exists(path));
}

TEST(GifModel, ABuildDiscardedMidwayLeavesNoFile)
{
    const FileItem clip = fullHD();
    GifModel model;
    const QStringList before = previewsInTemp();
    model.buildPreview(clip);
    // No events have run since the build began, so the worker may be at any stage. The flag must
    // drop at once, without waiting for it.
    model.invalidatePreview(); // as the stage does when the options change
    EXPECT_FALSE(model.isBuildingPreview());
    // Checking earlier could miss a result or a file that the discarded build still delivers.
    settle();
    EXPECT_FALSE(model.isBuildingPreview());
    EXPECT_EQ(model.previewURL(), std::nullopt);
    EXPECT_EQ(previewsInTemp(), before);
}

TEST(GifModel, AClipWithoutVideoGivesNoPreview)
{
    GifModel model;
    const QStringList before = previewsInTemp();
    // A sound file presented as a video: the build finds no picture to encode, yet the flag must
    // come down again and no partial file may remain.
    model.buildPreview(clipItem(MediaFixtures::sineWav(), std::nullopt, 1.0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isBuildingPreview(); }, kEncodeTimeout));
    EXPECT_EQ(model.previewURL(), std::nullopt);
    EXPECT_EQ(model.previewBytes(), std::nullopt);
    EXPECT_EQ(previewsInTemp(), before);
}

TEST(GifModel, TheFirstBuildRemovesTheUsersPreviewsOlderThanADay)
{
    const auto makePreviewFile = [](const QString &name, int ageHours) {
        const QString path = QDir(QDir::tempPath()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("GIF89a");
        file.flush(); // a later flush would stamp the file with the present again
        EXPECT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600 * ageHours),
                                     QFileDevice::FileModificationTime));
        return path;
    };
    // The limit is 24 hours since the last change: 30 hours is removed and 2 hours is kept. The
    // third file is just as old but lacks the preview name, so age alone must not be enough.
    const QString old = makePreviewFile("pellovane-gif-preview-OLD.gif", 30);
    const QString recent = makePreviewFile("pellovane-gif-preview-RECENT.gif", 2);
    const QString unrelated = makePreviewFile("holiday.gif", 30);

    GifModel model;
    // This build yields no preview, which shows that the clean-up does not depend on a successful
    // one.
    model.buildPreview(clipItem(MediaFixtures::sineWav(), std::nullopt, 1.0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isBuildingPreview(); }, kEncodeTimeout));
    EXPECT_FALSE(QFile::exists(old));
    EXPECT_TRUE(QFile::exists(recent));
    EXPECT_TRUE(QFile::exists(unrelated));
    // These two outlive the clean-up by design, so the test removes them from the shared folder
    // itself.
    QFile::remove(recent);
    QFile::remove(unrelated);
}

TEST(GifModel, PreparingResetsTheRangeAndPreviewOnlyForAnotherFile)
{
    const FileItem clip = fullHD();
    // The same path under a new id, which shows that prepare tells files apart by id and not by
    // location.
    const FileItem other = clipItem(clip.url.toLocalFile(), QSizeF(1920, 1080), 1.0);
    GifModel model;
    model.prepare(clip);
    GifOptions ranged = model.options();
    ranged.rangeStart = 0.2;
    ranged.rangeEnd = 0.8;
    model.setOptions(ranged);
    model.buildPreview(clip);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isBuildingPreview(); }, kEncodeTimeout));
    ASSERT_TRUE(model.previewURL().has_value());
    const QString path = model.previewURL()->toLocalFile();

    model.prepare(clip);
    EXPECT_EQ(model.options(), ranged);
    EXPECT_TRUE(model.previewURL().has_value());

    // Preparing nothing forgets the file id but keeps the range and the preview; they go when a
    // file with another id arrives.
    model.prepare(std::nullopt);
    EXPECT_EQ(model.preparedFileID(), std::nullopt);
    EXPECT_EQ(model.options(), ranged);
    EXPECT_TRUE(model.previewURL().has_value());

    model.prepare(other);
    EXPECT_EQ(model.preparedFileID(), other.id);
    EXPECT_EQ(model.options().rangeStart, std::nullopt);
    EXPECT_EQ(model.options().rangeEnd, std::nullopt);
    EXPECT_EQ(model.previewURL(), std::nullopt);
    EXPECT_FALSE(QFile::exists(path));
}

TEST(GifModel, StartsOneJobAndIgnoresAStartDuringItsBatch)
{
    GifModel model;
    const FileItem clip = fullHD();
    model.start(clip);
    ASSERT_EQ(model.runner()->items().size(), 1);
    const QUuid first = model.runner()->items().first().id;
    EXPECT_EQ(model.runner()->items().first().source, clip);
    // The job is still pending when start returns, so the second start below falls within the same
    // batch.
    EXPECT_TRUE(model.runner()->items().first().state.isPending());
    model.start(clip);
    ASSERT_EQ(model.runner()->items().size(), 1);
    // An unchanged id shows that the batch was left alone and not replaced by a new one of the
    // same size.
    EXPECT_EQ(model.runner()->items().first().id, first);
    model.cancel();
    // Cancelling may take a moment to reach the job, so the model is kept until the runner has
    // stopped.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.runner()->isRunning(); }, kEncodeTimeout));
}

TEST(GifModel, AnEqualWriteEmitsNothing)
{
    GifModel model;
    QSignalSpy options(&model, &GifModel::optionsChanged);
    // Equal to the options a new model starts with, so it counts as no change.
    model.setOptions(GifOptions{});
    EXPECT_EQ(options.count(), 0);
    model.setOptions(withPreset(GifPreset::medium));
    EXPECT_EQ(options.count(), 1);
}

} // namespace
