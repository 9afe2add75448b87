#include "Engine/JobRunner.h"

#include "Engine/FileSystemError.h"
#include "Engine/ToolError.h"
#include "Platform/Core/Logging.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QThread>

#include <algorithm>
#include <atomic>

#include <sys/stat.h>

namespace {

// The one place where any failure of a job becomes an item's state: the sentence to show, and the whole
// context in the state and the log. Passwords never reach an error's text, so nothing here needs masking.
JobState loggedFailure(const std::exception_ptr &error, const QString &sourcePath)
{
    JobState failed = JobState::failure(error);
    qCWarning(lcJobs).noquote() << "Job for" << sourcePath << "failed:" << failed.message() << "|" << failed.detail();
    return failed;
}

// ETA is only estimated once a job is past this fraction; earlier figures are mostly start-up noise.
constexpr double kEtaThreshold = 0.03;

} // namespace

// A batch's staging folder, removed with everything in it when the last holder lets go: the batch, each of
// its running jobs and the end of the batch hold it, so a folder that a job of an abandoned batch still
// writes into goes only after that job has stopped. Removal may delete many files; the runner makes sure
// the last holder is never the GUI thread, except in its own destructor.
struct JobRunner::StagingFolder {
    explicit StagingFolder(QUrl url) : url(std::move(url)) {}
    ~StagingFolder() { OutputPolicy::cleanUpStaging(url); }
    StagingFolder(const StagingFolder &) = delete;
    StagingFolder &operator=(const StagingFolder &) = delete;
    const QUrl url;
};

// One batch's private state. Every queued call from a worker carries the batch's generation, so a batch
// that `reset()` abandoned can never touch a newer batch.
struct JobRunner::Batch {
    quint64 generation = 0;
    CancelToken token;
    std::shared_ptr<StagingFolder> staging;
    QList<JobPtr> heavy;
    QList<JobPtr> light;
    qsizetype heavyCursor = 0;
    qsizetype lightCursor = 0;
    int lightInFlight = 0;
    int lanesRunning = 2;
    // Steps that lanes parked while paused; resume() or cancel() runs them.
    QList<void (JobRunner::*)()> parked;
    QList<std::pair<QUuid, JobOutput>> staged;
};

// Coalesces a job's progress reports: a worker may report thousands of times a second, the GUI thread
// applies only the latest value once per turn of its event loop.
struct JobRunner::ProgressMailbox {
    std::atomic<double> latest{0};
    std::atomic<bool> posted{false};
};

JobRunner::JobRunner(OutputPolicy outputs, QObject *parent)
    : JobRunner(std::move(outputs), QThread::idealThreadCount(), [] { return QDateTime::currentDateTime(); }, parent)
{
}

JobRunner::JobRunner(OutputPolicy outputs, int activeProcessorCount, Clock clock, QObject *parent)
    : QObject(parent), m_outputs(std::move(outputs)), m_maxLightConcurrency(maxLightConcurrency(activeProcessorCount)),
      m_clock(std::move(clock))
{
    // The lanes bound how many jobs run; the pool only needs room for them, plus jobs of an abandoned batch
    // that are still stopping.
    m_pool.setMaxThreadCount(4 * (1 + m_maxLightConcurrency));
}

JobRunner::~JobRunner()
{
    // Jobs of a batch that reset() abandoned may still be stopping, and a batch's end may still be filing its
    // outputs; none may outlive the runner. The batch's staging folder goes with it.
    if (m_batch)
        m_batch->token.cancel();
    m_pool.waitForDone();
}

int JobRunner::maxLightConcurrency(int activeProcessorCount)
{
    return activeProcessorCount < 4 ? 2 : activeProcessorCount / 2;
}

// MARK: figures

int JobRunner::successCount() const
{
    return static_cast<int>(std::count_if(m_items.begin(), m_items.end(), [](const Item &item) { return item.state.isDone(); }));
}

int JobRunner::failureCount() const
{
    return static_cast<int>(std::count_if(m_items.begin(), m_items.end(), [](const Item &item) { return item.state.isFailed(); }));
}

QList<FileResult> JobRunner::results() const
{
    QList<FileResult> found;
    for (const Item &item : m_items) {
        if (const auto result = item.state.result())
            found.append(*result);
    }
    return found;
}

double JobRunner::overallProgress() const
{
    if (m_items.isEmpty())
        return 0;
    double sum = 0;
    for (const Item &item : m_items) {
        if (item.state.isRunning())
            sum += item.state.progress();
        else if (item.state.isFinished())
            sum += 1;
    }
    return sum / static_cast<double>(m_items.size());
}

