#include "App/AI/SmartRenameModel.h"

SmartRenameModel::SmartRenameModel(QObject *parent) : SmartRenameModel(OutputPolicy(), parent) {}

SmartRenameModel::SmartRenameModel(const OutputPolicy &outputs, QObject *parent) : BatchToolModel(outputs, parent) {}
