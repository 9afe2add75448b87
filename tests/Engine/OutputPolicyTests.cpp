#include "Engine/FileMove.h"
#include "Engine/FileSystemError.h"
#include "Engine/OutputPolicy.h"

#include "Support/FifoTrap.h"
#include "Support/TestSandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimeZone>

#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <ctime>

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

// Staging lies beside the dated folders, on their file system, so filing an output is a rename; hidden, and
// private to the user.
TEST_F(OutputPolicyTest, StagingFolderIsNewPrivateAndHiddenInTheResultsRoot)
{
    const QUrl staging = outputPolicy().makeStagingDirectory();
    const QFileInfo info(staging.toLocalFile());
    EXPECT_TRUE(info.isDir());
    EXPECT_TRUE(info.fileName().startsWith(QStringLiteral(".Pellovane-staging-")));
    EXPECT_TRUE(info.isHidden());
    EXPECT_EQ(info.absolutePath(), QDir::cleanPath(resultsRoot()));
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(info.filePath()).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_NE(outputPolicy().makeStagingDirectory(), staging);

    OutputPolicy::cleanUpStaging(staging);
    EXPECT_FALSE(QFileInfo::exists(info.filePath()));
    OutputPolicy::cleanUpStaging(staging); // gone already: nothing happens
}

// What an abruptly ended run left in the results root goes; a batch's staging folder in use (touched lately),
// the dated folders and anything else stay.
TEST_F(OutputPolicyTest, OnlyStagingFoldersNobodyTouchedLatelyAreRemoved)
{
    const QUrl old = outputPolicy().makeStagingDirectory();
    writeFile(QDir(resultsRoot()).relativeFilePath(old.toLocalFile()) + QStringLiteral("/job/clip.mp4"), "x");
    const timespec threeDaysAgo{::time(nullptr) - 3 * 24 * 3600, 0};
    const timespec times[2]{threeDaysAgo, threeDaysAgo};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(old.toLocalFile()).constData(), times, 0), 0);
    const QUrl fresh = outputPolicy().makeStagingDirectory();
    QDir().mkpath(QDir(resultsRoot()).filePath(QStringLiteral("2026-12-16")));
    QDir().mkpath(QDir(resultsRoot()).filePath(QStringLiteral(".other")));

    outputPolicy().removeAbandonedStaging(QDateTime::currentDateTime().addDays(-1));
    EXPECT_FALSE(QFileInfo::exists(old.toLocalFile()));
    EXPECT_TRUE(QFileInfo(fresh.toLocalFile()).isDir());
    EXPECT_TRUE(QFileInfo(QDir(resultsRoot()).filePath(QStringLiteral("2026-12-16"))).isDir());
    EXPECT_TRUE(QFileInfo(QDir(resultsRoot()).filePath(QStringLiteral(".other"))).isDir());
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

/// A rename that fails as it would between two file systems, so the move copies.
int renameAcrossFileSystems(const char *, const char *)
{
    errno = EXDEV;
    return -1;
}

/// The ways a move can cross file systems: a rename that says so, and a real second file system (/dev/shm,
/// a tmpfs on Linux) where the machine has one.
struct CrossCase {
    const char *name;
    bool realSecondFileSystem;
    friend void PrintTo(const CrossCase &c, std::ostream *os) { *os << c.name; }
};

class MoveAcrossFileSystems : public OutputPolicyTest, public ::testing::WithParamInterface<CrossCase> {
protected:
    void SetUp() override
    {
        OutputPolicyTest::SetUp();
        if (GetParam().realSecondFileSystem) {
            if (!QFileInfo(QStringLiteral("/dev/shm")).isWritable())
                GTEST_SKIP() << "no second file system to move across";
            m_other.emplace(QStringLiteral("/dev/shm/pellovane-test-XXXXXX"));
            ASSERT_TRUE(m_other->isValid());
        }
    }

    /// Where the sources are written: on the other file system, or beside the destinations.
    QString source(const QString &relative) const
    {
        return m_other ? QDir(m_other->path()).filePath(relative) : path(QStringLiteral("src/") + relative);
    }
    QString writeSource(const QString &relative, const QByteArray &bytes) const
    {
        const QString file = source(relative);
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return file;
    }
    void move(const QString &from, const QString &to) const
    {
        FileMove::moveWithoutReplacing(from, to, m_other ? &FileMove::renameWithoutReplacing : &renameAcrossFileSystems);
    }
    /// Every entry of the destination folder, hidden ones included: no partial copy may be left there.
    QStringList destinationEntries() const
    {
        return QDir(path(QStringLiteral("dest"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    std::optional<QTemporaryDir> m_other;
};

TEST_P(MoveAcrossFileSystems, FilesAndFoldersArriveWholeAndNothingIsReplaced)
{
    QDir().mkpath(path(QStringLiteral("dest")));
    const QString file = writeSource(QStringLiteral("a.txt"), "payload");
    writeSource(QStringLiteral("frames/sub/f.png"), "png");
    writeSource(QStringLiteral("frames/g.png"), "g");
    move(file, path(QStringLiteral("dest/a.txt")));
    move(source(QStringLiteral("frames")), path(QStringLiteral("dest/frames")));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(QFileInfo::exists(source(QStringLiteral("frames"))));
    QFile arrived(path(QStringLiteral("dest/a.txt")));
    ASSERT_TRUE(arrived.open(QIODevice::ReadOnly));
    EXPECT_EQ(arrived.readAll(), QByteArray("payload"));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("dest/frames/sub/f.png"))));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("dest/frames/g.png"))));
    EXPECT_EQ(destinationEntries(), (QStringList{QStringLiteral("a.txt"), QStringLiteral("frames")}));

    // The copy never replaces: the destination keeps its bytes, the source stays, no partial copy lingers.
    const QString again = writeSource(QStringLiteral("b.txt"), "b");
    EXPECT_THROW(move(again, path(QStringLiteral("dest/a.txt"))), FileSystemError);
    EXPECT_TRUE(QFile::exists(again));
    ASSERT_TRUE(arrived.seek(0));
    EXPECT_EQ(arrived.readAll(), QByteArray("payload"));
    EXPECT_EQ(destinationEntries(), (QStringList{QStringLiteral("a.txt"), QStringLiteral("frames")}));
}

TEST_P(MoveAcrossFileSystems, AFolderThatCannotBeCopiedWholeLeavesNothingBehind)
{
    QDir().mkpath(path(QStringLiteral("dest")));
    writeSource(QStringLiteral("pages/page 1.png"), "1");
    writeSource(QStringLiteral("pages/page 2.png"), "2");
    // Something no copy can take: a named pipe.
    ASSERT_TRUE(FifoTrap::make(source(QStringLiteral("pages/page 3.png"))));
    EXPECT_THROW(move(source(QStringLiteral("pages")), path(QStringLiteral("dest/pages"))), FileSystemError);
    EXPECT_TRUE(destinationEntries().isEmpty());
    EXPECT_TRUE(QFile::exists(source(QStringLiteral("pages/page 1.png"))));
}

INSTANTIATE_TEST_SUITE_P(Cases, MoveAcrossFileSystems,
                         ::testing::Values(CrossCase{"RenameSaysAnotherFileSystem", false},
                                           CrossCase{"RealSecondFileSystem", true}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
