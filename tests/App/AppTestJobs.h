#pragma once

#include "Engine/JobRunner.h"
#include "Engine/ToolError.h"

#include "Support/FakeJob.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

/// A job on a given source that waits at an optional gate, then fails with a sentence or writes a small
/// output named after its source.
class ScriptedJob final : public BasicJob {
public:
    ScriptedJob(FileItem source, bool fails, std::shared_ptr<Gate> gate = {})
        : BasicJob(std::move(source), JobClass::light), m_fails(fails), m_gate(std::move(gate))
    {
    }

    JobOutput run(const QUrl &staging, const ProgressCallback &, const CancelToken &cancel) const override
    {
        if (m_gate)
            m_gate->pass(cancel);
        cancel.throwIfCancelled();
        if (m_fails)
            throw ToolError(QStringLiteral("This file failed."));
        const QString path = QDir(staging.toLocalFile()).filePath(source().url.fileName() + QStringLiteral(".out"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            throw ToolError(QStringLiteral("The test job couldn't write."));
        file.write("out");
        return JobOutput{QUrl::fromLocalFile(path), 3};
    }

private:
    bool m_fails;
    std::shared_ptr<Gate> m_gate;
};

/// One job per source (those at the `failing` positions fail), all waiting at `gate` when given.
inline QList<JobPtr> scriptedJobs(const QList<FileItem> &sources, const QSet<int> &failing = {},
                                  const std::shared_ptr<Gate> &gate = {})
{
    QList<JobPtr> jobs;
    for (int i = 0; i < sources.size(); ++i)
        jobs.append(std::make_shared<ScriptedJob>(sources.at(i), failing.contains(i), gate));
    return jobs;
}

/// Runs a batch on `runner` and returns once it has finished.
inline void runToEnd(JobRunner &runner, const QList<FileItem> &sources, const QSet<int> &failing = {})
{
    runner.start(scriptedJobs(sources, failing));
    ASSERT_TRUE(QTest::qWaitFor([&runner] { return runner.isFinished(); }, 10'000));
}

/// A source item for a file that need not exist.
inline FileItem sourceItem(const QString &name, FileKind kind = FileKind::video)
{
    return FileItem(QUuid::createUuid(), QUrl::fromLocalFile(QStringLiteral("/sources/") + name), kind, 100);
}
