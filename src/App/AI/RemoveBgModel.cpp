#include "App/AI/RemoveBgModel.h"

RemoveBgModel::RemoveBgModel(QObject *parent) : RemoveBgModel(OutputPolicy(), parent) {}

RemoveBgModel::RemoveBgModel(const OutputPolicy &outputs, QObject *parent) : BatchToolModel(outputs, parent) {}
