#include "App/ToolModels/ImageConvertModel.h"

#include "App/ToolModels/ChangeTracking.h"
#include "Tools/Images/Convert/ConvertImageJob.h"

#include <QUuid>

#include <memory>

ImageConvertModel::ImageConvertModel(QObject *parent) : QObject(parent), m_runner(new JobRunner(OutputPolicy(), this))
{
}

void ImageConvertModel::setOptions(const ImageConvertOptions &options)
{
    if (storeIfChanged(m_options, options))
        Q_EMIT optionsChanged();
}

void ImageConvertModel::setHelperPrograms(HelperPrograms programs)
{
    m_programs = std::move(programs);
}

void ImageConvertModel::start(const QList<FileItem> &files)
{
    QList<JobPtr> jobs;
    jobs.reserve(files.size());
    for (const FileItem &file : files)
        jobs.append(std::make_shared<ConvertImageJob>(file, m_options, m_programs, QUuid::createUuid()));
    m_runner->start(jobs);
}

void ImageConvertModel::cancel()
{
    m_runner->cancel();
}
