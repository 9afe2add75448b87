#include "App/ToolModels/ImageResizeModel.h"

#include "App/ToolModels/ChangeTracking.h"
#include "Tools/Images/Resize/ResizeImageJob.h"

#include <QUuid>

#include <memory>

ImageResizeModel::ImageResizeModel(QObject *parent) : QObject(parent), m_runner(new JobRunner(OutputPolicy(), this))
{
}

void ImageResizeModel::setOptions(const ImageResizeOptions &options)
{
    if (storeIfChanged(m_options, options))
        Q_EMIT optionsChanged();
}

void ImageResizeModel::start(const QList<FileItem> &files)
{
    QList<JobPtr> jobs;
    jobs.reserve(files.size());
    for (const FileItem &file : files)
        jobs.append(std::make_shared<ResizeImageJob>(file, m_options, QUuid::createUuid()));
    m_runner->start(jobs);
}

void ImageResizeModel::cancel()
{
    m_runner->cancel();
}
