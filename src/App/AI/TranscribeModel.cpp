#include "App/AI/TranscribeModel.h"

TranscribeModel::TranscribeModel(QObject *parent) : TranscribeModel(OutputPolicy(), parent) {}

TranscribeModel::TranscribeModel(const OutputPolicy &outputs, QObject *parent) : BatchToolModel(outputs, parent) {}
