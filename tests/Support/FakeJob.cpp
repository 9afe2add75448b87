/*
 * Stands in for a real job whose timing and outcome a test scripts. FakeJob::run logs its start in
 * the shared JobLog, sends progress, waits at up to two gates, then throws or writes its file. The
 * test usually works from another thread, opening a Gate or reading the log, so both guard their
 * state with a mutex.
 */
#include "Support/FakeJob.h"

#include <QDir>
#include <QFile>

void Gate::open()
{
    {
        // Set under the mutex so that a waiter can't check the flag, miss this notification and
        // then go to sleep. The gate stays open for later callers too.
        std::lock_guard lock(m_mutex);
        m_isOpen = true;
    }
    m_opened.notify_all();
}

void Gate::pass(const CancelToken &cancel)
{
    std::unique_lock lock(m_mutex);
    while (!m_isOpen) {
        if (cancel.isCancelled())
            throw Cancelled();
        // Cancelling doesn't notify this condition variable, so the wait wakes every 10 ms to look
        // at the token. A gate that is already open lets even a cancelled job through.
        m_opened.wait_for(lock, std::chrono::milliseconds(10));
    }
}

void JobLog::started(const QString &name)
{
    QMutexLocker lock(&m_mutex);
    m_started << name;
    m_running << name;
    // Updated under the same lock as the list, so no peak is missed: A starts, B starts, A ends, C
    // starts gives 2.
    m_maxConcurrent = std::max(m_maxConcurrent, static_cast<int>(m_running.size()));
}

void JobLog::ended(const QString &name)
{
    QMutexLocker lock(&m_mutex);
    // Takes out one entry only, so two running jobs with the same name are still counted
    // separately.
    m_running.removeOne(name);
}

QStringList JobLog::startedJobs() const
{
    QMutexLocker lock(&m_mutex);
    return m_started;
}

QStringList JobLog::runningJobs() const
{
    QMutexLocker lock(&m_mutex);
    return m_running;
}

int JobLog::maxConcurrent() const
{
    QMutexLocker lock(&m_mutex);
    return m_maxConcurrent;
}

// The base class is initialised before m_script, so `script` is still whole when its source, name
// and class are read here.
FakeJob::FakeJob(Script script, std::shared_ptr<JobLog> log)
    : BasicJob(script.source.value_or(FileItem(QUuid::createUuid(),
                                               QUrl::fromLocalFile(QStringLiteral("/sources/") + script.name),
                                               FileKind::video, 100)),
               script.jobClass),
      m_script(std::move(script)), m_log(std::move(log))
{
}

JobOutput FakeJob::run(const QUrl &stagingDirectory, const ProgressCallback &progress, const CancelToken &cancel) const
{
    // Logs the end on every way out, including cancellation and the scripted error, so runningJobs
    // never keeps a finished job.
    struct Ended {
        const FakeJob *job;
        ~Ended() { job->m_log->ended(job->m_script.name); }
    } ended{this};
    m_log->started(m_script.name);
    if (m_script.keepProgress)
        *m_script.keepProgress = progress;

    for (double fraction : m_script.progressBeforeGate)
        progress(fraction);
    if (m_script.gate)
        m_script.gate->pass(cancel);
    for (double fraction : m_script.progressAfterGate)
        progress(fraction);
    if (m_script.secondGate)
        m_script.secondGate->pass(cancel);
    // Needed because a job without gates, or with open ones, hasn't looked at the token yet.
    // Cancellation also wins over the scripted error.
    cancel.throwIfCancelled();
    if (m_script.error)
        std::rethrow_exception(m_script.error);

    const QString name = m_script.outputName.isEmpty() ? m_script.name + QStringLiteral(".txt") : m_script.outputName;
    const QString path = QDir(stagingDirectory.toLocalFile()).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ToolError(QStringLiteral("The fake job couldn't write."));
    const QByteArray content = m_script.name.toUtf8();
    file.write(content);
    return JobOutput{QUrl::fromLocalFile(path), content.size()};
}
