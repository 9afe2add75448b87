#include "App/ToolModels/SpeedModel.h"

#include "App/ToolModels/ChangeTracking.h"
#include "Tools/Video/Speed/SpeedVideoJob.h"

#include <QUuid>

#include <memory>

SpeedModel::SpeedModel(QObject *parent) : QObject(parent), m_runner(new JobRunner(OutputPolicy(), this))
{
}

void SpeedModel::setOptions(const SpeedOptions &options)
{
    if (storeIfChanged(m_options, options))
        Q_EMIT optionsChanged();
}

void SpeedModel::start(const QList<FileItem> &files)
{
    QList<JobPtr> jobs;
    jobs.reserve(files.size());
    for (const FileItem &file : files)
        jobs.append(std::make_shared<SpeedVideoJob>(file, m_options, QUuid::createUuid()));
    m_runner->start(jobs);
}

void SpeedModel::cancel()
{
    m_runner->cancel();
}
