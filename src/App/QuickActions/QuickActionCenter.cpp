/*
 * Runs quick actions one batch at a time on a `JobRunner` and publishes their state as a HUD and
 * an activity. `run` starts a batch, or queues it while `m_busy` is set; a repeating timer then
 * calls `refresh` to publish the progress. When the runner stops, `finish` sums up the results,
 * shows the outcome, starts the dismissal timer and takes the next waiting entry. The timers and
 * the queued connection need a running event loop in this object's thread.
 */
#include "App/QuickActions/QuickActionCenter.h"

#include "Engine/JobRunner.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcQuickActions, "pellovane.quickactions", QtInfoMsg)

} // namespace

QString QuickActionCenter::failureDetail()
{
    return QStringLiteral("Something went wrong with these files. Try opening Pellovane.");
}

QuickActionCenter::QuickActionCenter(const OutputPolicy &outputs, Timing timing, QObject *parent)
    : QObject(parent), m_runner(new JobRunner(outputs, this)), m_timing(timing)
{
    m_refresh.setInterval(m_timing.refreshMs);
    connect(&m_refresh, &QTimer::timeout, this, &QuickActionCenter::refresh);
    m_dismissal.setSingleShot(true);
    m_dismissal.setInterval(m_timing.dismissMs);
    connect(&m_dismissal, &QTimer::timeout, this, [this] {
        setHud(std::nullopt);
        setActivity(std::nullopt);
    });
    // Queued: the runner is still inside its own end-of-batch steps when it says it stopped, and the next
    // request must not start a batch under them.
    connect(m_runner, &JobRunner::isRunningChanged, this, [this] {
        // The state is looked at when the queued call arrives, not when the signal was sent.
        // `m_busy` lets `finish` run once per batch.
        if (m_busy && !m_runner->isRunning())
            finish();
    }, Qt::QueuedConnection);
}

QuickActionCenter::~QuickActionCenter() = default;

// Not idle until the outcome HUD is dismissed and the last finished panel has gone, even though no
// job runs any more.
bool QuickActionCenter::isIdle() const
{
    return !m_busy && m_waiting.isEmpty() && !m_hud && !m_activity && m_finishedPanels.isEmpty();
}

// A builder set in `m_makeJobs` replaces the standard one entirely, for direct and queued starts
// alike.
QList<JobPtr> QuickActionCenter::makeJobs(QuickAction action, const QList<FileItem> &files) const
{
    return m_makeJobs ? m_makeJobs(action, files) : QuickActions::jobs(action, files, m_programs);
}

// True means started or queued; false means that this action has no work here. The jobs are built
// even while busy, since only that shows whether the request is worth queuing.
bool QuickActionCenter::run(QuickAction action, const QList<FileItem> &files)
{
    if (QuickActions::opensEditor(action))
        return false;
    const QList<JobPtr> jobs = makeJobs(action, files);
    if (jobs.isEmpty())
        return false;
    if (m_busy) {
        // Built again when its turn comes, from files that may have changed meanwhile.
        m_waiting.append({action, files});
        Q_EMIT waitingCountChanged();
        return true;
    }
    start(action, files, jobs);
    return true;
}

void QuickActionCenter::start(QuickAction action, const QList<FileItem> &files, const QList<JobPtr> &jobs)
{
    // The previous outcome may still be waiting for its dismissal, which would otherwise wipe the
    // new batch's HUD.
    m_dismissal.stop();
    // Set before the runner starts, because `refresh` and the stop handler both ignore events
    // while it is false.
    m_busy = true;
    m_cancelRequested = false;
    m_currentAction = action;
    m_currentFiles = files;
    // Counts jobs, not files: a merge of five PDFs counts as 1.
    m_currentCount = int(jobs.size());
    m_currentId = QUuid::createUuid();
    qCInfo(lcQuickActions).noquote()
        << QStringLiteral("Running %1 on %2 file(s).").arg(QuickActions::toString(action)).arg(files.size());
    setHud(QuickActionHUDModel::running(action, m_currentCount, 0));
    m_runner->start(jobs);
    // Publishes the first activity at once instead of after one timer interval.
    refresh();
    m_refresh.start();
}

// Only asks the runner to stop; the state changes in `finish` once it has. Waiting entries stay
// queued and start afterwards.
void QuickActionCenter::cancel()
{
    if (!m_busy)
        return;
    m_cancelRequested = true;
    m_runner->cancel();
}

void QuickActionCenter::show(const Activity &activity) const
{
    if (!activity.outputs.isEmpty() && m_reveal)
        m_reveal(activity.outputs);
}

void QuickActionCenter::refresh()
{
    // A call outside a batch must not bring back a running HUD over the outcome.
    if (!m_busy)
        return;
    setHud(QuickActionHUDModel::running(m_currentAction, m_currentCount, m_runner->overallProgress()));
    const QList<JobRunner::Item> &items = m_runner->items();
    if (items.isEmpty())
        return;
    // The activity shows the first unfinished item: with one done and two to go, the second. If
    // all are finished, it falls back to the first.
    auto item = std::find_if(items.begin(), items.end(),
                             [](const JobRunner::Item &candidate) { return !candidate.state.isFinished(); });
    if (item == items.end())
        item = items.begin();
    setActivity(Activity{m_currentId, m_currentAction, item->source, m_currentCount, m_runner->overallProgress(),
                         item->etaSeconds, std::nullopt, std::nullopt, {}, 0});
}