std::optional<double> JobRunner::elapsed() const
{
    if (!m_batchStartedAt || !m_batchFinishedAt)
        return std::nullopt;
    return static_cast<double>(m_batchStartedAt->msecsTo(*m_batchFinishedAt)) / 1000.0;
}

bool JobRunner::isPausing() const
{
    return m_isPaused
        && std::any_of(m_items.begin(), m_items.end(), [](const Item &item) { return item.state.isRunning(); });
}

// MARK: commands

void JobRunner::start(const QList<JobPtr> &jobs)
{
    if (m_isRunning)
        return;
    reset();

    QList<Item> items;
    items.reserve(jobs.size());
    for (const JobPtr &job : jobs)
        items.append(Item{job->id(), job->source(), JobState::pending(), std::nullopt, std::nullopt});
    m_items = items;
    Q_EMIT itemsChanged();
    setRunning(true);
    setBatchStartedAt(m_clock());

    m_batch = std::make_unique<Batch>();
    m_batch->generation = ++m_lastGeneration;
    for (const JobPtr &job : jobs)
        (job->jobClass() == JobClass::heavy ? m_batch->heavy : m_batch->light).append(job);

    const quint64 generation = m_batch->generation;
    QMetaObject::invokeMethod(this, [this, generation] { runBatch(generation); }, Qt::QueuedConnection);
}

void JobRunner::pause()
{
    if (m_isRunning)
        setPaused(true);
}

void JobRunner::resume()
{
    setPaused(false);
    restartParkedLanes();
}

void JobRunner::cancel()
{
    setPaused(false);
    if (!m_batch)
        return;
    m_batch->token.cancel();
    restartParkedLanes(); // parked lanes see the cancellation and wind down
}

void JobRunner::reset()
{
    if (m_batch) {
        m_batch->token.cancel();
        // The staging folder goes once the abandoned jobs (or the batch's end) let go of it, on a worker.
        releaseOnWorker(std::move(m_batch->staging));
        m_batch.reset();
    }
    if (!m_items.isEmpty()) {
        m_items.clear();
        Q_EMIT itemsChanged();
    }
    setRunning(false);
    setFinished(false);
    setPaused(false);
    setBatchStartedAt(std::nullopt);
    setBatchFinishedAt(std::nullopt);
}

void JobRunner::removeItems(const QSet<QUuid> &ids)
{
    if (m_isRunning)
        return;
    const auto removed = m_items.removeIf([&ids](const Item &item) { return ids.contains(item.id); });
    if (removed > 0)
        Q_EMIT itemsChanged();
    if (m_items.isEmpty())
        setFinished(false);
}

// MARK: the batch

bool JobRunner::isCurrent(quint64 generation) const
{
    return m_batch && m_batch->generation == generation;
}

bool JobRunner::batchCancelled() const
{
    return m_batch->token.isCancelled();
}

void JobRunner::runBatch(quint64 generation)
{
    if (!isCurrent(generation))
        return;
    try {
        m_batch->staging = std::make_shared<StagingFolder>(m_outputs.makeStagingDirectory());
    } catch (...) {
        const JobState failed = loggedFailure(std::current_exception(), QStringLiteral("the staging folder"));
        for (Item &item : m_items)
            item.state = failed;
        Q_EMIT itemsChanged();
        m_batch.reset();
        setRunning(false);
        return;
    }
    heavyStep();
    lightStep();
}

void JobRunner::afterPause(void (JobRunner::*step)())
{
    if (m_isPaused && !batchCancelled())
        m_batch->parked.append(step);
    else
        (this->*step)();
}

void JobRunner::restartParkedLanes()
{
    if (!m_batch)
        return;
    // A step may end the batch (and drop m_batch), so each one is taken before it runs.
    const quint64 generation = m_batch->generation;
    while (isCurrent(generation) && (!m_isPaused || batchCancelled()) && !m_batch->parked.isEmpty())
        (this->*m_batch->parked.takeFirst())();
}

void JobRunner::heavyStep()
{
    Batch &batch = *m_batch;
    if (batch.heavyCursor >= batch.heavy.size()) {
        laneReturned();
        return;
    }
    if (m_isPaused && !batchCancelled()) {
        m_batch->parked.append(&JobRunner::heavyStep);
        return;
    }
    if (batchCancelled()) {
        laneReturned();
        return;
    }
    const JobPtr job = batch.heavy[batch.heavyCursor++];
    runOne(job, [this] { heavyStep(); });
}

