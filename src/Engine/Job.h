#pragma once

#include "Model/FileItem.h"
#include "Platform/Core/CancelToken.h"

#include <QMetaType>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <exception>
#include <memory>
#include <variant>

/// Whether a job runs alone (heavy, one after another) or beside others up to the runner's limit (light).
enum class JobClass { heavy = 0, light = 1 };

/// What a job hands back: the file (or folder of files) it wrote inside its staging folder, and its size.
struct JobOutput {
    QUrl url;
    qint64 byteSize = 0;
    bool operator==(const JobOutput &) const = default;
};

/// Where a finished output now lives in the results folder, and the size its job reported.
struct FileResult {
    QUrl outputURL;
    qint64 outputBytes = 0;
    bool operator==(const FileResult &) const = default;
};

/// The state of one runner item: running with a fraction, done with its result, failed with the sentence
/// shown, or pending. Equality compares the case and its payload exactly.
class JobState {
public:
    static JobState pending() { return JobState(Pending{}); }
    static JobState running(double fraction) { return JobState(Running{fraction}); }
    static JobState done(FileResult result) { return JobState(Done{std::move(result)}); }
    /// A failure with the sentence shown and, for the log and the failure report, everything known of it.
    static JobState failed(QString message, QString detail = {})
    {
        return JobState(Failed{std::move(message), std::move(detail)});
    }
    /// The failed state of any exception: a ToolError's sentence (else the generic one) and its full context.
    static JobState failure(const std::exception_ptr &error);

    JobState() : m_value(Pending{}) {}

    bool isPending() const { return std::holds_alternative<Pending>(m_value); }
    bool isRunning() const { return std::holds_alternative<Running>(m_value); }
    bool isDone() const { return std::holds_alternative<Done>(m_value); }
    bool isFailed() const { return std::holds_alternative<Failed>(m_value); }
    /// Done or failed. A job whose run returned but whose output is not moved yet is still running.
    bool isFinished() const { return isDone() || isFailed(); }

    /// The running fraction; 0 in any other state.
    double progress() const;
    /// The result of a done item.
    std::optional<FileResult> result() const;
    /// The sentence of a failed item; empty in any other state.
    QString message() const;
    /// What a failed item knows of its failure beyond the sentence (library text, file, operation); empty
    /// in any other state or when nothing more is known.
    QString detail() const;

    bool operator==(const JobState &) const = default;

private:
    struct Pending {
        bool operator==(const Pending &) const = default;
    };
    struct Running {
        double fraction = 0;
        bool operator==(const Running &) const = default;
    };
    struct Done {
        FileResult result;
        bool operator==(const Done &) const = default;
    };
    struct Failed {
        QString message;
        QString detail;
        bool operator==(const Failed &) const = default;
    };
    using Value = std::variant<Running, Done, Failed, Pending>;
    explicit JobState(Value value) : m_value(std::move(value)) {}
    Value m_value;
};

/// Receives progress fractions from 0 to 1. Callable from any thread, also concurrently; returns at once.
using ProgressCallback = std::function<void(double)>;

/// One unit of a tool's batch: an immutable value that carries its own options. `run` is called on a worker
/// thread with a folder that exists, is empty and belongs to this job alone. It writes exactly one output
/// (a file, or a folder for a multi-file output) there, never touching its source, and returns it only when
/// complete. It throws `ToolError` for expected failures and `Cancelled` when — and only when — `cancel`
/// fired; it may leave partial files behind, the runner removes the staging folder.
class Job {
public:
    virtual ~Job() = default;

    virtual QUuid id() const = 0;
    virtual const FileItem &source() const = 0;
    virtual JobClass jobClass() const = 0;
    virtual JobOutput run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                          const CancelToken &cancel) const = 0;
};

using JobPtr = std::shared_ptr<const Job>;

/// The identity part every tool job shares; a tool's job derives from it and adds its options and `run`.
class BasicJob : public Job {
public:
    BasicJob(FileItem source, JobClass jobClass, QUuid id = QUuid::createUuid())
        : m_id(id), m_source(std::move(source)), m_jobClass(jobClass)
    {
    }

    QUuid id() const override { return m_id; }
    const FileItem &source() const override { return m_source; }
    JobClass jobClass() const override { return m_jobClass; }

private:
    QUuid m_id;
    FileItem m_source;
    JobClass m_jobClass;
};

Q_DECLARE_METATYPE(JobState)
Q_DECLARE_METATYPE(FileResult)
