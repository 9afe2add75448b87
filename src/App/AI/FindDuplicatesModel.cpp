#include "App/AI/FindDuplicatesModel.h"

FindDuplicatesModel::FindDuplicatesModel(QObject *parent) : FindDuplicatesModel(OutputPolicy(), parent) {}

FindDuplicatesModel::FindDuplicatesModel(const OutputPolicy &outputs, QObject *parent) : BatchToolModel(outputs, parent) {}
