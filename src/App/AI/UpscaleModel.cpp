#include "App/AI/UpscaleModel.h"

UpscaleModel::UpscaleModel(QObject *parent) : QObject(parent), m_runner(new JobRunner(OutputPolicy(), this)) {}
