#include "App/AI/RemoveBgModel.h"

RemoveBgModel::RemoveBgModel(QObject *parent) : QObject(parent), m_runner(new JobRunner(OutputPolicy(), this)) {}
