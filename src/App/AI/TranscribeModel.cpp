#include "App/AI/TranscribeModel.h"

TranscribeModel::TranscribeModel(QObject *parent) : QObject(parent), m_runner(new JobRunner(OutputPolicy(), this)) {}
