/*
 * Holds the speed options and, on start, passes them with the file list to startEach, which makes
 * a SpeedVideoJob for each file.
 */
#include "App/ToolModels/SpeedModel.h"

#include "Tools/Video/Speed/SpeedVideoJob.h"

SpeedModel::SpeedModel(QObject *parent) : SpeedModel(OutputPolicy(), parent) {}

SpeedModel::SpeedModel(const OutputPolicy &outputs, QObject *parent) : BatchToolModel(outputs, parent) {}

void SpeedModel::setOptions(const SpeedOptions &options)
{
    storeOptions(m_options, options);
}

void SpeedModel::start(const QList<FileItem> &files)
{
    startEach<SpeedVideoJob>(files, m_options);
}
