/*
 * Keeps the frame extraction options and starts one job per file with them. Setting equal options
 * emits nothing, and a running batch keeps the ones it had.
 */
#include "App/ToolModels/ExtractFramesModel.h"

#include "Tools/Video/ExtractFrames/ExtractFramesJob.h"

ExtractFramesModel::ExtractFramesModel(QObject *parent) : ExtractFramesModel(OutputPolicy(), parent) {}

ExtractFramesModel::ExtractFramesModel(const OutputPolicy &outputs, QObject *parent) : BatchToolModel(outputs, parent) {}

void ExtractFramesModel::setOptions(const ExtractFramesOptions &options)
{
    storeOptions(m_options, options);
}

void ExtractFramesModel::start(const QList<FileItem> &files)
{
    startEach<ExtractFramesJob>(files, m_options);
}
