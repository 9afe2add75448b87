#include "Engine/FileMove.h"
#include "Engine/FileSystemError.h"
#include "Engine/OutputPolicy.h"
#include "Engine/ToolError.h"

#include "Support/FifoTrap.h"
#include "Support/FolderListing.h"
#include "Support/TestSandbox.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimeZone>

#include <cerrno>
#include <cstring>
#include <functional>
#include <latch>
#include <optional>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <ctime>

namespace {

// Adds a naming helper to the sandbox; the parameterized fixtures below build on it too.
class OutputPolicyTest : public TestSandbox {
protected:
    // Creates the taken names in one folder and returns the name picked beside them. A trailing
    // slash asks for a folder instead of a file. The folder is not emptied between calls, so
    // within one test the taken names add up.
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
    // Has to come first: the next call creates Photo.jpg, and from then on this name is taken.
    EXPECT_EQ(nameAfterTaking({}, QStringLiteral("Photo.jpg")), QStringLiteral("Photo.jpg"));
    EXPECT_EQ(nameAfterTaking({QStringLiteral("Photo.jpg"), QStringLiteral("Photo 2.jpg")}, QStringLiteral("Photo.jpg")),
              QStringLiteral("Photo 3.jpg"));
    // Without an extension the number goes at the very end; the next check shows the same for a
    // taken folder.
    EXPECT_EQ(nameAfterTaking({QStringLiteral("Report")}, QStringLiteral("Report")), QStringLiteral("Report 2"));
    EXPECT_EQ(nameAfterTaking({QStringLiteral("Clip frames/")}, QStringLiteral("Clip frames")),
              QStringLiteral("Clip frames 2"));
    // Only the last extension is split off, so the number lands before .gz and not before .tar.gz.
    EXPECT_EQ(nameAfterTaking({QStringLiteral("archive.tar.gz")}, QStringLiteral("archive.tar.gz")),
              QStringLiteral("archive.tar 2.gz"));
}

TEST_F(OutputPolicyTest, DanglingLinkCountsAsTaken)
{
    QDir().mkpath(path(QStringLiteral("day")));
    // The link's target is missing, and QFile::exists() follows links and would call the name
    // free. The lookup therefore has to see the link itself.
    QFile::link(path(QStringLiteral("nowhere")), path(QStringLiteral("day/a.mp4")));
    EXPECT_EQ(OutputPolicy::uniqueDestination(QUrl::fromLocalFile(path(QStringLiteral("day"))), QStringLiteral("a.mp4"))
                  .fileName(),
              QStringLiteral("a 2.mp4"));
}

TEST_F(OutputPolicyTest, DayFolderUsesLocalDayAndAsciiDigits)
{
    // A locale with digits of its own: a folder name formatted through the default locale could
    // come out in digits other than ASCII.
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    // Half a minute before midnight, so that a conversion to UTC can change the date. At UTC-5
    // this moment is 04:59:30 on 10 March in UTC, yet the folder must be 2026-03-09.
    const QDateTime lateEvening(QDate(2026, 3, 9), QTime(23, 59, 30), Qt::LocalTime);
    const QUrl folder = outputPolicy().datedDirectory(lateEvening);
    // The default locale is shared by the whole process, so it is set back before the checks and
    // the tests that follow.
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
    // An empty path means the default location, just like no argument.
    EXPECT_EQ(OutputPolicy(QString()).baseDirectory().toLocalFile(), pellovane);
    // A trailing slash is dropped, so paths built from the root compare equal however it was
    // given.
    EXPECT_EQ(OutputPolicy(resultsRoot() + QStringLiteral("/")).baseDirectory().toLocalFile(), resultsRoot());

    // Two policies side by side file into their own roots.
    const QDateTime date(QDate(2026, 12, 16), QTime(10, 0), Qt::LocalTime);
    const OutputPolicy other(path(QStringLiteral("elsewhere")));
    // Both outputs are called a.txt and share a date, yet neither gets a number, as each root has
    // its own day folder.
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
    // The parent must be the results root itself, not a dated folder or the system's temporary
    // folder.
    EXPECT_EQ(info.absolutePath(), QDir::cleanPath(resultsRoot()));
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(info.filePath()).constData(), &status), 0);
    // The mask drops the file type bits and leaves the permissions: all for the owner, none for
    // group and others.
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    // A second call must not hand out the same folder, or two batches would write into each
    // other's files.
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
    // utimensat() takes the access time first and the modification time second; both are set back.
    const timespec times[2]{threeDaysAgo, threeDaysAgo};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(old.toLocalFile()).constData(), times, 0), 0);
    const QUrl fresh = outputPolicy().makeStagingDirectory();
    QDir().mkpath(QDir(resultsRoot()).filePath(QStringLiteral("2026-12-16")));
    QDir().mkpath(QDir(resultsRoot()).filePath(QStringLiteral(".other")));

    // The cutoff is one day ago: the folder dated three days back lies before it, the one just
    // made after it.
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

    // The day folder does not exist yet, so this call has to create it; the next one finds it and
    // the name taken.
    const QUrl a = outputPolicy().finalize(QUrl::fromLocalFile(first), date);
    const QUrl b = outputPolicy().finalize(QUrl::fromLocalFile(second), date);
    const QString day = QDir(resultsRoot()).filePath(QStringLiteral("2026-12-16"));
    EXPECT_EQ(a.toLocalFile(), QDir(day).filePath(QStringLiteral("Clip trimmed.mp4")));
    EXPECT_EQ(b.toLocalFile(), QDir(day).filePath(QStringLiteral("Clip trimmed 2.mp4")));
    EXPECT_FALSE(QFile::exists(first));
    // The bytes show that the numbered file really is the second output, not the first one moved
    // aside.
    QFile moved(b.toLocalFile());
    ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
    EXPECT_EQ(moved.readAll(), QByteArray("second"));
}

