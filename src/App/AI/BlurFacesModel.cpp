/*
 * Keeps the blur options and turns a list of files into a batch, leaving change notices and the
 * running to BatchToolModel.
 */
#include "App/AI/BlurFacesModel.h"

#include "Tools/AI/BlurFaces/BlurJob.h"

BlurFacesModel::BlurFacesModel(QObject *parent) : BlurFacesModel(OutputPolicy(), parent) {}

BlurFacesModel::BlurFacesModel(const OutputPolicy &outputs, QObject *parent) : BatchToolModel(outputs, parent) {}

void BlurFacesModel::setOptions(const BlurFacesOptions &options)
{
    storeOptions(m_options, options);
}

void BlurFacesModel::start(const QList<FileItem> &files)
{
    startEach<BlurJob>(files, m_options);
}
