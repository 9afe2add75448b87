#include "App/ToolModels/MuteModel.h"

#include "Tools/Video/Mute/MuteVideoJob.h"

#include <QUuid>

#include <memory>

MuteModel::MuteModel(QObject *parent) : QObject(parent), m_runner(new JobRunner(OutputPolicy(), this))
{
}

void MuteModel::start(const QList<FileItem> &files)
{
    QList<JobPtr> jobs;
    jobs.reserve(files.size());
    for (const FileItem &file : files)
        jobs.append(std::make_shared<MuteVideoJob>(file, QUuid::createUuid()));
    m_runner->start(jobs);
}

void MuteModel::cancel()
{
    m_runner->cancel();
}
