/*
 * Makes the runner a QObject child, so it is deleted with the model.
 */
#include "App/ToolModels/BatchToolModel.h"

BatchToolModel::BatchToolModel(const OutputPolicy &outputs, QObject *parent)
    : QObject(parent), m_runner(new JobRunner(outputs, this))
{
}

void BatchToolModel::cancel()
{
    m_runner->cancel();
}
