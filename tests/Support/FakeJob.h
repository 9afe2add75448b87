#pragma once

#include "Engine/Job.h"
#include "Engine/ToolError.h"

#include <QMutex>
#include <QStringList>

#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

/// A latch a test opens to let a fake job go on.
class Gate {
public:
    void open();
    /// Blocks until opened; throws Cancelled when `cancel` fires first.
    void pass(const CancelToken &cancel);

private:
    std::mutex m_mutex;
    std::condition_variable m_opened;
    bool m_isOpen = false;
};

/// What fake jobs did, in order; safe from any thread.
class JobLog {
public:
    void started(const QString &name);
    void ended(const QString &name);
    QStringList startedJobs() const;
    QStringList runningJobs() const;
    int maxConcurrent() const;

private:
    mutable QMutex m_mutex;
    QStringList m_started;
    QStringList m_running;
    int m_maxConcurrent = 0;
};

/// A job that logs its start, reports the scripted progress, waits at its gate, then writes a small file
/// named `outputName` (or throws the scripted error).
class FakeJob final : public BasicJob {
public:
    struct Script {
        QString name;
        JobClass jobClass = JobClass::light;
        QList<double> progressBeforeGate;
        QList<double> progressAfterGate;
        std::shared_ptr<Gate> gate;
        std::shared_ptr<Gate> secondGate;
        QString outputName;
        std::exception_ptr error; ///< thrown instead of writing
        std::shared_ptr<ProgressCallback> keepProgress; ///< receives the runner's callback
        std::optional<FileItem> source; ///< the job's file; a made-up video named after the job when absent
    };

    FakeJob(Script script, std::shared_ptr<JobLog> log);

    JobOutput run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                  const CancelToken &cancel) const override;

private:
    Script m_script;
    std::shared_ptr<JobLog> m_log;
};
