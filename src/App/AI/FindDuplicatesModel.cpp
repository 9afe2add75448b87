#include "App/AI/FindDuplicatesModel.h"

FindDuplicatesModel::FindDuplicatesModel(QObject *parent) : QObject(parent), m_runner(new JobRunner(OutputPolicy(), this)) {}
