#pragma once

#include "Engine/Job.h"
#include "Engine/OutputPolicy.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSet>
#include <QThreadPool>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

/// Runs one tool's jobs as a batch and publishes what the screens show of it. Lives on the GUI thread;
/// every member is called there. Heavy jobs run one after another; beside them, up to
/// `maxLightConcurrency()` light jobs run at once. Jobs run on worker threads; their progress and results
/// come back to the GUI thread. Each job writes into its own staging sub-folder; when the whole batch has
/// ended the outputs move into the dated results folder of the runner's `OutputPolicy`. A cancelled batch
/// moves nothing and puts its unfinished items back to pending. Pausing never interrupts a running job: a
/// lane that reaches the next job while paused stops there until `resume()` or `cancel()` restarts it.
///
/// Views follow the queue through two signals: `itemChanged(row)` when one item's state, progress or time
/// left changed, and `itemsChanged()` when the list itself changed (a batch started, items were removed,
/// the runner was reset, or many items changed at once, as in a roll-back).
class JobRunner : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<JobRunner::Item> items READ items NOTIFY itemsChanged)
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY isRunningChanged)
    Q_PROPERTY(bool isFinished READ isFinished NOTIFY isFinishedChanged)
    Q_PROPERTY(bool isPaused READ isPaused NOTIFY isPausedChanged)

public:
    struct Item {
        QUuid id;
        FileItem source;
        JobState state;
        std::optional<double> etaSeconds;
        std::optional<QDateTime> startedAt;
        bool operator==(const Item &) const = default;
    };

    using Clock = std::function<QDateTime()>;

    /// A runner that files finished outputs as `outputs` says.
    explicit JobRunner(OutputPolicy outputs, QObject *parent = nullptr);
    /// For tests: a runner that believes the machine has `activeProcessorCount` cores and reads time from
    /// `clock`.
    JobRunner(OutputPolicy outputs, int activeProcessorCount, Clock clock, QObject *parent = nullptr);
    /// Cancels a running batch and waits for its jobs to stop before the runner goes away.
    ~JobRunner() override;

    /// 2 below 4 cores, otherwise half the cores rounded down.
    static int maxLightConcurrency(int activeProcessorCount);
    int maxLightConcurrency() const { return m_maxLightConcurrency; }

    const QList<Item> &items() const { return m_items; }
    bool isRunning() const { return m_isRunning; }
    bool isFinished() const { return m_isFinished; }
    /// Where this runner files its finished outputs.
    const OutputPolicy &outputs() const { return m_outputs; }
    bool isPaused() const { return m_isPaused; }
    std::optional<QDateTime> batchStartedAt() const { return m_batchStartedAt; }
    std::optional<QDateTime> batchFinishedAt() const { return m_batchFinishedAt; }

    int successCount() const;
    int failureCount() const;
    /// The result of every done item, in item order.
    QList<FileResult> results() const;
    /// Mean over the items of 0 (pending), the fraction (running) or 1 (done, failed); 0 without items.
    double overallProgress() const;
    /// Seconds from start to end of a batch that ended without cancellation.
    std::optional<double> elapsed() const;
    /// Paused while some item is still running (also one whose output waits for the end of the batch).
    bool isPausing() const;

    /// Starts a batch; ignored while one runs (also while a cancelled one winds down).
    void start(const QList<JobPtr> &jobs);
    /// Holds back jobs not started yet; ignored outside a batch.
    void pause();
    /// Lifts the pause; lanes that stopped at their next job start it at once.
    void resume();
    /// Asks the batch to stop (also a paused one); it winds down and rolls back on its own.
    void cancel();
    /// Back to empty at once; a batch still winding down can no longer touch this runner's state.
    void reset();
    /// Removes the items with these ids; ignored while running.
    void removeItems(const QSet<QUuid> &ids);

Q_SIGNALS:
    /// The list changed as a whole: read `items()` again.
    void itemsChanged();
    /// Only the item at `row` of `items()` changed (its state, progress, start or time left).
    void itemChanged(int row);
    void isRunningChanged();
    void isFinishedChanged();
    void isPausedChanged();
    void batchStartedAtChanged();
    void batchFinishedAtChanged();

private:
    struct Batch;
    struct ProgressMailbox;

    void runBatch(quint64 generation);
    void heavyStep();
    void lightStep();
    void lightJobFinished();
    bool addNextLight();
    void laneReturned();
    void runOne(const JobPtr &job, std::function<void()> finished);
    void jobReturned(const QUuid &id, const JobOutput &output);
    void rollBack();
    void finishBatch();
    void finalizeOutputs();
    /// Runs `step` now, or parks it until `resume()` or `cancel()` when the batch is paused.
    void afterPause(void (JobRunner::*step)());
    /// Runs the steps that lanes parked while paused.
    void restartParkedLanes();
    bool batchCancelled() const;
    bool isCurrent(quint64 generation) const;

    void setState(const QUuid &id, const JobState &state);
    void setRunningProgress(const QUuid &id, double fraction);
    /// The row of the item with `id`, or -1.
    int rowOf(const QUuid &id) const;
    void setRunning(bool value);
    void setFinished(bool value);
    void setPaused(bool value);
    void setBatchStartedAt(std::optional<QDateTime> value);
    void setBatchFinishedAt(std::optional<QDateTime> value);

    const OutputPolicy m_outputs;
    const int m_maxLightConcurrency;
    const Clock m_clock;
    QThreadPool m_pool;

    QList<Item> m_items;
    bool m_isRunning = false;
    bool m_isFinished = false;
    bool m_isPaused = false;
    std::optional<QDateTime> m_batchStartedAt;
    std::optional<QDateTime> m_batchFinishedAt;

    std::unique_ptr<Batch> m_batch;
    quint64 m_lastGeneration = 0;
};

Q_DECLARE_METATYPE(JobRunner::Item)
