#include "Engine/FileMove.h"
#include "Engine/FileSystemError.h"
#include "Engine/OutputPolicy.h"

#include "Support/TestSandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTimeZone>

#include <sys/stat.h>

namespace {

class OutputPolicyTest : public TestSandbox {
protected:
    QString nameAfterTaking(const QStringList &taken, const QString &name)
    {
        const QString folder = path(QStringLiteral("day"));
        QDir().mkpath(folder);
        for (const QString &existing : taken) {
            if (existing.endsWith(QLatin1Char('/')))
                QDir().mkpath(QDir(folder).filePath(existing));
            else
                writeFile(QStringLiteral("day/") + existing, "x");
        }
        return OutputPolicy::uniqueDestination(QUrl::fromLocalFile(folder), name).fileName();
    }
};

TEST_F(OutputPolicyTest, UniqueNamesCountUpBeforeTheLastExtension)
{
    EXPECT_EQ(nameAfterTaking({}, QStringLiteral("Photo.jpg")), QStringLiteral("Photo.jpg"));
    EXPECT_EQ(nameAfterTaking({QStringLiteral("Photo.jpg"), QStringLiteral("Photo 2.jpg")}, QStringLiteral("Photo.jpg")),
              QStringLiteral("Photo 3.jpg"));
    EXPECT_EQ(nameAfterTaking({QStringLiteral("Report")}, QStringLiteral("Report")), QStringLiteral("Report 2"));
    EXPECT_EQ(nameAfterTaking({QStringLiteral("Clip frames/")}, QStringLiteral("Clip frames")),
              QStringLiteral("Clip frames 2"));
    EXPECT_EQ(nameAfterTaking({QStringLiteral("archive.tar.gz")}, QStringLiteral("archive.tar.gz")),
              QStringLiteral("archive.tar 2.gz"));
}

TEST_F(OutputPolicyTest, DanglingLinkCountsAsTaken)
{
    QDir().mkpath(path(QStringLiteral("day")));
    QFile::link(path(QStringLiteral("nowhere")), path(QStringLiteral("day/a.mp4")));
    EXPECT_EQ(OutputPolicy::uniqueDestination(QUrl::fromLocalFile(path(QStringLiteral("day"))), QStringLiteral("a.mp4"))
                  .fileName(),
              QStringLiteral("a 2.mp4"));
}

TEST_F(OutputPolicyTest, DayFolderUsesLocalDayAndAsciiDigits)
{
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    const QDateTime lateEvening(QDate(2026, 3, 9), QTime(23, 59, 30), Qt::LocalTime);
    const QUrl folder = outputPolicy().datedDirectory(lateEvening);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(folder.toLocalFile(), QDir(resultsRoot()).filePath(QStringLiteral("2026-03-09")));

    // A moment given in UTC lands in the local day it falls on.
    const QDateTime utc = lateEvening.toUTC();
    EXPECT_EQ(outputPolicy().datedDirectory(utc), folder);
}

TEST_F(OutputPolicyTest, ResultsRootIsPellovaneInDownloadsUnlessGiven)
{
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    const QString pellovane = QDir(downloads).filePath(QStringLiteral("Pellovane"));
    EXPECT_EQ(OutputPolicy().baseDirectory().toLocalFile(), pellovane);
    EXPECT_EQ(OutputPolicy(QString()).baseDirectory().toLocalFile(), pellovane);
    EXPECT_EQ(OutputPolicy(resultsRoot() + QStringLiteral("/")).baseDirectory().toLocalFile(), resultsRoot());

    // Two policies side by side file into their own roots.
    const QDateTime date(QDate(2026, 12, 16), QTime(10, 0), Qt::LocalTime);
    const OutputPolicy other(path(QStringLiteral("elsewhere")));
    const QUrl mine = outputPolicy().finalize(QUrl::fromLocalFile(writeFile(QStringLiteral("s1/a.txt"), "1")), date);
    const QUrl theirs = other.finalize(QUrl::fromLocalFile(writeFile(QStringLiteral("s2/a.txt"), "2")), date);
    EXPECT_EQ(mine.toLocalFile(), QDir(resultsRoot()).filePath(QStringLiteral("2026-12-16/a.txt")));
    EXPECT_EQ(theirs.toLocalFile(), path(QStringLiteral("elsewhere/2026-12-16/a.txt")));
}

TEST_F(OutputPolicyTest, StagingFolderIsNewAndPrivate)
{
    const QUrl staging = OutputPolicy::makeStagingDirectory();
    const QFileInfo info(staging.toLocalFile());
    EXPECT_TRUE(info.isDir());
    EXPECT_TRUE(info.fileName().startsWith(QStringLiteral("Pellovane-staging-")));
    EXPECT_EQ(info.absolutePath(), QDir::cleanPath(QDir::tempPath()));
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(info.filePath()).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_NE(OutputPolicy::makeStagingDirectory(), staging);

    OutputPolicy::cleanUpStaging(staging);
    EXPECT_FALSE(QFileInfo::exists(info.filePath()));
    OutputPolicy::cleanUpStaging(staging); // gone already: nothing happens
}

TEST_F(OutputPolicyTest, FinalizeCreatesTheDayFolderAndNeverReplaces)
{
    const QDateTime date(QDate(2026, 12, 16), QTime(10, 0), Qt::LocalTime);
    const QString first = writeFile(QStringLiteral("s1/Clip trimmed.mp4"), "first");
    const QString second = writeFile(QStringLiteral("s2/Clip trimmed.mp4"), "second");

    const QUrl a = outputPolicy().finalize(QUrl::fromLocalFile(first), date);
    const QUrl b = outputPolicy().finalize(QUrl::fromLocalFile(second), date);
    const QString day = QDir(resultsRoot()).filePath(QStringLiteral("2026-12-16"));
    EXPECT_EQ(a.toLocalFile(), QDir(day).filePath(QStringLiteral("Clip trimmed.mp4")));
    EXPECT_EQ(b.toLocalFile(), QDir(day).filePath(QStringLiteral("Clip trimmed 2.mp4")));
    EXPECT_FALSE(QFile::exists(first));
    QFile moved(b.toLocalFile());
    ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
    EXPECT_EQ(moved.readAll(), QByteArray("second"));
}

TEST_F(OutputPolicyTest, FinalizeMovesFoldersWhole)
{
    writeFile(QStringLiteral("s/Clip frames/frame 1.png"), "1");
    writeFile(QStringLiteral("s/Clip frames/frame 2.png"), "2");
    const QUrl moved = outputPolicy().finalize(QUrl::fromLocalFile(path(QStringLiteral("s/Clip frames"))),
                                              QDateTime::currentDateTime());
    EXPECT_EQ(QDir(moved.toLocalFile()).entryList(QDir::Files).size(), 2);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("s/Clip frames"))));
}

