/*
 * Runs the search for duplicate pictures on real files: a list is analysed into groups with one
 * keeper each, then the other members go to the Trash, or the keepers and the unique files are
 * queued for copying. Analysis and removal work in the background and report through the event
 * loop, so the tests wait for a phase or an outcome. Removal builds on a finished analysis and
 * leaves alone what has changed since or was not part of it. A test can hand it a function in
 * place of the desktop's Trash, to record the moves or to block one.
 */
#include "App/AI/FindDuplicatesModel.h"

#include "App/Background/BackgroundWork.h"
#include "Support/ImageFixtures.h"
#include "Support/RedirectedFolders.h"
#include "Support/TestSandbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class DuplicatesTest : public TestSandbox {
protected:
    /// A photo file written from `image`, as the list holds it.
    FileItem photo(const QString &name, const QImage &image)
    {
        const QString file = path(name);
        EXPECT_TRUE(ImageFixtures::writeImage(image, file, "png"));
        // Made after the file is written, so that the item describes what is on disk, with the
        // size the byte counts below are compared to.
        return *FileItem::fromUrl(QUrl::fromLocalFile(file));
    }
    FileItem copyOf(const FileItem &original, const QString &name)
    {
        // `QFile::copy` does not overwrite, so each copy in a test needs a name of its own.
        EXPECT_TRUE(QFile::copy(original.url.toLocalFile(), path(name)));
        return *FileItem::fromUrl(QUrl::fromLocalFile(path(name)));
    }
    bool analysed(const FindDuplicatesModel &model)
    {
        // Only the ready phase ends the wait early; an analysis that ends any other way uses up
        // the whole minute and gives false.
        return QTest::qWaitFor([&] { return model.phase().kind() == FindDuplicatesModel::Phase::Kind::ready; }, 60'000);
    }
    static bool removed(const FindDuplicatesModel &model)
    {
        return QTest::qWaitFor([&] { return model.removeOutcome().has_value(); }, 60'000);
    }
    static QString trashed(const QString &name)
    {
        // The data folder is looked up at each call, so the path follows the folders in force at
        // that moment.
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash/files/") +
               name;
    }

    // One model serves the whole test, so a second `prepare` meets the groups and the phase left
    // by the first.
    FindDuplicatesModel duplicates{outputPolicy(), nullptr};
};

TEST_F(DuplicatesTest, OneGroupForACopyAndTheSameListIsNotAnalysedAgain)
{
    const FileItem a = photo(QStringLiteral("A.png"), ImageFixtures::uprightPicture());
    const FileItem copy = copyOf(a, QStringLiteral("A copy.png"));
    const FileItem b = photo(QStringLiteral("B.png"), ImageFixtures::discsOnGrey());
    const QList<FileItem> files{a, copy, b};

    duplicates.prepare(files);
    EXPECT_TRUE(duplicates.isAnalyzing());
    ASSERT_TRUE(analysed(duplicates));
    ASSERT_EQ(duplicates.groups().size(), 1);
    EXPECT_EQ(duplicates.groups().first().fileIDs, (QList<QUuid>{a.id, copy.id}));
    EXPECT_EQ(duplicates.uniqueIDs(), QList<QUuid>{b.id});
    // Two members less the keeper make one duplicate, and the space to be won is the size of that
    // copy alone.
    EXPECT_EQ(duplicates.duplicateCount(), 1);
    EXPECT_EQ(duplicates.reclaimableBytes(files), copy.byteSize);

    // Attached after the analysis has finished, so it counts only what the second `prepare` sets
    // off.
    QSignalSpy phases(&duplicates, &FindDuplicatesModel::phaseChanged);
    const QUuid group = duplicates.groups().first().id;
    duplicates.prepare(files);
    EXPECT_EQ(phases.size(), 0);
    // An analysis gives its groups new ids, as the reordered list below shows, so the same id
    // means the old result was kept.
    EXPECT_EQ(duplicates.groups().first().id, group);

    // Another order is another analysis, with new groups.
    duplicates.prepare({copy, a, b});
    ASSERT_TRUE(analysed(duplicates));
    EXPECT_NE(duplicates.groups().first().id, group);
}

TEST_F(DuplicatesTest, DuplicatesGoToTheDesktopTrashAndAFileDeletedByHandCountsAsFailed)
{
    const FileItem a = photo(QStringLiteral("A.png"), ImageFixtures::uprightPicture());
    const FileItem copy = copyOf(a, QStringLiteral("A copy.png"));
    const FileItem copy2 = copyOf(a, QStringLiteral("A copy 2.png"));
    duplicates.setOptions({DuplicateSensitivity::exact});
    duplicates.prepare({a, copy, copy2});
    ASSERT_TRUE(analysed(duplicates));
    ASSERT_EQ(duplicates.duplicateCount(), 2);

    // Deleted after the analysis, so its group still names a file that is no longer there when the
    // removal reaches it.
    ASSERT_TRUE(QFile::remove(copy2.url.toLocalFile()));
    duplicates.removeDuplicates({a, copy, copy2});
    EXPECT_TRUE(duplicates.isRemoving());
    ASSERT_TRUE(removed(duplicates));
    EXPECT_FALSE(duplicates.isRemoving());
    // One file moved, the bytes of that one, and one failure: the missing copy adds nothing to the
    // bytes and does not stop the other from being moved.
    EXPECT_EQ(duplicates.removeOutcome(), (FindDuplicatesModel::RemoveOutcome{1, copy.byteSize, 1}));
    EXPECT_TRUE(QFile::exists(a.url.toLocalFile()));
    EXPECT_FALSE(QFile::exists(copy.url.toLocalFile()));
    EXPECT_TRUE(QFile::exists(trashed(QStringLiteral("A copy.png"))));
}

// A data folder that does not exist yet: the Trash is made there, and nothing lands in the working folder.
TEST_F(DuplicatesTest, TheTrashIsMadeWhereTheDesktopKeepsIt)
{
    const QString data = path(QStringLiteral("fresh home/.local/share"));
    const QString working = path(QStringLiteral("working"));
    ASSERT_TRUE(QDir().mkpath(working));
    const QString photo = writeFile(QStringLiteral("photos/A copy.png"), "photo bytes");
    const RedirectedFolders folders(data, working);
    // Without the change of folder, the check at the end that the working folder is empty would
    // prove nothing.
    ASSERT_TRUE(folders.changedFolder());

    // Called directly, with no analysis before it: this step moves whatever path it is given.
    EXPECT_TRUE(FindDuplicatesModel::moveToTrash(photo));
    EXPECT_FALSE(QFile::exists(photo));
    QFile trashed(data + QStringLiteral("/Trash/files/A copy.png"));
    ASSERT_TRUE(trashed.open(QIODevice::ReadOnly));
    EXPECT_EQ(trashed.readAll(), QByteArray("photo bytes"));
    QFile record(data + QStringLiteral("/Trash/info/A copy.png.trashinfo"));
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    EXPECT_TRUE(record.readAll().contains("Path=")) << "the record says where the file came from";
    // Hidden entries count too, as a stray folder whose name begins with a dot would otherwise go
    // unnoticed.
    EXPECT_TRUE(QDir(working).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        << QDir(working).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(u' ').toStdString();
}

TEST_F(DuplicatesTest, NothingChangedOrSharedWithItsKeeperIsMoved)
{
    const FileItem a = photo(QStringLiteral("A.png"), ImageFixtures::uprightPicture());
    const FileItem copy = copyOf(a, QStringLiteral("A copy.png"));
    // The keeper is a link to its copy: moving the copy would break the keeper.
    const QString linkPath = path(QStringLiteral("A link.png"));
    ASSERT_TRUE(QFile::link(copy.url.toLocalFile(), linkPath));
    FileItem link = *FileItem::fromUrl(QUrl::fromLocalFile(linkPath));
    duplicates.prepare({link, copy});
    ASSERT_TRUE(analysed(duplicates));
    ASSERT_EQ(duplicates.groups().size(), 1);
    // The case depends on this: the link comes first in the list and is the keeper, so the file
    // offered for removal is the one it points to.
    ASSERT_EQ(duplicates.groups().first().keeperID, link.id);

    QStringList asked;
    // Answers as if each move had worked, so an empty list afterwards shows that the file was
    // refused before the Trash was asked.
    const FindDuplicatesModel::Trash recording = [&asked](const QString &file) {
        asked.append(file);
        return true;
    };
    duplicates.removeDuplicates({link, copy}, recording);
    ASSERT_TRUE(removed(duplicates));
    EXPECT_EQ(duplicates.removeOutcome(), (FindDuplicatesModel::RemoveOutcome{0, 0, 1}));
    EXPECT_TRUE(asked.isEmpty());

    // A file changed since the analysis, and one that was never analysed, stay as well.
    duplicates.prepare({a, copy});
    ASSERT_TRUE(analysed(duplicates));
    QFile changed(copy.url.toLocalFile());
    ASSERT_TRUE(changed.open(QIODevice::Append));
    // Four more bytes make the copy differ from the file that was analysed, so it counts as failed
    // and stays.
    changed.write("more");
    changed.close();
    FileItem stranger = a;
    // Carries the id of the analysed duplicate but another location, so the id alone must not be
    // enough to have a file moved.
    stranger.id = duplicates.groups().first().duplicateIDs().first();
    stranger.url = QUrl::fromLocalFile(path(QStringLiteral("elsewhere.png")));
    duplicates.removeDuplicates({a, copy}, recording);
    ASSERT_TRUE(removed(duplicates));
    EXPECT_EQ(duplicates.removeOutcome(), (FindDuplicatesModel::RemoveOutcome{0, 0, 1}));
    duplicates.removeDuplicates({a, stranger}, recording);
    EXPECT_FALSE(duplicates.isRemoving()); // nothing of the analysis to move
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(DuplicatesTest, AnOutcomeOvertakenByAResetIsDropped)
{
    const FileItem a = photo(QStringLiteral("A.png"), ImageFixtures::uprightPicture());
    const FileItem copy = copyOf(a, QStringLiteral("A copy.png"));
    duplicates.prepare({a, copy});
    ASSERT_TRUE(analysed(duplicates));
    QSemaphore reached;
    QSemaphore open;
    // The move stops here until the test lets it go on. The semaphores are locals taken by
    // reference, so the lane has to be finished before the test returns.
    duplicates.removeDuplicates({a, copy}, [&](const QString &) {
        reached.release();
        open.acquire();
        return true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return reached.tryAcquire(); }, 60'000));
    // An empty list resets the model while the move is still blocked.
    duplicates.prepare({});
    open.release();
    // Lets the overtaken removal end and its report be delivered, so that the missing outcome
    // means it was dropped and not merely late.
    BackgroundWork::lane(BackgroundWork::Lane::lengthy).waitForDone();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(duplicates.removeOutcome(), std::nullopt);
    EXPECT_FALSE(duplicates.isRemoving());
    EXPECT_EQ(duplicates.phase(), FindDuplicatesModel::Phase::idle());
}

TEST_F(DuplicatesTest, KeepersThenUniqueFilesAreCopiedAndCancellingAnalysisAllowsAnother)
{
    const FileItem a = photo(QStringLiteral("A.png"), ImageFixtures::uprightPicture());
    const FileItem copy = copyOf(a, QStringLiteral("A copy.png"));
    const FileItem b = photo(QStringLiteral("B.png"), ImageFixtures::discsOnGrey());
    duplicates.prepare({a, copy, b});
    ASSERT_TRUE(analysed(duplicates));
    duplicates.setKeeper(duplicates.groups().first().id, copy.id);
    duplicates.setKeeper(duplicates.groups().first().id, b.id); // not a member: nothing
    EXPECT_EQ(duplicates.groups().first().keeperID, copy.id);
    // With the copy as keeper, the original A becomes the duplicate.
    EXPECT_EQ(duplicates.duplicateFiles({a, copy, b}), QList<FileItem>{a});

    duplicates.saveUnique({a, copy, b});
    QList<QUrl> sources;
    for (const JobRunner::Item &row : duplicates.runner()->items())
        sources.append(row.source.url);
    // The chosen keeper comes first, then the file without duplicates; A is left out.
    EXPECT_EQ(sources, (QList<QUrl>{copy.url, b.url}));

    duplicates.cancelAnalysis();
    EXPECT_EQ(duplicates.phase(), FindDuplicatesModel::Phase::idle());
    // The same list again: after a finished analysis this would do nothing, but cancelling has
    // dropped that result, so the work starts anew.
    duplicates.prepare({a, copy, b});
    EXPECT_TRUE(duplicates.isAnalyzing());
    ASSERT_TRUE(analysed(duplicates));
    // Stops the copying that `saveUnique` started, which this test does not wait for.
    duplicates.runner()->cancel();
}

} // namespace
