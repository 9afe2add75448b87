#include "App/ToolModels/AudioConvertModel.h"

#include "App/ToolModels/ChangeTracking.h"
#include "Tools/Audio/Convert/ConvertAudioJob.h"

#include <QUuid>

#include <memory>

AudioConvertModel::AudioConvertModel(QObject *parent) : QObject(parent), m_runner(new JobRunner(OutputPolicy(), this))
{
}

void AudioConvertModel::setOptions(const AudioConvertOptions &options)
{
    if (storeIfChanged(m_options, options))
        Q_EMIT optionsChanged();
}

void AudioConvertModel::setHelperPrograms(HelperPrograms programs)
{
    m_programs = std::move(programs);
}

void AudioConvertModel::start(const QList<FileItem> &files)
{
    QList<JobPtr> jobs;
    jobs.reserve(files.size());
    for (const FileItem &file : files)
        jobs.append(std::make_shared<ConvertAudioJob>(file, m_options, m_programs, QUuid::createUuid()));
    m_runner->start(jobs);
}

void AudioConvertModel::cancel()
{
    m_runner->cancel();
}
