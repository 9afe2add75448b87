#include "App/AI/BlurFacesModel.h"

BlurFacesModel::BlurFacesModel(QObject *parent) : QObject(parent), m_runner(new JobRunner(OutputPolicy(), this)) {}
