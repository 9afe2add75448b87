#include "App/ToolModels/StripMetadataModel.h"

#include "App/ToolModels/ChangeTracking.h"
#include "Tools/Images/StripMetadata/StripMetadataJob.h"

#include <QUuid>

#include <memory>

StripMetadataModel::StripMetadataModel(QObject *parent) : QObject(parent), m_runner(new JobRunner(OutputPolicy(), this))
{
}

void StripMetadataModel::setOptions(const StripMetadataOptions &options)
{
    if (storeIfChanged(m_options, options))
        Q_EMIT optionsChanged();
}

void StripMetadataModel::start(const QList<FileItem> &files)
{
    QList<JobPtr> jobs;
    jobs.reserve(files.size());
    for (const FileItem &file : files)
        jobs.append(std::make_shared<StripMetadataJob>(file, m_options, QUuid::createUuid()));
    m_runner->start(jobs);
}

void StripMetadataModel::cancel()
{
    m_runner->cancel();
}
