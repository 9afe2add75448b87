#pragma once

#include "App/ToolModels/ChangeTracking.h"
#include "Engine/Job.h"
#include "Engine/JobRunner.h"
#include "Engine/OutputPolicy.h"
#include "Model/FileItem.h"

#include <QList>
#include <QObject>
#include <QUuid>

#include <memory>

/// What every tool with a batch runner shares: the runner, made with the results policy the application
/// hands down (by default the user's own results folder); stopping a batch; and the signal that the tool's
/// options changed. The concrete model keeps its options and turns the working files into jobs, usually one
/// per file through `startEach`. GUI thread; owns its runner.
class BatchToolModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(JobRunner *runner READ runner CONSTANT)

public:
    JobRunner *runner() const { return m_runner; }

    /// One `Job(file, args..., id)` per file, in file order, each with a new id and its own copy of the
    /// arguments. What the tool's start hands its runner, and what a quick action with fixed options runs.
    template <class Job, class... Args>
    static QList<JobPtr> jobsEach(const QList<FileItem> &files, const Args &...args)
    {
        QList<JobPtr> jobs;
        jobs.reserve(files.size());
        for (const FileItem &file : files)
            jobs.append(std::make_shared<Job>(file, args..., QUuid::createUuid()));
        return jobs;
    }

    /// Stops the batch in progress; unfinished items go back to pending and staged outputs are discarded.
    void cancel();

Q_SIGNALS:
    void optionsChanged();

protected:
    explicit BatchToolModel(const OutputPolicy &outputs = OutputPolicy(), QObject *parent = nullptr);

    /// Stores `value` into `options` and announces it, only when it differs.
    template <class Options>
    void storeOptions(Options &options, const Options &value)
    {
        if (storeIfChanged(options, value))
            Q_EMIT optionsChanged();
    }

    /// Hands the runner `jobsEach<Job>(files, args...)`, so later edits never reach a batch already started.
    /// An empty list starts an empty batch; the runner ignores a start while a batch runs.
    template <class Job, class... Args>
    void startEach(const QList<FileItem> &files, const Args &...args)
    {
        m_runner->start(jobsEach<Job>(files, args...));
    }

private:
    JobRunner *const m_runner; // child of this model
};
