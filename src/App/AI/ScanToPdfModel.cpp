#include "App/AI/ScanToPdfModel.h"

ScanToPdfModel::ScanToPdfModel(QObject *parent) : ScanToPdfModel(OutputPolicy(), parent) {}

ScanToPdfModel::ScanToPdfModel(const OutputPolicy &outputs, QObject *parent) : BatchToolModel(outputs, parent) {}