void JobRunner::lightStep()
{
    // The first fill starts up to the limit at once, without looking at pause or cancellation.
    for (int i = 0; i < std::max(1, m_maxLightConcurrency); ++i) {
        if (addNextLight())
            ++m_batch->lightInFlight;
    }
    if (m_batch->lightInFlight == 0)
        laneReturned();
}

bool JobRunner::addNextLight()
{
    Batch &batch = *m_batch;
    if (batch.lightCursor >= batch.light.size())
        return false;
    const JobPtr job = batch.light[batch.lightCursor++];
    runOne(job, [this] { afterPause(&JobRunner::lightJobFinished); });
    return true;
}

void JobRunner::lightJobFinished()
{
    // A freed place goes to the next job unless the batch was cancelled or the list is exhausted. While
    // paused this waits even after the last job, so a paused batch with light jobs ends only on resume.
    if (batchCancelled() || !addNextLight())
        --m_batch->lightInFlight;
    if (m_batch->lightInFlight == 0)
        laneReturned();
}

void JobRunner::laneReturned()
{
    if (--m_batch->lanesRunning > 0)
        return;
    endBatch();
}

void JobRunner::endBatch()
{
    // Filing the outputs may copy them across file systems, and removing the staging folder may delete many
    // files: both happen on a worker, and the batch ends once they are done. Whether it was cancelled is
    // decided here: a cancel that comes later, while the finished outputs are being filed, changes nothing.
    Batch &batch = *m_batch;
    const bool cancelled = batchCancelled();
    const quint64 generation = batch.generation;
    QList<std::pair<QUuid, JobOutput>> staged = cancelled ? QList<std::pair<QUuid, JobOutput>>{}
                                                          : std::exchange(batch.staged, {});
    QPointer<JobRunner> self(this);
    m_pool.start([self, generation, cancelled, outputs = m_outputs, staged = std::move(staged),
                  staging = batch.staging] {
        QList<std::pair<QUuid, JobState>> filed;
        for (const auto &[id, output] : staged) {
            try {
                // Each output is dated by its own move: a batch that runs past midnight splits across days.
                const QUrl destination = outputs.finalize(output.url, QDateTime::currentDateTime());
                filed.append({id, JobState::done(FileResult{destination, output.byteSize})});
            } catch (...) {
                filed.append({id, loggedFailure(std::current_exception(), output.url.toLocalFile())});
            }
        }
        // Removed now rather than by the last holder: the batch ends only once its staging folder is gone.
        OutputPolicy::cleanUpStaging(staging->url);
        QMetaObject::invokeMethod(self.data(), [self, generation, cancelled, filed = std::move(filed)] {
            if (!self || !self->isCurrent(generation))
                return;
            if (cancelled)
                self->rollBack();
            else
                self->finishBatch(filed);
        }, Qt::QueuedConnection);
    });
}

void JobRunner::releaseOnWorker(std::shared_ptr<StagingFolder> staging)
{
    if (staging)
        m_pool.start([staging = std::move(staging)]() mutable { staging.reset(); });
}

void JobRunner::runOne(const JobPtr &job, std::function<void()> finished)
{
    const QUuid id = job->id();
    if (const int row = rowOf(id); row >= 0) {
        m_items[row].startedAt = m_clock();
        m_items[row].state = JobState::running(0);
        Q_EMIT itemChanged(row);
    }

    const quint64 generation = m_batch->generation;
    const QUrl stagingUrl = m_batch->staging->url;
    const QString folder = QDir(stagingUrl.toLocalFile()).filePath(id.toString(QUuid::WithoutBraces).toUpper());
    if (::mkdir(QFile::encodeName(folder).constData(), 0777) != 0) {
        const auto failure = std::make_exception_ptr(FileSystemError::fromErrno(QStringLiteral("make the job's folder"), folder));
        setState(id, loggedFailure(m_outputs.savingFailure(failure, stagingUrl), job->source().url.toLocalFile()));
        QMetaObject::invokeMethod(this, [this, generation, finished = std::move(finished)] {
            if (isCurrent(generation))
                finished();
        }, Qt::QueuedConnection);
        return;
    }

    const CancelToken token = m_batch->token;
    const std::shared_ptr<StagingFolder> staging = m_batch->staging;
    auto mailbox = std::make_shared<ProgressMailbox>();
    QPointer<JobRunner> self(this);

    ProgressCallback progress = [self, generation, id, mailbox](double fraction) {
        mailbox->latest.store(fraction);
        if (mailbox->posted.exchange(true))
            return;
        QMetaObject::invokeMethod(self.data(), [self, generation, id, mailbox] {
            mailbox->posted.store(false);
            if (self && self->isCurrent(generation))
                self->setRunningProgress(id, mailbox->latest.load());
        }, Qt::QueuedConnection);
    };

    // Completion hops back to the GUI thread; `finished` continues the lane that started the job.
    auto complete = [self, generation, finished = std::move(finished)](std::function<void(JobRunner &)> apply) {
        QMetaObject::invokeMethod(self.data(), [self, generation, apply = std::move(apply), finished] {
            if (!self || !self->isCurrent(generation))
                return;
            apply(*self);
            finished();
        }, Qt::QueuedConnection);
    };

    const QString sourcePath = job->source().url.toLocalFile();
    m_pool.start([job, folder, progress, token, id, complete, sourcePath, staging, outputs = m_outputs] {
        try {
            const JobOutput output = job->run(QUrl::fromLocalFile(folder), progress, token);
            complete([id, output](JobRunner &runner) { runner.jobReturned(id, output); });
        } catch (const Cancelled &) {
            complete([](JobRunner &) {});
        } catch (...) {
            // A write the system refused in the job's folder reads as filing's own sentence for it, whichever
            // tool's writer met it.
            const JobState failed = loggedFailure(outputs.savingFailure(std::current_exception(), staging->url),
                                                  sourcePath);
            complete([id, failed](JobRunner &runner) { runner.setState(id, failed); });
        }
    });
}

