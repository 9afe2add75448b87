/*
 * Passes the files and the options as they stand at the start to the base class, so a later option
 * change does not reach jobs already made.
 */
#include "App/AI/SmartRenameModel.h"

#include "Tools/AI/SmartRename/SmartRenameJob.h"

SmartRenameModel::SmartRenameModel(QObject *parent) : SmartRenameModel(OutputPolicy(), parent) {}

SmartRenameModel::SmartRenameModel(const OutputPolicy &outputs, QObject *parent) : BatchToolModel(outputs, parent) {}

void SmartRenameModel::setOptions(const SmartRenameOptions &options)
{
    storeOptions(m_options, options);
}

void SmartRenameModel::start(const QList<FileItem> &files)
{
    startEach<SmartRenameJob>(files, m_options);
}