void QuickActionCenter::finish()
{
    m_refresh.stop();
    m_busy = false;
    // Read now, because `startNextWaiting` below may hand the same runner a new batch.
    const int successes = m_runner->successCount();
    const int failures = m_runner->failureCount();
    QList<QuickActionOutput> outputs;
    if (m_activity) {
        // The last published activity becomes the finished panel and keeps its id, which `linger`
        // uses to remove it.
        Activity finished = *m_activity;
        qint64 before = 0;
        qint64 after = 0;
        for (const JobRunner::Item &item : m_runner->items()) {
            const std::optional<FileResult> result = item.state.result();
            // Items without a result count on neither side. If a 10 MB file became 4 MB and a 6 MB
            // file failed, the panel says 10 before and 4 after.
            if (!result)
                continue;
            if (m_currentAction == QuickAction::mergePdfs) {
                // A merge's one job stands for every file that went into it.
                for (const FileItem &file : std::as_const(m_currentFiles))
                    before += file.byteSize;
            } else {
                // Each of the other jobs has a single source. Used for a merge of 2 MB and 3 MB,
                // this would count only the 2 MB of the first file.
                before += item.source.byteSize;
            }
            after += result->outputBytes;
            finished.outputs.append(result->outputURL);
            outputs.append({item.source, *result});
        }
        finished.beforeBytes = before;
        finished.afterBytes = after;
        finished.failedCount = failures;
        if (successes > 0)
            linger(finished);
    }
    setActivity(std::nullopt);
    qCInfo(lcQuickActions).noquote() << QStringLiteral("%1 ended: %2 done, %3 failed%4.")
                                            .arg(QuickActions::toString(m_currentAction))
                                            .arg(successes)
                                            .arg(failures)
                                            .arg(m_cancelRequested ? QStringLiteral(", cancelled") : QString());
    // One success is enough for the done state: three done and one failed show as 3 done, and a
    // cancelled batch with a finished file also counts as done.
    if (successes > 0) {
        setHud(QuickActionHUDModel::done(successes));
        if (m_onSuccess)
            m_onSuccess(QuickActions::toolID(m_currentAction), outputs);
    } else if (m_cancelRequested) {
        // The user stopped it: nothing to report.
        setHud(std::nullopt);
    } else {
        setHud(QuickActionHUDModel::failed(failureDetail()));
    }
    // No HUD is left after a cancel without results, so there is nothing to dismiss.
    if (m_hud)
        m_dismissal.start();
    // Comes last, since `start` overwrites the `m_current` fields used above. A waiting batch
    // replaces the outcome HUD right away and stops its dismissal.
    startNextWaiting();
}

void QuickActionCenter::startNextWaiting()
{
    // An entry whose files no longer give a job is skipped, so it never holds up the ones behind it.
    while (!m_waiting.isEmpty() && !m_busy) {
        const Waiting next = m_waiting.takeFirst();
        Q_EMIT waitingCountChanged();
        const QList<JobPtr> jobs = makeJobs(next.action, next.files);
        // `start` sets `m_busy`, which ends the loop after the first entry that has work.
        if (!jobs.isEmpty())
            start(next.action, next.files, jobs);
    }
}

// Keeps a finished panel for `lingerMs`. Each panel has its own timer, so several can overlap, and
// removal goes by id because positions shift as others leave.
void QuickActionCenter::linger(const Activity &activity)
{
    m_finishedPanels.append(activity);
    Q_EMIT finishedPanelsChanged();
    const QUuid id = activity.id;
    // With `this` as the context, Qt drops the call if the centre is destroyed first.
    QTimer::singleShot(m_timing.lingerMs, this, [this, id] {
        const qsizetype removed =
            m_finishedPanels.removeIf([&id](const Activity &panel) { return panel.id == id; });
        if (removed > 0)
            Q_EMIT finishedPanelsChanged();
    });
}

void QuickActionCenter::setHud(const std::optional<QuickActionHUDModel> &hud)
{
    // `refresh` comes here on every tick, so an unchanged HUD must not signal again.
    if (m_hud == hud)
        return;
    m_hud = hud;
    if (!hud)
        qCDebug(lcQuickActions) << "HUD: none";
    else if (hud->phase == QuickActionHUDModel::Phase::running)
        qCDebug(lcQuickActions).noquote() << QStringLiteral("HUD: %1 %2%").arg(hud->headline).arg(std::lround(hud->progress * 100));
    else
        qCDebug(lcQuickActions).noquote() << QStringLiteral("HUD: %1").arg(hud->headline);
    Q_EMIT hudChanged();
}

void QuickActionCenter::setActivity(const std::optional<Activity> &activity)
{
    if (m_activity == activity)
        return;
    // Stored before the signal, so a directly connected slot that reads the activity gets the new
    // one.
    m_activity = activity;
    Q_EMIT activityChanged();
}
