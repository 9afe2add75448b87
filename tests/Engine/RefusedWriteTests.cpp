// A job's own write that the system refuses for want of room or of the right to write reads as the results
// folder's sentence for it, the one filing gives ("Pellovane couldn't save into Downloads › Pellovane: the
// disk is full."), whichever sentence the tool gave the failure; the system's own text stays in the detail.
// Failures of anything else, and refusals outside the batch's folder (a helper's temporary file), keep theirs.

#include "Engine/FileSystemError.h"
#include "Engine/JobRunner.h"
#include "Engine/OutputPolicy.h"
#include "Engine/ToolError.h"

#include "Support/FolderListing.h"
#include "Support/TestSandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <cerrno>
#include <cstring>

namespace {

const QString kDiskFull = QStringLiteral("Pellovane couldn't save into Downloads \u203A Pellovane: the disk is full.");
const QString kReadOnly =
    QStringLiteral("Pellovane couldn't save into Downloads \u203A Pellovane: the folder is read-only.");
const QString kGeneric = QStringLiteral("Something went wrong with this file.");
const QString kToolSentence = QStringLiteral("Pellovane couldn't write the MP3 file.");

struct RefusedWrite {
    const char *name;
    int error;
    bool inItsFolder;       ///< the refused file lies in the job's folder; else in the temporary folder
    bool withToolsSentence; ///< the tool gave the failure its own sentence (a ToolError carrying the cause)
    QString shown;
    friend void PrintTo(const RefusedWrite &c, std::ostream *os) { *os << c.name; }
};

/// The failure of a writer, about a file in `folder`, as the row says.
std::exception_ptr failureOf(const RefusedWrite &row, const QString &folder)
{
    const QString file = QDir(row.inItsFolder ? folder : QDir::tempPath()).filePath(QStringLiteral("Clip.mp3"));
    const FileSystemError cause(QStringLiteral("write"), file, QString::fromLocal8Bit(std::strerror(row.error)),
                                row.error);
    if (row.withToolsSentence)
        return std::make_exception_ptr(ToolError(kToolSentence, cause));
    return std::make_exception_ptr(cause);
}

/// A job that fails as its row says, once it has its folder.
class RefusedWriteJob final : public BasicJob {
public:
    explicit RefusedWriteJob(RefusedWrite row)
        : BasicJob(FileItem(QUuid::createUuid(), QUrl::fromLocalFile(QStringLiteral("/music/Clip.wav")), FileKind::audio,
                            1024),
                   JobClass::light),
          m_row(std::move(row))
    {
    }
    JobOutput run(const QUrl &stagingDirectory, const ProgressCallback &, const CancelToken &) const override
    {
        std::rethrow_exception(failureOf(m_row, stagingDirectory.toLocalFile()));
    }

private:
    RefusedWrite m_row;
};

class RefusedWriteTest : public TestSandbox, public ::testing::WithParamInterface<RefusedWrite> {
protected:
    void TearDown() override
    {
        QDir(results()).removeRecursively();
        TestSandbox::TearDown();
    }
    /// Where the application keeps it, so it is named "Downloads › Pellovane" (the home folder is the sandbox's).
    static QString results() { return QDir::home().filePath(QStringLiteral("Downloads/Pellovane")); }
};

TEST_P(RefusedWriteTest, AJobsRefusedWriteReadsAsTheResultsFoldersSentence)
{
    const RefusedWrite &row = GetParam();
    JobRunner runner(OutputPolicy(results()), 2, [] { return QDateTime::currentDateTime(); });
    runner.start({std::make_shared<RefusedWriteJob>(row)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !runner.isRunning(); }, 10'000));

    ASSERT_EQ(runner.failureCount(), 1);
    const JobState &state = runner.items().first().state;
    EXPECT_EQ(state.message(), row.shown);
    // The system's own words and the file stay with the failure, for the log.
    EXPECT_TRUE(state.detail().contains(QString::fromLocal8Bit(std::strerror(row.error)))) << state.detail().toStdString();
    EXPECT_TRUE(state.detail().contains(QStringLiteral("Clip.mp3"))) << state.detail().toStdString();
    EXPECT_TRUE(runner.isFinished());
    EXPECT_TRUE(everythingIn(results()).filter(QStringLiteral(".Pellovane-staging-")).isEmpty());
}

/// The same refusal met by the writer of a save into the results folder (a text or table result).
TEST_P(RefusedWriteTest, ARefusedWriteOfASaveReadsAsTheResultsFoldersSentence)
{
    const RefusedWrite &row = GetParam();
    QString shown;
    try {
        OutputPolicy(results()).save(QStringLiteral("Notes.txt"), QDateTime::currentDateTime(),
                                     [&row](const QString &path) {
                                         std::rethrow_exception(failureOf(row, QFileInfo(path).absolutePath()));
                                     });
        ADD_FAILURE() << "the failed write was reported as saved";
    } catch (...) {
        shown = ToolError::userMessage(std::current_exception());
    }
    EXPECT_EQ(shown, row.shown);
    EXPECT_EQ(everythingIn(results()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Errors, RefusedWriteTest,
    ::testing::Values(RefusedWrite{"DiskFull", ENOSPC, true, false, kDiskFull},
                      RefusedWrite{"DiskFullUnderTheToolsSentence", ENOSPC, true, true, kDiskFull},
                      RefusedWrite{"QuotaUsedUp", EDQUOT, true, true, kDiskFull},
                      RefusedWrite{"ReadOnlyFileSystem", EROFS, true, true, kReadOnly},
                      RefusedWrite{"NoPermission", EACCES, true, false, kReadOnly},
                      RefusedWrite{"InputOutputError", EIO, true, true, kToolSentence},
                      RefusedWrite{"InputOutputErrorWithoutASentence", EIO, true, false, kGeneric},
                      RefusedWrite{"FullTemporaryFolderElsewhere", ENOSPC, false, true, kToolSentence},
                      RefusedWrite{"FullTemporaryFolderElsewhereWithoutASentence", ENOSPC, false, false, kGeneric}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
