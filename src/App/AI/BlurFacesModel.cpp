#include "App/AI/BlurFacesModel.h"

BlurFacesModel::BlurFacesModel(QObject *parent) : BlurFacesModel(OutputPolicy(), parent) {}

BlurFacesModel::BlurFacesModel(const OutputPolicy &outputs, QObject *parent) : BatchToolModel(outputs, parent) {}
