/*
 * Checks the status line derived from a finished JobRunner, for one file and for a batch.
 * finishBatch() holds scripted jobs behind a gate and moves the runner's clock by hand, so the
 * time taken is an exact number of seconds however long the test really runs.
 */
#include "App/ResultStatus.h"

#include "AppTestJobs.h"
#include "Support/TestSandbox.h"

#include <QTimeZone>

#include <atomic>

namespace {

class ResultStatusTest : public TestSandbox {
protected:
    /// Runs a batch of `count` files (those at `failing` fail) that the runner's clock says took `seconds`.
    void finishBatch(int count, const QSet<int> &failing, qint64 seconds)
    {
        QList<FileItem> sources;
        for (int i = 0; i < count; ++i)
            sources.append(sourceItem(QStringLiteral("clip%1.mov").arg(i)));
        auto gate = std::make_shared<Gate>();
        runner.start(scriptedJobs(sources, failing, gate));
        ASSERT_TRUE(runner.isRunning());
        // The clock has to move after start() and before the gate opens, while the jobs are still
        // held; otherwise the batch could end without these seconds.
        m_now += seconds * 1000;
        gate->open();
        ASSERT_TRUE(QTest::qWaitFor([this] { return runner.isFinished(); }, 10'000));
    }

    // Declared before runner, so it outlives the runner whose clock reads it.
    std::atomic<qint64> m_now{QDateTime(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC).toMSecsSinceEpoch()};
    JobRunner runner{outputPolicy(), 8, [this] { return QDateTime::fromMSecsSinceEpoch(m_now, Qt::UTC); }};
};

TEST_F(ResultStatusTest, OneDoneFileShowsTheToolsTitleAndTheTimeTaken)
{
    EXPECT_FALSE(ResultStatuses::singleStatus(runner, QStringLiteral("Compressed")));
    finishBatch(1, {}, 65);
    EXPECT_EQ(ResultStatuses::singleStatus(runner, QStringLiteral("Compressed")),
              (ResultStatus{QStringLiteral("Compressed"), QStringLiteral("in 1:05")}));
    // A single file has no batch status, even when it is done.
    EXPECT_FALSE(ResultStatuses::batchStatus(runner));
}

TEST_F(ResultStatusTest, OneFailedFileShowsNothing)
{
    finishBatch(1, {0}, 3);
    EXPECT_FALSE(ResultStatuses::singleStatus(runner, QStringLiteral("Compressed")));
    EXPECT_FALSE(ResultStatuses::batchStatus(runner));
}

TEST_F(ResultStatusTest, BatchCountsDoneFilesAndThoseThatNeedAttention)
{
    struct Case {
        int count;
        QSet<int> failing;
        qint64 seconds;
        ResultStatus status;
    };
    // 3725 s is 1 h, 2 min and 5 s. After a failure, the count of files needing attention takes
    // the place of the time.
    const QList<Case> cases{
        {3, {}, 3725, {"3 of 3 done", QStringLiteral("in 1:02:05")}},
        {3, {1}, 5, {"2 of 3 done", QStringLiteral("1 needs attention")}},
        {3, {0, 1, 2}, 5, {"0 of 3 done", QStringLiteral("3 need attention")}},
        {12, {}, 9, {"12 of 12 done", QStringLiteral("in 0:09")}},
    };
    for (const Case &c : cases) {
        finishBatch(c.count, c.failing, c.seconds);
        EXPECT_EQ(ResultStatuses::batchStatus(runner), c.status) << c.status.title.toStdString();
        // Clears the finished batch before the next case starts its own, and the status must go
        // with it.
        runner.reset();
        EXPECT_FALSE(ResultStatuses::batchStatus(runner));
    }
}

} // namespace