void JobRunner::jobReturned(const QUuid &id, const JobOutput &output)
{
    m_batch->staged.append({id, output});
    setState(id, JobState::running(1.0));
}

void JobRunner::rollBack()
{
    bool changed = false;
    for (Item &item : m_items) {
        if (!item.state.isFinished() && !item.state.isPending()) {
            item.state = JobState::pending();
            changed = true;
        }
    }
    if (changed)
        Q_EMIT itemsChanged();
    releaseOnWorker(std::move(m_batch->staging));
    m_batch.reset();
    setRunning(false);
}

void JobRunner::finishBatch(const QList<std::pair<QUuid, JobState>> &filed)
{
    for (const auto &[id, state] : filed)
        setState(id, state);
    releaseOnWorker(std::move(m_batch->staging));
    m_batch.reset();
    setRunning(false);
    setBatchFinishedAt(m_clock());
    setFinished(successCount() != 0 || failureCount() != 0);
}

// MARK: state

int JobRunner::rowOf(const QUuid &id) const
{
    const auto found = std::find_if(m_items.begin(), m_items.end(), [&id](const Item &item) { return item.id == id; });
    return found == m_items.end() ? -1 : static_cast<int>(found - m_items.begin());
}

void JobRunner::setState(const QUuid &id, const JobState &state)
{
    const int row = rowOf(id);
    if (row < 0 || m_items[row].state == state)
        return;
    m_items[row].state = state;
    Q_EMIT itemChanged(row);
}

void JobRunner::setRunningProgress(const QUuid &id, double fraction)
{
    const int row = rowOf(id);
    if (row < 0 || !m_items[row].state.isRunning())
        return; // a late report after a failure, the move or a roll-back
    Item &item = m_items[row];
    const double clamped = fraction <= 0 ? 0 : std::min(fraction, 1.0);
    std::optional<double> eta = item.etaSeconds;
    if (item.startedAt && clamped > kEtaThreshold) {
        const double seconds = static_cast<double>(item.startedAt->msecsTo(m_clock())) / 1000.0;
        eta = (1 - clamped) * seconds / clamped;
    }
    const JobState state = JobState::running(clamped);
    if (item.state == state && item.etaSeconds == eta)
        return;
    item.state = state;
    item.etaSeconds = eta;
    Q_EMIT itemChanged(row);
}

void JobRunner::setRunning(bool value)
{
    if (std::exchange(m_isRunning, value) != value)
        Q_EMIT isRunningChanged();
}

void JobRunner::setFinished(bool value)
{
    if (std::exchange(m_isFinished, value) != value)
        Q_EMIT isFinishedChanged();
}

void JobRunner::setPaused(bool value)
{
    if (std::exchange(m_isPaused, value) != value)
        Q_EMIT isPausedChanged();
}

void JobRunner::setBatchStartedAt(std::optional<QDateTime> value)
{
    if (m_batchStartedAt != value) {
        m_batchStartedAt = std::move(value);
        Q_EMIT batchStartedAtChanged();
    }
}

void JobRunner::setBatchFinishedAt(std::optional<QDateTime> value)
{
    if (m_batchFinishedAt != value) {
        m_batchFinishedAt = std::move(value);
        Q_EMIT batchFinishedAtChanged();
    }
}
