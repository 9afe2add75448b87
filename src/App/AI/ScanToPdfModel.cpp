#include "App/AI/ScanToPdfModel.h"

ScanToPdfModel::ScanToPdfModel(QObject *parent) : QObject(parent), m_runner(new JobRunner(OutputPolicy(), this)) {}
