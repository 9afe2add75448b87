#pragma once

#include "Engine/JobRunner.h"
#include "Model/FileItem.h"

#include <QList>
#include <QObject>

/// The mute tool's batch runner: one `MuteVideoJob` per file. The tool has no settings. GUI thread; owns its
/// runner.
class MuteModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(JobRunner *runner READ runner CONSTANT)

public:
    explicit MuteModel(QObject *parent = nullptr);

    JobRunner *runner() const { return m_runner; }

    /// Hands one job per file, in file order, to the runner (an empty list starts an empty batch); the runner
    /// ignores it while a batch runs.
    void start(const QList<FileItem> &files);
    void cancel();

private:
    JobRunner *const m_runner;
};