TEST_F(OutputPolicyTest, FinalizeMovesFoldersWhole)
{
    writeFile(QStringLiteral("s/Clip frames/frame 1.png"), "1");
    writeFile(QStringLiteral("s/Clip frames/frame 2.png"), "2");
    // The folder is filed by one call and keeps its name, as an output of several files would.
    const QUrl moved = outputPolicy().finalize(QUrl::fromLocalFile(path(QStringLiteral("s/Clip frames"))),
                                              QDateTime::currentDateTime());
    EXPECT_EQ(QDir(moved.toLocalFile()).entryList(QDir::Files).size(), 2);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("s/Clip frames"))));
}

TEST_F(OutputPolicyTest, MoveRefusesAnExistingDestination)
{
    const QString source = writeFile(QStringLiteral("a.txt"), "new");
    const QString destination = writeFile(QStringLiteral("b.txt"), "old");
    // No rename function is passed, so this covers the default one.
    EXPECT_THROW(FileMove::moveWithoutReplacing(source, destination), FileSystemError);
    QFile kept(destination);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old"));
    EXPECT_TRUE(QFile::exists(source));
}

/// A rename that fails as it would between two file systems, so the move copies.
int renameAcrossFileSystems(const char *, const char *)
{
    // EXDEV is what rename reports between two mounts. It is set before returning because the
    // caller learns the reason from errno alone.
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

// Runs the same moves once with a simulated and once with a real crossing; source() and move()
// hide the difference from the tests.
class MoveAcrossFileSystems : public OutputPolicyTest, public ::testing::WithParamInterface<CrossCase> {
protected:
    void SetUp() override
    {
        // The base comes first, since it prepares the sandbox that path() points into.
        OutputPolicyTest::SetUp();
        if (GetParam().realSecondFileSystem) {
            // Skipping in SetUp() also keeps the test body from running, so the real case does not
            // fail on machines without this folder.
            if (!QFileInfo(QStringLiteral("/dev/shm")).isWritable())
                GTEST_SKIP() << "no second file system to move across";
            // QTemporaryDir replaces the X's with random characters, so runs side by side do not
            // share a folder.
            m_other.emplace(QStringLiteral("/dev/shm/pellovane-test-XXXXXX"));
            ASSERT_TRUE(m_other->isValid());
        }
    }

    /// Where the sources are written: on the other file system, or beside the destinations.
    QString source(const QString &relative) const
    {
        return m_other ? QDir(m_other->path()).filePath(relative) : path(QStringLiteral("src/") + relative);
    }
    // Creates missing parent folders, writes the bytes and returns the full path. The file is
    // closed on return, so the bytes are written out before the caller moves it.
    QString writeSource(const QString &relative, const QByteArray &bytes) const
    {
        const QString file = source(relative);
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        // Not ASSERT_TRUE, which needs a function returning void.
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

    // Set only for the real case, and so also the flag that source() and move() test. The folder
    // is removed with its contents when the fixture is destroyed.
    std::optional<QTemporaryDir> m_other;
};

TEST_P(MoveAcrossFileSystems, FilesAndFoldersArriveWholeAndNothingIsReplaced)
{
    QDir().mkpath(path(QStringLiteral("dest")));
    const QString file = writeSource(QStringLiteral("a.txt"), "payload");
    // One file lies a level deeper, so a copy that does not descend into subfolders would fail.
    writeSource(QStringLiteral("frames/sub/f.png"), "png");
    writeSource(QStringLiteral("frames/g.png"), "g");
    move(file, path(QStringLiteral("dest/a.txt")));
    move(source(QStringLiteral("frames")), path(QStringLiteral("dest/frames")));
    // A copy alone is not a move: the sources must be gone once the copies have arrived.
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
    // A copy has no rename to refuse for it, so the taken name must be honoured on this path as
    // well.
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
    // Ordinary pages may already have been copied when the pipe is reached, and they have to be
    // removed again.
    EXPECT_THROW(move(source(QStringLiteral("pages")), path(QStringLiteral("dest/pages"))), FileSystemError);
    EXPECT_TRUE(destinationEntries().isEmpty());
    // Sources may be deleted only after the whole folder has arrived, so a failed move still has
    // them.
    EXPECT_TRUE(QFile::exists(source(QStringLiteral("pages/page 1.png"))));
}

INSTANTIATE_TEST_SUITE_P(Cases, MoveAcrossFileSystems,
                         ::testing::Values(CrossCase{"RenameSaysAnotherFileSystem", false},
                                           CrossCase{"RealSecondFileSystem", true}),
                         [](const auto &info) { return std::string(info.param.name); });

/// A rename the file system cannot do without replacing, so the move links and unlinks, or copies.
int renameUnsupported(const char *, const char *)
{
    // Linux answers EINVAL when a file system does not support renaming without replacement.
    errno = EINVAL;
    return -1;
}

/// Several batches filing outputs of the same name at the same moment: every output lands whole under a name
/// of its own, none is lost or replaced. Each way a move can go is raced, several rounds over.
struct PlacementCase {
    const char *name;
    // Handed to the policy's constructor, it decides which way every move of the round goes.
    FileMove::Rename rename;
    friend void PrintTo(const PlacementCase &c, std::ostream *os) { *os << c.name; }
};

class ConcurrentPlacement : public OutputPolicyTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(ConcurrentPlacement, EveryWriterGetsANameOfItsOwn)
{
    constexpr int kWriters = 6;
    constexpr int kRounds = 15;
    // One policy serves all threads, so finalize() has to work when called on it concurrently.
    const OutputPolicy policy(resultsRoot(), GetParam().rename);
    // The names run without gaps: pic.jpg, then pic 2.jpg up to pic 6.jpg. A writer that loses a
    // race for a name has to try the next one, not fail.
    QStringList expectedNames{QStringLiteral("pic.jpg")};
    for (int n = 2; n <= kWriters; ++n)
        expectedNames << QStringLiteral("pic %1.jpg").arg(n);
    expectedNames.sort();

    for (int round = 0; round < kRounds; ++round) {
        // Each round gets its own day, from 2026-01-01 to 2026-01-15, so it starts with an empty
        // folder and the same names are expected again.
        const QDateTime date(QDate(2026, 1, 1).addDays(round), QTime(12, 0), Qt::LocalTime);
        QStringList sources;
        for (int writer = 0; writer < kWriters; ++writer)
            sources << writeFile(QStringLiteral("round%1/writer%2/pic.jpg").arg(round).arg(writer),
                                 QByteArray("from writer ") + QByteArray::number(writer));

        // Holds the threads until all six have arrived, so that their moves overlap as much as
        // possible.
        std::latch start(kWriters);
        // Each thread writes only to its own element, here and in failures, so no lock is needed.
        std::vector<QString> placed(kWriters);
        std::vector<std::string> failures(kWriters);
        {
            // The block ends the threads' lives: std::jthread joins in its destructor, so the
            // results are read only after all writers have finished.
            std::vector<std::jthread> writers;
            for (int writer = 0; writer < kWriters; ++writer) {
                // The index is captured by value because the loop changes it while threads run;
                // the rest is declared outside the block and outlives them.
                writers.emplace_back([&, writer] {
                    start.arrive_and_wait();
                    try {
                        const QUrl source = QUrl::fromLocalFile(sources[writer]);
                        placed[size_t(writer)] = policy.finalize(source, date).toLocalFile();
                    } catch (const std::exception &error) {
                        // An exception leaving a thread's function would end the process, so its
                        // text is kept for the main thread to report.
                        failures[size_t(writer)] = error.what();
                    }
                });
            }
        }

        const QString day = policy.datedDirectory(date).toLocalFile();
        for (int writer = 0; writer < kWriters; ++writer) {
            SCOPED_TRACE(::testing::Message() << "round " << round << ", writer " << writer);
            ASSERT_TRUE(failures[size_t(writer)].empty()) << failures[size_t(writer)];
            EXPECT_EQ(QFileInfo(placed[size_t(writer)]).absolutePath(), day);
            QFile arrived(placed[size_t(writer)]);
            ASSERT_TRUE(arrived.open(QIODevice::ReadOnly));
            // The bytes name their writer, so this shows that the returned path holds that
            // writer's output and nobody else's.
            EXPECT_EQ(arrived.readAll(), QByteArray("from writer ") + QByteArray::number(writer));
            EXPECT_FALSE(QFileInfo::exists(sources[writer]));
        }
        // Exactly one file per writer and nothing else, partial copies included.
        QStringList names = QDir(day).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        // Sorted like expectedNames, by code point: the space comes before the dot, so pic 2.jpg
        // stands ahead of pic.jpg.
        names.sort();
        ASSERT_EQ(names, expectedNames) << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Moves, ConcurrentPlacement,
                         ::testing::Values(PlacementCase{"Rename", &FileMove::renameWithoutReplacing},
                                           PlacementCase{"CopyAcrossFileSystems", &renameAcrossFileSystems},
                                           PlacementCase{"LinkWhereRenameCannotRefuse", &renameUnsupported}),
                         [](const auto &info) { return std::string(info.param.name); });

/// The results folder where the application keeps it, named to people as "Downloads › Pellovane"; removed
/// again when the test ends (the process's home folder is the test sandbox's).
class DefaultResultsFolder {
public:
    DefaultResultsFolder() = default;
    // Runs on a failed assertion too. Both branches are needed, because one test puts a plain file
    // where the folder belongs.
    ~DefaultResultsFolder()
    {
        if (QFileInfo(path()).isDir())
            QDir(path()).removeRecursively();
        else
            QFile::remove(path());
    }
    // A copy would delete the folder a second time, perhaps while the other is still in use.
    DefaultResultsFolder(const DefaultResultsFolder &) = delete;
    DefaultResultsFolder &operator=(const DefaultResultsFolder &) = delete;

    static QString path() { return QDir::home().filePath(QStringLiteral("Downloads/Pellovane")); }
};

/// The system refuses the move into the results folder: the error says why and where, in one sentence, and
/// keeps the system's own text for the log; the output stays where it was and nothing is left in the folder.
/// An error that says nothing about the folder stays a plain file-system error.
struct RefusedSave {
    const char *name;
    // The errno value the refused rename reports.
    int error;
    const char *sentence; ///< none: not a sentence of its own
    friend void PrintTo(const RefusedSave &c, std::ostream *os) { *os << c.name; }
};

// A plain function pointer cannot carry data, so the error travels through this variable. It is
// per thread: set it on the thread that calls finalize().
thread_local int g_refusal = 0;
int refusingRename(const char *, const char *)
{
    errno = g_refusal;
    return -1;
}

class RefusedSaveTest : public OutputPolicyTest, public ::testing::WithParamInterface<RefusedSave> {};

TEST_P(RefusedSaveTest, SaysWhyAndWhereAndLeavesNothingBehind)
{
    const RefusedSave &row = GetParam();
    const DefaultResultsFolder results;
    // Must be set before finalize(), which calls refusingRename() on this same thread.
    g_refusal = row.error;
    const OutputPolicy policy(DefaultResultsFolder::path(), &refusingRename);
    const QDateTime date(QDate(2026, 12, 16), QTime(10, 0), Qt::LocalTime);
    const QString output = writeFile(QStringLiteral("staged/pic.jpg"), "bytes");

    // The type of the exception is part of the result: a row with a sentence must end in the
    // ToolError handler, a row without one in the FileSystemError handler. Each handler checks
    // that the row belongs to it.
    try {
        policy.finalize(QUrl::fromLocalFile(output), date);
        ADD_FAILURE() << "the refused move was reported as done";
    } catch (const ToolError &error) {
        // Fatal, because a null sentence has nothing to compare with the message below.
        ASSERT_NE(row.sentence, nullptr) << "unexpected sentence: " << error.userMessage().toStdString();
        EXPECT_EQ(error.userMessage(), QString::fromUtf8(row.sentence));
        EXPECT_TRUE(error.detail().contains(QString::fromLocal8Bit(std::strerror(row.error)))) << error.what();
    } catch (const FileSystemError &error) {
        EXPECT_EQ(row.sentence, nullptr) << "a plain error: " << error.what();
    }
    EXPECT_TRUE(QFile::exists(output));
    const QString day = policy.datedDirectory(date).toLocalFile();
    // The day's folder may have been created before the move was refused, but it has to be empty.
    EXPECT_TRUE(QDir(day).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

// A used-up quota reads as a full disk, and missing permission as a read-only folder. EIO says
// nothing about the folder, so it has no sentence and must arrive as a FileSystemError.
INSTANTIATE_TEST_SUITE_P(
    Errors, RefusedSaveTest,
    ::testing::Values(
        RefusedSave{"DiskFull", ENOSPC,
                    "Pellovane couldn't save into Downloads \u203A Pellovane: the disk is full."},
        RefusedSave{"QuotaUsedUp", EDQUOT,
                    "Pellovane couldn't save into Downloads \u203A Pellovane: the disk is full."},
        RefusedSave{"ReadOnlyFileSystem", EROFS,
                    "Pellovane couldn't save into Downloads \u203A Pellovane: the folder is read-only."},
        RefusedSave{"NoPermission", EACCES,
                    "Pellovane couldn't save into Downloads \u203A Pellovane: the folder is read-only."},
        RefusedSave{"InputOutputError", EIO, nullptr}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(OutputPolicyTest, AFileWhereAResultsFolderShouldBeIsNamed)
{
    const DefaultResultsFolder results;
    const OutputPolicy policy(DefaultResultsFolder::path());
    const QDateTime date(QDate(2026, 12, 16), QTime(10, 0), Qt::LocalTime);
    const QString output = writeFile(QStringLiteral("staged/pic.jpg"), "bytes");
    const QString prefix = QStringLiteral("Pellovane couldn't save into Downloads \u203A Pellovane: ");

    // The day's folder is a file.
    ASSERT_TRUE(QDir().mkpath(DefaultResultsFolder::path()));
    // Opening a file at this path works only because datedDirectory() computes the folder's path
    // without creating it.
    QFile day(policy.datedDirectory(date).toLocalFile());
    ASSERT_TRUE(day.open(QIODevice::WriteOnly));
    day.close();
    try {
        policy.finalize(QUrl::fromLocalFile(output), date);
        ADD_FAILURE() << "filed into a file";
    } catch (const ToolError &error) {
        EXPECT_EQ(error.userMessage(),
                  prefix + QStringLiteral("Downloads \u203A Pellovane \u203A 2026-12-16 is a file, not a folder."));
    }
    EXPECT_TRUE(QFile::exists(output));

    // The results folder itself is a file: no staging folder either.
    ASSERT_TRUE(QDir(DefaultResultsFolder::path()).removeRecursively());
    QFile root(DefaultResultsFolder::path());
    ASSERT_TRUE(root.open(QIODevice::WriteOnly));
    root.close();
    // Filing and staging both need the root, so both must name the root itself as the obstacle.
    // std::function gives the two lambdas a common type.
    for (const auto &attempt : std::vector<std::function<void()>>{
             [&] { policy.finalize(QUrl::fromLocalFile(output), date); }, [&] { policy.makeStagingDirectory(); }}) {
        try {
            attempt();
            ADD_FAILURE() << "wrote into a file";
        } catch (const ToolError &error) {
            EXPECT_EQ(error.userMessage(),
                      prefix + QStringLiteral("Downloads \u203A Pellovane is a file, not a folder."));
        }
    }
    EXPECT_TRUE(QFile::exists(output));
    // Still empty, so neither attempt wrote into or replaced the file in the way.
    EXPECT_EQ(QFileInfo(DefaultResultsFolder::path()).size(), 0);
}

} // namespace

namespace {

/// A save whose writing fails: a refusal of the system gets the results folder's sentence, anything else
/// stays itself; either way no staged file, no staging folder and nothing in the day's folder remains.
struct FailedWrite {
    const char *name;
    // Set as errno by the writer just before it throws, so the failure comes from the writing and
    // not from a rename.
    int error;
    const char *sentence; ///< none: not a sentence of its own
    friend void PrintTo(const FailedWrite &c, std::ostream *os) { *os << c.name; }
};

class FailedWriteTest : public OutputPolicyTest, public ::testing::WithParamInterface<FailedWrite> {};

TEST_P(FailedWriteTest, SaysWhyAndLeavesNothingBehind)
{
    const FailedWrite &row = GetParam();
    const DefaultResultsFolder results;
    const OutputPolicy policy(DefaultResultsFolder::path());
    const QDateTime date(QDate(2026, 12, 16), QTime(10, 0), Qt::LocalTime);
    try {
        // save() hands the writer a path to fill and files the result only if the writer returns
        // normally.
        policy.save(QStringLiteral("Notes.txt"), date, [&row](const QString &path) {
            QFile partial(path);
            // Inside the lambda a failed ASSERT only leaves the lambda, so save() would carry on
            // as if the file had been written.
            ASSERT_TRUE(partial.open(QIODevice::WriteOnly));
            // A partial file has to exist, or the cleanup would have nothing to prove.
            partial.write("half of it");
            partial.close();
            // Comes after close(), which may change errno itself, and directly before fromErrno()
            // reads it.
            errno = row.error;
            throw FileSystemError::fromErrno(QStringLiteral("Writing"), path);
        });
        ADD_FAILURE() << "the failed write was reported as saved";
    } catch (const ToolError &error) {
        ASSERT_NE(row.sentence, nullptr) << "unexpected sentence: " << error.userMessage().toStdString();
        EXPECT_EQ(error.userMessage(), QString::fromUtf8(row.sentence));
    } catch (const FileSystemError &error) {
        EXPECT_EQ(row.sentence, nullptr) << "a plain error: " << error.what();
        // An error without a sentence also keeps its number, so callers can still tell what went
        // wrong.
        EXPECT_EQ(error.code(), row.error);
    }
    // Stricter than an empty day folder: the listing includes folders, so even an empty dated one
    // would fail the check.
    EXPECT_EQ(everythingIn(DefaultResultsFolder::path()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Errors, FailedWriteTest,
    ::testing::Values(FailedWrite{"DiskFull", ENOSPC, "Pellovane couldn't save into Downloads \u203A Pellovane: the disk is full."},
                      FailedWrite{"ReadOnly", EROFS,
                                  "Pellovane couldn't save into Downloads \u203A Pellovane: the folder is read-only."},
                      FailedWrite{"InputOutputError", EIO, nullptr}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(OutputPolicyTest, ASaveIsWrittenAsideThenFiledUnderAFreeName)
{
    const OutputPolicy policy(resultsRoot());
    const QDateTime date(QDate(2026, 12, 16), QTime(10, 0), Qt::LocalTime);
    const QString day = policy.datedDirectory(date).toLocalFile();
    // Takes the plain name for that day, which makes save() choose Notes 2.txt.
    writeFile(QStringLiteral("results/2026-12-16/Notes.txt"), "an earlier save");

    QString writtenAt;
    const QUrl saved = policy.save(QStringLiteral("Notes.txt"), date, [&writtenAt](const QString &path) {
        writtenAt = path;
        QFile file(path);
        // NewOnly fails if the file exists, so the writer must be given a path where nothing has
        // been created yet.
        ASSERT_TRUE(file.open(QIODevice::NewOnly));
        file.write("this save");
    });
    // Written outside the day's folder, where no half-written file can be seen; filed beside the earlier save.
    EXPECT_FALSE(writtenAt.startsWith(day)) << writtenAt.toStdString();
    EXPECT_EQ(saved.toLocalFile(), QDir(day).filePath(QStringLiteral("Notes 2.txt")));
    // The whole tree is compared, so a leftover from the writing would show up as an extra entry.
    EXPECT_EQ(everythingIn(resultsRoot()),
              QStringList({QStringLiteral("2026-12-16"), QStringLiteral("2026-12-16/Notes 2.txt"),
                           QStringLiteral("2026-12-16/Notes.txt")}));
    // Both files are read back: the earlier save must keep its bytes and the new one hold its own.
    QFile earlier(QDir(day).filePath(QStringLiteral("Notes.txt")));
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), QByteArray("an earlier save"));
    QFile file(saved.toLocalFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("this save"));
}

} // namespace
