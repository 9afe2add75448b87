#include "App/ToolModels/ExtractAudioModel.h"

#include "App/ToolModels/ChangeTracking.h"
#include "Tools/Video/ExtractAudio/ExtractAudioJob.h"

#include <QUuid>

#include <memory>

ExtractAudioModel::ExtractAudioModel(QObject *parent) : QObject(parent), m_runner(new JobRunner(OutputPolicy(), this))
{
}

void ExtractAudioModel::setOptions(const ExtractAudioOptions &options)
{
    if (storeIfChanged(m_options, options))
        Q_EMIT optionsChanged();
}

void ExtractAudioModel::setHelperPrograms(HelperPrograms programs)
{
    m_programs = std::move(programs);
}

void ExtractAudioModel::start(const QList<FileItem> &files)
{
    QList<JobPtr> jobs;
    jobs.reserve(files.size());
    for (const FileItem &file : files)
        jobs.append(std::make_shared<ExtractAudioJob>(file, m_options, m_programs, QUuid::createUuid()));
    m_runner->start(jobs);
}

void ExtractAudioModel::cancel()
{
    m_runner->cancel();
}
