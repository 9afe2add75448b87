#pragma once

#include "UI/Stage/JobStage.h"

#include <QWidget>

class BatchToolModel;
struct ToolStageInputs;

/// What every video stage built on the generic job stage shares: the job stage over the tool model's runner,
/// filling the stage, which reads the working title and the estimates again whenever the model's options
/// change. A subclass fills the job stage's spec (prompt, formats, titles, follow-up tools, estimate, editor).
/// GUI thread; the model outlives the stage.
class JobToolStage : public QWidget {
    Q_OBJECT

public:
    JobStage *jobStage() const { return m_jobStage; }

protected:
    JobToolStage(const ToolStageInputs &inputs, BatchToolModel &model, JobStage::Spec spec, QWidget *parent);

private:
    JobStage *m_jobStage;
};
