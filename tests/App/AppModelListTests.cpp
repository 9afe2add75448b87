/*
 * Checks what happens to files once they are listed: probes fill in their facts, edits reorder or
 * remove them, and signals announce the changes. Holding the fake probes freezes that background
 * work, so a test can change the list while probes are running or queued and then release them.
 * The recorded names tell which probes started and which were told to stop. Runner resets are
 * counted through one text model's signal, and the other signals are counted directly.
 */
#include "App/AI/ChatPdfModel.h"
#include "AppModelFixture.h"
#include "Model/ToolIds.h"

#include "App/Background/BackgroundWork.h"

#include <QSignalSpy>

namespace {

using AppModelList = AppModelTest;

TEST_F(AppModelList, ProbesRunOffTheGuiThreadAndFillEachFileOnce)
{
    QSignalSpy updated(model.get(), &AppModel::fileUpdated);
    model->receive({file("v.mp4"), file("a.m4a"), png("i.png"), pdf("d.pdf"), file("n.txt", "notes"),
                    file("broken.mp4")},
                   false);
    ASSERT_EQ(model->files().size(), 6);
    ASSERT_TRUE(probesApplied());
    // Six files give four announcements: the text file has no probe and the broken one's probe
    // returns nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return updated.size() == 4; }, 10'000));

    // The broken file's probe gives nothing and so announces nothing: it may still be on its way.
    ASSERT_TRUE(QTest::qWaitFor([&] { return probes.probedNames().size() >= 5; }, 10'000));
    EXPECT_EQ(probes.probedNames().size(), 5); // the document has no probe
    for (QThread *thread : probes.threads())
        EXPECT_NE(thread, QThread::currentThread());

    const QList<FileItem> &files = model->files();
    EXPECT_EQ(files.at(0).durationSeconds, 12.5);
    EXPECT_EQ(files.at(0).pixelSize, QSizeF(1920, 1080));
    EXPECT_EQ(files.at(0).codecSummary, QStringLiteral("H.264"));
    EXPECT_EQ(files.at(1).durationSeconds, 42.0);
    EXPECT_FALSE(files.at(1).pixelSize);
    EXPECT_EQ(files.at(2).pixelSize, QSizeF(640, 480));
    EXPECT_EQ(files.at(3).pageCount, 3);
    for (int row : {4, 5}) {
        EXPECT_FALSE(files.at(row).durationSeconds || files.at(row).pixelSize || files.at(row).codecSummary
                     || files.at(row).pageCount)
            << row;
    }
    QSet<QUuid> updatedIds;
    for (const QList<QVariant> &signal : updated)
        updatedIds.insert(signal.at(0).toUuid());
    // Four signals carrying four different ids mean that each probed file was announced exactly
    // once.
    EXPECT_EQ(updatedIds, (QSet<QUuid>{files.at(0).id, files.at(1).id, files.at(2).id, files.at(3).id}));
}

TEST_F(AppModelList, AProbeReturningAfterItsFileLeftChangesNothing)
{
    // Held before the intake, so no probe can finish before the list is edited below.
    probes.hold();
    model->receive({file("gone.mp4"), file("moved.mp4"), png("stays.png")}, false);
    // gone.mp4 must already be running when it is removed, as a probe that never started could not
    // be recorded as stopped. Tasks are taken in order, so it is among the first two.
    ASSERT_TRUE(QTest::qWaitFor([this] { return probes.probedNames().size() >= 2; }, 10'000));
    const QUuid gone = model->files().at(0).id;
    const QUuid moved = model->files().at(1).id;
    model->moveFile(moved, model->files().at(2).id); // still listed: still filled
    model->removeFile(gone);
    const FileItem stays = model->files().at(1);
    ASSERT_EQ(stays.displayName(), QStringLiteral("stays.png"));
    // Nothing can have been announced before this spy exists, because the probes are still held.
    QSignalSpy updated(model.get(), &AppModel::fileUpdated);
    // The probe of the file that left was told to stop while it ran; the others were not.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !probes.stoppedNames().isEmpty(); }, 10'000));
    EXPECT_EQ(probes.stoppedNames(), QStringList{QStringLiteral("gone.mp4")});
    probes.release();
    ASSERT_TRUE(probesApplied());
    ASSERT_TRUE(QTest::qWaitFor([&] { return updated.size() == 2; }, 10'000));
    EXPECT_EQ(listedNames(), (QStringList{"moved.mp4", "stays.png"}));
    EXPECT_FALSE(updated.contains(QList<QVariant>{QVariant::fromValue(gone)}));
    EXPECT_EQ(probes.stoppedNames(), QStringList{QStringLiteral("gone.mp4")});
}

TEST_F(AppModelList, QueuedProbesOfFilesThatLeftNeverRun)
{
    const int lanes = BackgroundWork::lane(BackgroundWork::Lane::light).maxThreadCount();
    probes.hold();
    QList<QUrl> many;
    // Six files more than the lane has threads: with 4 threads, 4 probes run and wait while 6 stay
    // queued.
    for (int i = 0; i < lanes + 6; ++i)
        many.append(file(QStringLiteral("clip%1.mp4").arg(i)));
    model->receive(many, false);
    // Every thread must be occupied before the list is cleared; otherwise a queued probe could
    // still start and spoil the count.
    ASSERT_TRUE(QTest::qWaitFor([&] { return probes.probedNames().size() == lanes; }, 10'000));
    model->clearFiles();
    probes.release();
    // The pool takes tasks in order: once a later file is probed, every earlier task has been taken.
    model->receive({file("after.mp4")}, false);
    ASSERT_TRUE(probesApplied());
    model.reset();
    BackgroundWork::lane(BackgroundWork::Lane::light).waitForDone(); // the tasks still running end
    // The held probes plus after.mp4: with 4 threads that is 5, so none of the 6 queued files was
    // probed.
    EXPECT_EQ(probes.probedNames().size(), lanes + 1);
    EXPECT_EQ(probes.probedNames().last(), QStringLiteral("after.mp4"));
}

TEST_F(AppModelList, EditsResetTheRunnersOnlyWhenTheListCanHaveChanged)
{
    model->receive({file("a.mp4"), file("b.mp4"), file("c.mp4")}, false);
    QList<QUuid> ids;
    for (const FileItem &item : model->files())
        ids.append(item.id);
    QSignalSpy resets(model->toolModel<ChatPdfModel>(ToolIds::aiChatPdf), &ChatPdfModel::wasReset);

    // The moved file lands in front of the target: a, b, c becomes b, a, c, and the next move puts
    // c in front of b.
    model->moveFile(ids.at(0), ids.at(2));
    EXPECT_EQ(listedNames(), (QStringList{"b.mp4", "a.mp4", "c.mp4"}));
    model->moveFile(ids.at(2), ids.at(1));
    EXPECT_EQ(listedNames(), (QStringList{"c.mp4", "b.mp4", "a.mp4"}));
    EXPECT_EQ(resets.size(), 2);
    model->moveFile(ids.at(0), QUuid::createUuid()); // target gone: order kept, runners reset
    EXPECT_EQ(listedNames(), (QStringList{"c.mp4", "b.mp4", "a.mp4"}));
    EXPECT_EQ(resets.size(), 3);
    // An unknown file, or a file moved onto itself, ends the move early without a reset, unlike
    // the missing target above.
    model->moveFile(QUuid::createUuid(), ids.at(0));
    model->moveFile(ids.at(0), ids.at(0));
    EXPECT_EQ(resets.size(), 3);

    // Removing only unknown ids leaves the list alone but still resets the runners.
    model->removeFiles({QUuid::createUuid()});
    EXPECT_EQ(resets.size(), 4);
    model->removeFiles({ids.at(0), ids.at(2)});
    EXPECT_EQ(listedNames(), QStringList{"b.mp4"});

    model->setScannedFolder(QUrl::fromLocalFile(root()));
    model->clearFiles();
    EXPECT_TRUE(model->files().isEmpty());
    EXPECT_TRUE(model->scannedFolder().isEmpty());
    // Three resets from the moves, two from the removals and one from clearing. Clearing an empty
    // list adds none.
    EXPECT_EQ(resets.size(), 6);
    model->clearFiles();
    EXPECT_EQ(resets.size(), 6);
}

TEST_F(AppModelList, SortingAnnouncesOneChangeAndSettersOnlyRealChanges)
{
    model->receive({file("Clip 10.mov"), file("clip 2.mov"), file("Clip 1.mov")}, false);
    QSignalSpy filesChanged(model.get(), &AppModel::filesChanged);
    // Names sort without regard to case and by number, so 2 comes before 10.
    model->sortFiles(FileSort::name);
    EXPECT_EQ(listedNames(), (QStringList{"Clip 1.mov", "clip 2.mov", "Clip 10.mov"}));
    model->sortFiles(FileSort::name);
    // Sorting a list already in order is announced too, whereas setFiles() with an equal list
    // below stays silent.
    EXPECT_EQ(filesChanged.size(), 2);

    model->setFiles(model->files());
    QSignalSpy queryChanged(model.get(), &AppModel::searchQueryChanged);
    model->setSearchQuery(QStringLiteral("gif"));
    model->setSearchQuery(QStringLiteral("gif"));
    QSignalSpy dragChanged(model.get(), &AppModel::dragChanged);
    model->updateDrag(DragInfo{});
    model->updateDrag(DragInfo{});
    model->endDrag();
    model->endDrag();
    QSignalSpy opener(model.get(), &AppModel::openMainWindowChanged);
    model->setOpenMainWindow({});
    model->setOpenMainWindow({});
    EXPECT_EQ(filesChanged.size(), 2);
    EXPECT_EQ(queryChanged.size(), 1);
    // One signal for the drag that began and one for its end; the repeated calls are silent.
    EXPECT_EQ(dragChanged.size(), 2);
    // The opener is the exception: setting it is announced each time, even when both values are
    // empty.
    EXPECT_EQ(opener.size(), 2);
}

} // namespace
