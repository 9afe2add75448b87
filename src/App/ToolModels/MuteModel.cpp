/*
 * Turns each file of a selection into its own MuteVideoJob through the shared batch start, without
 * options.
 */
#include "App/ToolModels/MuteModel.h"

#include "Tools/Video/Mute/MuteVideoJob.h"

MuteModel::MuteModel(QObject *parent) : MuteModel(OutputPolicy(), parent) {}

MuteModel::MuteModel(const OutputPolicy &outputs, QObject *parent) : BatchToolModel(outputs, parent) {}

void MuteModel::start(const QList<FileItem> &files)
{
    startEach<MuteVideoJob>(files);
}
