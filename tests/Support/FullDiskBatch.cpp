/*
 * Runs one job through a JobRunner whose results folder lies on a full file system, then holds the
 * end state against the one sentence a user should be told. The state from run goes to
 * expectTheDiskIsFull together with the same disk, since that check also lists what the run left
 * in the disk's results folder.
 */
#include "Support/FullDiskBatch.h"

#include "Engine/JobRunner.h"
#include "Engine/OutputPolicy.h"
#include "Support/FolderListing.h"
#include "Support/FullFileSystem.h"

#include <QDateTime>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace FullDiskBatch {

QString diskFullSentence()
{
    return QStringLiteral("Pellovane couldn't save into Downloads \u203A Pellovane: the disk is full.");
}

JobState run(const FullFileSystem &disk, const JobPtr &job)
{
    JobRunner runner(OutputPolicy(disk.resultsRoot()), 2, [] { return QDateTime::currentDateTime(); });
    runner.start({job});
    // qWaitFor keeps handling events while it polls, for up to 120 seconds.
    if (!QTest::qWaitFor([&] { return !runner.isRunning(); }, 120'000)) {
        ADD_FAILURE() << "the batch did not end";
        return JobState::pending();
    }
    return runner.items().first().state;
}

void expectTheDiskIsFull(const JobState &state, const FullFileSystem &disk)
{
    EXPECT_TRUE(state.isFailed()) << (state.isDone() ? "reported as done: a cut-short or empty output"
                                                     : "neither done nor failed");
    EXPECT_EQ(state.message().toStdString(), diskFullSentence().toStdString())
        << "detail: " << state.detail().toStdString();
    // The wording depends on the platform and its locale, so it is asked of the system rather than
    // spelled out here.
    const QString systemsWords = QString::fromLocal8Bit(std::strerror(ENOSPC));
    EXPECT_TRUE(state.detail().contains(systemsWords)) << state.detail().toStdString();
    EXPECT_EQ(everythingIn(disk.resultsRoot()), QStringList());
}

} // namespace FullDiskBatch