TEST_F(OutputPolicyTest, MoveRefusesAnExistingDestination)
{
    const QString source = writeFile(QStringLiteral("a.txt"), "new");
    const QString destination = writeFile(QStringLiteral("b.txt"), "old");
    EXPECT_THROW(FileMove::moveWithoutReplacing(source, destination), FileSystemError);
    QFile kept(destination);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old"));
    EXPECT_TRUE(QFile::exists(source));
}

// The temporary folder is often on another file system (tmpfs) than Downloads; /dev/shm stands in for one.
TEST_F(OutputPolicyTest, MoveWorksAcrossFileSystems)
{
    if (!QFileInfo(QStringLiteral("/dev/shm")).isWritable())
        GTEST_SKIP() << "no second file system to move across";
    QTemporaryDir other(QStringLiteral("/dev/shm/pellovane-test-XXXXXX"));
    ASSERT_TRUE(other.isValid());
    const QString file = QDir(other.path()).filePath(QStringLiteral("a.txt"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("payload");
    out.close();
    QDir(other.path()).mkpath(QStringLiteral("frames/sub"));
    QFile inner(QDir(other.path()).filePath(QStringLiteral("frames/sub/f.png")));
    ASSERT_TRUE(inner.open(QIODevice::WriteOnly));
    inner.write("png");
    inner.close();

    FileMove::moveWithoutReplacing(file, path(QStringLiteral("a.txt")));
    FileMove::moveWithoutReplacing(QDir(other.path()).filePath(QStringLiteral("frames")), path(QStringLiteral("frames")));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("frames/sub/f.png"))));
    EXPECT_FALSE(QFileInfo::exists(QDir(other.path()).filePath(QStringLiteral("frames"))));

    // Across file systems the copy still never replaces.
    const QString again = QDir(other.path()).filePath(QStringLiteral("b.txt"));
    QFile b(again);
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    b.write("b");
    b.close();
    EXPECT_THROW(FileMove::moveWithoutReplacing(again, path(QStringLiteral("a.txt"))), FileSystemError);
    EXPECT_TRUE(QFile::exists(again));
}

} // namespace
