#pragma once

#include "UI/Stage/StageServices.h"

#include "Model/Tool.h"

#include <QWidget>

class JobRunner;
class JobStage;
class StageContext;

/// A tool's stage until its own screen exists: the generic job stage over the tool's runner, with the
/// placeholder texts, and a note under it saying more options come with the tool's own screen.
/// GUI thread; the context, the runner and the services must outlive it.
class PlaceholderStage final : public QWidget {
    Q_OBJECT

public:
    PlaceholderStage(StageContext &context, JobRunner &runner, StageServices services, const Tool &tool,
                     QWidget *parent = nullptr);

    JobStage *jobStage() const { return m_stage; }

private:
    JobStage *m_stage;
};
