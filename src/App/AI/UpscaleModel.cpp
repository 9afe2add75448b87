#include "App/AI/UpscaleModel.h"

UpscaleModel::UpscaleModel(QObject *parent) : UpscaleModel(OutputPolicy(), parent) {}

UpscaleModel::UpscaleModel(const OutputPolicy &outputs, QObject *parent) : BatchToolModel(outputs, parent) {}
