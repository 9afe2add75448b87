#include "App/AI/SmartRenameModel.h"

SmartRenameModel::SmartRenameModel(QObject *parent) : QObject(parent), m_runner(new JobRunner(OutputPolicy(), this)) {}
