/*
 * Wraps a single job stage in a margin-free layout, giving it the model's runner and the spec the
 * subclass supplied.
 */
#include "UI/Video/JobToolStage.h"

#include "UI/Shell/ToolStageRegistry.h"

#include "App/ToolModels/BatchToolModel.h"

#include <QVBoxLayout>

JobToolStage::JobToolStage(const ToolStageInputs &inputs, BatchToolModel &model, JobStage::Spec spec, QWidget *parent)
    : QWidget(parent)
{
    // Replaces any tool the subclass set, and must precede the move of the spec below.
    spec.tool = inputs.tool;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_jobStage = new JobStage(inputs.context, *model.runner(), inputs.services, std::move(spec), this);
    layout->addWidget(m_jobStage);
    connect(&model, &BatchToolModel::optionsChanged, m_jobStage, &JobStage::refreshOptions);
}
