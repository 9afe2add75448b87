#include "App/ToolModels/ExtractFramesModel.h"

#include "App/ToolModels/ChangeTracking.h"
#include "Tools/Video/ExtractFrames/ExtractFramesJob.h"

#include <QUuid>

#include <memory>

ExtractFramesModel::ExtractFramesModel(QObject *parent) : QObject(parent), m_runner(new JobRunner(OutputPolicy(), this))
{
}

void ExtractFramesModel::setOptions(const ExtractFramesOptions &options)
{
    if (storeIfChanged(m_options, options))
        Q_EMIT optionsChanged();
}

void ExtractFramesModel::start(const QList<FileItem> &files)
{
    QList<JobPtr> jobs;
    jobs.reserve(files.size());
    for (const FileItem &file : files)
        jobs.append(std::make_shared<ExtractFramesJob>(file, m_options, QUuid::createUuid()));
    m_runner->start(jobs);
}

void ExtractFramesModel::cancel()
{
    m_runner->cancel();
}
